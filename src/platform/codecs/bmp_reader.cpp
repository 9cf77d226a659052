#include "platform/codecs/bmp_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "platform/codecs/bmp_header.h"
#include "platform/error.h"
#include "platform/files/files.h"

namespace pp {

namespace {

// RLE escapes after a zero count byte.
enum RleEscape : uint8_t { kEndOfLine = 0, kEndOfBitmap = 1, kDelta = 2 };

// Rows are stored bottom-up unless the height was negative, each padded to
// four bytes.
struct PixelSource {
  const uint8_t* data;
  size_t size;
  uint64_t stride;
  int FileRowToY(int row, const BmpHeader& h) const {
    return h.top_down ? row : h.height - 1 - row;
  }
};

// A channel of a bit-field pixel, scaled linearly to 8 bits with rounding.
struct Channel {
  uint32_t mask = 0;
  int shift = 0, bits = 0;
  explicit Channel(uint32_t m) : mask(m) {
    if (!m) return;
    shift = std::countr_zero(m);
    bits = std::bit_width(m >> shift);
  }
  uint8_t Of(uint32_t pixel) const {
    if (!bits) return 0;
    uint32_t v = (pixel & mask) >> shift;
    uint64_t max = (uint64_t{1} << bits) - 1;
    return uint8_t((v * uint64_t{255} + max / 2) / max);
  }
};

uint32_t LoadLittle(const uint8_t* p, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= uint32_t(p[i]) << (8 * i);
  return v;
}

void ConvertDirectRow(const uint8_t* in, size_t in_bytes, uint8_t* out, const BmpHeader& h,
                      const Channel (&channels)[3]) {
  size_t step = size_t(h.bpp / 8);
  size_t count = std::min(size_t(h.width), in_bytes / step);
  for (size_t x = 0; x < count; ++x, in += step, out += 3) {
    if (h.bpp == 24) {
      out[0] = in[2], out[1] = in[1], out[2] = in[0];
      continue;
    }
    uint32_t pixel = LoadLittle(in, int(step));
    for (int c = 0; c < 3; ++c) out[c] = channels[c].Of(pixel);
  }
}

// Uncompressed rows; rows (or the end of a row) that the file does not hold
// stay zero.
void ReadRows(const PixelSource& src, const BmpHeader& h, TBitmap& picture) {
  Channel channels[3] = {Channel(h.masks[0]), Channel(h.masks[1]), Channel(h.masks[2])};
  for (int row = 0; row < h.height; ++row) {
    uint64_t start = uint64_t(row) * src.stride;
    if (start >= src.size) break;
    size_t avail = size_t(std::min<uint64_t>(src.stride, src.size - start));
    uint8_t* out = picture.ScanLine(src.FileRowToY(row, h));
    const uint8_t* in = src.data + start;
    if (h.bpp <= 8)
      std::memcpy(out, in, std::min(avail, picture.Stride()));
    else
      ConvertDirectRow(in, avail, out, h, channels);
  }
}

// Run-length state: position in file rows (bottom-up) and columns.
class RleDecoder {
 public:
  RleDecoder(const PixelSource& src, const BmpHeader& h, TBitmap& picture)
      : src_(src), h_(h), picture_(picture), nibbles_(h.bpp == 4) {}

  void Run() {
    while (pos_ + 2 <= src_.size && row_ < h_.height) {
      uint8_t count = src_.data[pos_], value = src_.data[pos_ + 1];
      pos_ += 2;
      if (count) {
        Repeat(count, value);
      } else if (value == kEndOfLine) {
        x_ = 0, ++row_;
      } else if (value == kEndOfBitmap) {
        return;
      } else if (value == kDelta) {
        if (pos_ + 2 > src_.size) return;
        x_ = std::min(x_ + src_.data[pos_], h_.width), row_ += src_.data[pos_ + 1];
        pos_ += 2;
      } else {
        Literal(value);
      }
    }
  }

 private:
  void Put(int index) {
    // Pixels past the right edge are dropped, not wrapped to the next row.
    if (x_ >= h_.width) return;
    picture_.SetIndex(x_, src_.FileRowToY(row_, h_), index);
    ++x_;
  }
  void Repeat(int count, uint8_t value) {
    for (int i = 0; i < count; ++i) Put(nibbles_ ? (i & 1 ? value & 0x0F : value >> 4) : value);
  }
  // An absolute run of count pixels, padded to a whole number of words.
  void Literal(int count) {
    size_t bytes = nibbles_ ? size_t(count + 1) / 2 : size_t(count);
    for (int i = 0; i < count; ++i) {
      size_t at = pos_ + (nibbles_ ? size_t(i) / 2 : size_t(i));
      if (at >= src_.size) break;
      uint8_t b = src_.data[at];
      Put(nibbles_ ? (i & 1 ? b & 0x0F : b >> 4) : b);
    }
    pos_ += bytes + (bytes & 1);
  }

  const PixelSource& src_;
  const BmpHeader& h_;
  TBitmap& picture_;
  bool nibbles_;
  size_t pos_ = 0;
  int x_ = 0, row_ = 0;
};

TBitmap Decode(const uint8_t* data, size_t size) {
  BmpHeader h = ReadBmpHeader(data, size);
  CheckPictureSize(h.width, h.height);
  TBitmap picture;
  picture.SetSize(h.width, h.height, h.bpp <= 8 ? h.bpp : 24);
  picture.Palette() = std::move(h.palette);
  if (picture.Empty()) return picture;  // no rows to fill
  PixelSource src{data + h.pixel_offset, size - h.pixel_offset,
                  (uint64_t(h.width) * uint64_t(h.bpp) + 31) / 32 * 4};
  if (h.compression == BmpCompression::kRle8 || h.compression == BmpCompression::kRle4)
    RleDecoder(src, h, picture).Run();
  else
    ReadRows(src, h, picture);
  return picture;
}

}  // namespace

void LoadBitmapFile(const std::string& path, TBitmap& bitmap) {
  std::vector<uint8_t> data = ReadPictureFile(path);
  ReadBitmapData(data.data(), data.size(), bitmap);
}

// Decoded aside and moved in, so a file that fails leaves bitmap alone.
void ReadBitmapData(const uint8_t* data, size_t size, TBitmap& bitmap) {
  if (size == 0) {
    bitmap.Clear();
    return;
  }
  bitmap = Decode(data, size);
}

}  // namespace pp
