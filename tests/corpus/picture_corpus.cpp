/*
 * Makes photograph-like samples from a seed and packs them as JPEG, PNG, GIF or BMP bytes in
 * memory. All four start from the same sample generator. JPEG hands the samples to the shared
 * encoder, PNG filters them row by row and compresses them with zlib, GIF runs them through the
 * LZW encoder below, and BMP packs rows bottom up. The random state is passed along explicitly, so
 * the order in which samples are drawn is part of the result.
 */
#include "corpus/picture_corpus.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "corpus/jpeg_encoder.h"

namespace pp::corpus {

namespace {

// A coarse random grid, interpolated: the smooth part of the picture.
class Shading {
 public:
  // Two more than the whole cells, so that the grid point right of and below any pixel exists:
  // width 4000 gives 33 columns, and x = 3999 reads columns 31 and 32.
  Shading(int width, int height, int seed) : cols_(width / kCell + 2), rows_(height / kCell + 2) {
    uint32_t state = uint32_t(seed) * 2654435761u + 1;
    grid_.resize(size_t(cols_) * size_t(rows_) * 3);
    for (uint8_t& v : grid_) v = uint8_t(Next(state) >> 24);
  }

  // Channel c at (x, y): shading, a few hard edges and some grain.
  uint8_t At(int x, int y, int c, uint32_t& grain) const {
    const int gx = x / kCell, gy = y / kCell, fx = x % kCell, fy = y % kCell;
    auto g = [&](int i, int j) {
      return int(grid_[(size_t(j) * size_t(cols_) + size_t(i)) * 3 + size_t(c)]);
    };
    // Bilinear weights: between grid values 100 and 200 at fx = 32, top is 100 * 96 + 200 * 32 =
    // 16000, which is 125 once divided by 128. The final division removes both factors of 128.
    const int top = g(gx, gy) * (kCell - fx) + g(gx + 1, gy) * fx;
    const int bottom = g(gx, gy + 1) * (kCell - fx) + g(gx + 1, gy + 1) * fx;
    int v = (top * (kCell - fy) + bottom * fy) / (kCell * kCell);
    // Inverts whole 97 x 61 tiles, which makes the hard edges; the tile at the origin is one, as 0
    // % 7 is 0.
    if (((x / 97) ^ (y / 61)) % 7 == 0) v = 255 - v;
    // The top three bits give grain from -4 to 3; the low bits of such a generator repeat after
    // short periods.
    return uint8_t(std::clamp(v + int(Next(grain) >> 29) - 4, 0, 255));
  }

 private:
  static constexpr int kCell = 128;
  static uint32_t Next(uint32_t& s) { return s = s * 1664525u + 1013904223u; }
  int cols_, rows_;
  std::vector<uint8_t> grid_;
};

// Interleaved samples, top row first.
Bytes Samples(int width, int height, int channels, int seed) {
  Shading shading(width, height, seed);
  Bytes samples(size_t(width) * size_t(height) * size_t(channels));
  uint32_t grain = uint32_t(seed);
  uint8_t* p = samples.data();
  // A fourth channel, alpha or black, reuses the shading of the first with grain of its own.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < channels; ++c) *p++ = shading.At(x, y, c % 3, grain);
  return samples;
}

// PNG's predictor: a is left, b above, c above left, and ties go to a, then b. For 10, 20, 12 the
// distances are 8, 2 and 6, so it returns 20.
uint8_t Paeth(int a, int b, int c) {
  const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
  return uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Appends the rows of one pass, each with the Paeth filter.
void FilterRows(Bytes& out, const Bytes& pixels, int width, int bpp, int x0, int y0, int dx, int dy,
                int height) {
  // Rounded up: width 5 from x0 = 4 in steps of 8 has one pixel. A pass without columns must write
  // nothing, not even filter bytes.
  const int pass_width = width > x0 ? (width - x0 + dx - 1) / dx : 0;
  if (pass_width == 0) return;
  // Every pass starts afresh, with zeros standing for the row above its first.
  Bytes above(size_t(pass_width) * size_t(bpp), 0), row(above.size());
  for (int y = y0; y < height; y += dy) {
    for (int i = 0; i < pass_width; ++i)
      std::copy_n(&pixels[(size_t(y) * size_t(width) + size_t(x0 + i * dx)) * size_t(bpp)], bpp,
                  &row[size_t(i) * size_t(bpp)]);
    out.push_back(4);
    // Predicts from unfiltered neighbours, as a decoder has them by then; the difference wraps
    // modulo 256.
    for (size_t i = 0; i < row.size(); ++i) {
      const int a = i >= size_t(bpp) ? row[i - size_t(bpp)] : 0;
      const int c = i >= size_t(bpp) ? above[i - size_t(bpp)] : 0;
      out.push_back(uint8_t(row[i] - Paeth(a, above[i], c)));
    }
    above.swap(row);
  }
}

}  // namespace

Bytes ExifOrientationPayload(int orientation) {
  // TIFF header "II*\0" with IFD0 at 8; one entry: tag 0x0112, SHORT, count
  // 1, the value; no next IFD.
  const uint8_t o = uint8_t(orientation);
  return {'E',  'x',  'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0,
          0x12, 0x01, 3,   0,   1, 0, 0,   0,   o,  0, 0, 0, 0, 0, 0, 0};
}

Bytes PhotoJpeg(const JpegRecipe& recipe) {
  const int components = recipe.gray ? 1 : recipe.cmyk ? 4 : 3;
  JpegEncoding e{.width = recipe.width,
                 .height = recipe.height,
                 .space = recipe.gray   ? JCS_GRAYSCALE
                          : recipe.cmyk ? JCS_CMYK
                                        : JCS_RGB,
                 .components = components,
                 .progressive = recipe.progressive,
                 .quality = recipe.quality,
                 .h_sampling = recipe.h_sampling,
                 .v_sampling = recipe.v_sampling};
  if (recipe.orientation != 1) e.exif = ExifOrientationPayload(recipe.orientation);
  return EncodeJpeg(e, Samples(recipe.width, recipe.height, components, recipe.seed));
}

Bytes PhotoPng(const PngRecipe& recipe) {
  const int channels = recipe.palette ? 1 : recipe.channels;
  Bytes pixels = Samples(recipe.width, recipe.height, channels, recipe.seed);
  Bytes raw;
  if (recipe.interlaced) {
    const int adam7[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                             {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    for (const auto& p : adam7)
      FilterRows(raw, pixels, recipe.width, channels, p[0], p[1], p[2], p[3], recipe.height);
  } else {
    FilterRows(raw, pixels, recipe.width, channels, 0, 0, 1, 1, recipe.height);
  }
  // compressBound covers the worst case; compress2 then lowers length to the bytes really used.
  Bytes compressed(compressBound(uLong(raw.size())));
  uLongf length = uLongf(compressed.size());
  if (compress2(compressed.data(), &length, raw.data(), uLong(raw.size()), 6) != Z_OK)
    throw std::runtime_error("compress2 failed");
  compressed.resize(length);

  // Indexed by channel count; entry 0 is a filler.
  static const uint8_t kColourTypes[] = {0, 0, 4, 2, 6};
  Bytes out = {137, 80, 78, 71, 13, 10, 26, 10}, header;
  Put32Be(header, uint32_t(recipe.width));
  Put32Be(header, uint32_t(recipe.height));
  header.insert(header.end(), {8, uint8_t(recipe.palette ? 3 : kColourTypes[channels]), 0, 0,
                               uint8_t(recipe.interlaced ? 1 : 0)});
  PngChunk(out, "IHDR", header);
  if (recipe.palette) {
    Bytes palette;
    for (int i = 0; i < 256; ++i)
      palette.insert(palette.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)});
    PngChunk(out, "PLTE", palette);
  }
  // Image data in chunks of 64 KiB, as encoders write it.
  for (size_t at = 0; at < compressed.size(); at += 65536)
    PngChunk(out, "IDAT",
             Bytes(compressed.begin() + at,
                   compressed.begin() + std::min(compressed.size(), at + 65536)));
  PngChunk(out, "IEND", {});
  return out;
}

namespace {

// LZW with 8-bit literals, codes packed least significant bit first, a
// clear code whenever the table is full.
class LzwEncoder {
 public:
  // A decoder expects a clear code first. Zero can mean "none" in the table because assigned codes
  // start at 258.
  explicit LzwEncoder(Bytes& out) : out_(out), child_(size_t(kMaxCodes) * 256, 0) { Emit(kClear); }

  void Add(uint8_t k) {
    if (prefix_ < 0) {
      prefix_ = k;
      return;
    }
    // Extends the current string while the table knows it. Three bytes of 65 give the codes 256,
    // 65, 258, 257: the second byte creates 258, the third finds it.
    const size_t key = size_t(prefix_) * 256 + k;
    if (child_[key]) {
      prefix_ = child_[key];
      return;
    }
    Emit(prefix_);
    if (next_ < kMaxCodes) {
      child_[key] = uint16_t(next_++);
      used_.push_back(key);
      // The table here is one entry ahead of the decoder's, so codes widen to 10 bits when next_
      // reaches 513, not 512.
      if (next_ > (1 << bits_) && bits_ < 12) ++bits_;
    } else {
      // Goes out at the old width, so it must precede the reset. No entry is added for this pair,
      // since the decoder adds none on its first code after a clear.
      Emit(kClear);
      Reset();
    }
    prefix_ = k;
  }

  void Finish() {
    if (prefix_ >= 0) Emit(prefix_);
    Emit(kEnd);
    if (filled_ > 0) out_.push_back(uint8_t(acc_));
  }

 private:
  static constexpr int kClear = 256, kEnd = 257, kMaxCodes = 4096;
  void Reset() {
    // Undoes only the entries set, at most 3838, instead of sweeping a million.
    for (size_t key : used_) child_[key] = 0;
    used_.clear();
    next_ = kEnd + 1;
    bits_ = 9;
  }
  void Emit(int code) {
    // At most 7 bits wait here, so a 12-bit code fits easily. The opening 256 writes byte 0 and
    // leaves one bit; a following 65 then writes 131.
    acc_ |= uint32_t(code) << filled_;
    filled_ += bits_;
    while (filled_ >= 8) {
      out_.push_back(uint8_t(acc_));
      acc_ >>= 8;
      filled_ -= 8;
    }
  }
  Bytes& out_;
  std::vector<uint16_t> child_;  // (prefix, literal) -> code, 0 for none
  std::vector<size_t> used_;
  int prefix_ = -1, next_ = kEnd + 1, bits_ = 9, filled_ = 0;
  uint32_t acc_ = 0;
};

void PutLe16(Bytes& out, int v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

}  // namespace

Bytes PhotoGif(const GifRecipe& recipe) {
  // Three quarters of the screen at an eighth's offset: 800 wide gives 600 at 100.
  const int fw = recipe.inset_frame ? recipe.width * 3 / 4 : recipe.width;
  const int fh = recipe.inset_frame ? recipe.height * 3 / 4 : recipe.height;
  Bytes shades = Samples(fw, fh, 1, recipe.seed);
  Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
  PutLe16(out, recipe.width);
  PutLe16(out, recipe.height);
  out.insert(out.end(), {0xF7, 0, 0});
  for (int i = 0; i < 256; ++i)
    out.insert(out.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)});
  out.push_back(0x2C);
  PutLe16(out, recipe.inset_frame ? recipe.width / 8 : 0);
  PutLe16(out, recipe.inset_frame ? recipe.height / 8 : 0);
  PutLe16(out, fw);
  PutLe16(out, fh);
  out.push_back(recipe.interlaced ? 0x40 : 0);
  // The minimum code size, which must match the encoder's 8-bit literals and clear code of 256.
  out.push_back(8);
  Bytes codes;
  LzwEncoder lzw(codes);
  const int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
  for (int pass = 0; pass < (recipe.interlaced ? 4 : 1); ++pass)
    for (int y = recipe.interlaced ? starts[pass] : 0; y < fh;
         y += recipe.interlaced ? steps[pass] : 1)
      for (int x = 0; x < fw; ++x) lzw.Add(shades[size_t(y) * size_t(fw) + size_t(x)]);
  lzw.Finish();
  // Sub-blocks carry their length in one byte, hence 255 at most; a zero length ends them.
  for (size_t at = 0; at < codes.size(); at += 255) {
    const size_t n = std::min<size_t>(255, codes.size() - at);
    out.push_back(uint8_t(n));
    out.insert(out.end(), codes.begin() + long(at), codes.begin() + long(at + n));
  }
  out.push_back(0);
  out.push_back(0x3B);
  return out;
}

Bytes PhotoBmp(int width, int height, int seed) {
  const Bytes rgb = Samples(width, height, 3, seed);
  Bytes out = BmpHeader(width, height, 54 + BmpStride(width) * size_t(height));
  for (int y = height - 1; y >= 0; --y) {
    const Bytes row = BmpRow(&rgb[size_t(y) * size_t(width) * 3], width);
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

}  // namespace pp::corpus
