#include "platform/codecs/bmp_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/codecs/bmp_header.h"
#include "platform/error.h"
#include "platform/graphics/picture_target.h"

namespace pp {

namespace {

// RLE escapes after a zero count byte.
enum RleEscape : uint8_t { kEndOfLine = 0, kEndOfBitmap = 1, kDelta = 2 };

// Rows are stored bottom-up unless the height was negative, each padded to
// four bytes.
struct PixelSource {
  ByteSource& in;
  uint64_t offset;  // of the pixel data in the file
  uint64_t size;    // bytes of pixel data the file holds
  uint64_t stride;
  int FileRowToY(int row, const BmpHeader& h) const {
    return h.top_down ? row : h.height - 1 - row;
  }
};

size_t RowBytes(const BmpHeader& h) {
  return h.bpp <= 8 ? (size_t(h.width) * size_t(h.bpp) + 7) / 8 : size_t(h.width) * 3;
}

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

// Returns the number of pixels the row held.
size_t ConvertDirectRow(const uint8_t* in, size_t in_bytes, uint8_t* out, const BmpHeader& h,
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
  return count;
}

// Rows of pixel data copied from the file a window at a time, in the order
// the target asks for them, so that rows close together (every row of a
// whole picture, most of a tile's) cost one read for many: a file system
// that takes long for each read takes long for few. A row far from the one
// before it is read alone, so a tile of a huge picture reads only its rows.
class RowWindow {
 public:
  // downward: each row asked for lies after the one before in the file.
  RowWindow(const PixelSource& src, bool downward) : src_(src), downward_(downward) {}

  // The bytes [start, start + n) of the pixel data, with got saying how many
  // of them the file holds; nullptr for a row to read alone.
  const uint8_t* Find(uint64_t start, size_t n, size_t& got) {
    const bool near = last_ <= src_.size &&
                      (last_ > start ? last_ - start : start - last_) <= kWindowBytes / 2 &&
                      n <= kWindowBytes / 2;
    last_ = start;
    if (!(start >= begin_ && start + n <= begin_ + held_)) {
      if (!near) return nullptr;
      Read(start, n);
    }
    got = start < begin_ + held_ ? size_t(std::min<uint64_t>(n, begin_ + held_ - start)) : 0;
    return window_.data() + (start - begin_);
  }

 private:
  static constexpr size_t kWindowBytes = size_t(256) << 10;

  // Rows ahead in the order asked for lie after a downward row, before an
  // upward one: the window reaches from the row that way.
  void Read(uint64_t start, size_t n) {
    window_.resize(kWindowBytes);
    begin_ = downward_ ? start : start + n > kWindowBytes ? start + n - kWindowBytes : 0;
    const size_t asked = size_t(std::min<uint64_t>(kWindowBytes, src_.size - begin_));
    held_ = src_.in.Copy(src_.offset + begin_, window_.data(), asked);
  }

  const PixelSource& src_;
  const bool downward_;
  ByteBuffer window_;
  uint64_t begin_ = 0, held_ = 0;
  uint64_t last_ = UINT64_MAX;  // the row asked for before
};

// Uncompressed rows, each read from the file only if the target keeps it;
// rows (or the end of a row) that the file does not hold are zero, the rows
// it lacks left blank.
void ReadRows(const PixelSource& src, const BmpHeader& h, PictureTarget& target) {
  Channel channels[3] = {Channel(h.masks[0]), Channel(h.masks[1]), Channel(h.masks[2])};
  const size_t row_bytes = RowBytes(h);
  std::vector<uint8_t> packed;
  RowWindow window(src, h.top_down);
  for (int y = target.NextRow(0); y < h.height; y = target.NextRow(y + 1)) {
    const uint64_t start = uint64_t(src.FileRowToY(y, h)) * src.stride;
    const size_t avail =
        start < src.size ? size_t(std::min<uint64_t>(src.stride, src.size - start)) : 0;
    if (avail == 0) continue;
    uint8_t* out = target.Row(y);
    size_t got = 0;
    const uint8_t* in = window.Find(start, avail, got);
    if (!in) {
      // A row read alone goes straight where it is converted.
      if (h.bpp <= 8) {
        in = out;
        got = src.in.Copy(src.offset + start, out, std::min(avail, row_bytes));
      } else {
        packed.resize(avail);
        in = packed.data();
        got = src.in.Copy(src.offset + start, packed.data(), avail);
      }
    }
    size_t written = 0;
    if (h.bpp <= 8) {
      written = std::min(got, row_bytes);
      if (in != out) std::memcpy(out, in, written);
    } else {
      written = ConvertDirectRow(in, got, out, h, channels) * 3;
    }
    std::memset(out + written, 0, row_bytes - written);
    target.EndRow(y);
  }
}

// Run-length codes are looked at once, in order: they are copied from the
// file a window at a time, so they take no memory as they pass, and what
// lies before them (a colour table of any length) is never read.
class CodeWindow {
 public:
  CodeWindow(ByteSource& in, uint64_t start) : in_(in), start_(start), window_(kWindowBytes) {}

  // How many of the next n bytes (n well under the window) the data holds,
  // all of them readable at Here().
  size_t Held(size_t n) {
    if (pos_ + n > end_ && !ended_) Refill();
    return pos_ < end_ ? size_t(std::min<uint64_t>(n, end_ - pos_)) : 0;
  }
  const uint8_t* Here() const { return window_.data() + (pos_ - begin_); }
  void Advance(uint64_t n) { pos_ += n; }

 private:
  static constexpr size_t kWindowBytes = size_t(64) << 10;

  void Refill() {
    begin_ = pos_;
    const size_t got = in_.Copy(start_ + pos_, window_.data(), window_.size());
    end_ = pos_ + got;
    ended_ = got < window_.size();
  }

  ByteSource& in_;
  const uint64_t start_;
  ByteBuffer window_;
  uint64_t pos_ = 0, begin_ = 0, end_ = 0;  // [begin_, end_) is in the window
  bool ended_ = false;
};

// Run-length state: position in file rows (bottom-up) and columns. File
// rows are visited in order; rows that deltas or the end jump over are left
// blank (zero).
// A run is clipped at the right edge in one step, so its length costs
// nothing beyond the pixels it shows.
class RleDecoder {
 public:
  RleDecoder(const PixelSource& src, const BmpHeader& h, PictureTarget& target)
      : codes_(src.in, src.offset), src_(src), h_(h), target_(target), nibbles_(h.bpp == 4) {}

  void Run() {
    Enter();
    while (codes_.Held(2) == 2 && row_ < h_.height) {
      const uint8_t count = codes_.Here()[0], value = codes_.Here()[1];
      codes_.Advance(2);
      ++steps_;
      if (count) {
        Repeat(count, value);
      } else if (value == kEndOfLine) {
        MoveTo(0, row_ + 1);
      } else if (value == kEndOfBitmap) {
        break;
      } else if (value == kDelta) {
        if (codes_.Held(2) != 2) break;
        MoveTo(std::min(x_ + codes_.Here()[0], h_.width), row_ + codes_.Here()[1]);
        codes_.Advance(2);
      } else {
        Literal(value);
      }
    }
    MoveTo(0, h_.height);
  }
  // Codes read and pixels written one by one.
  uint64_t Steps() const { return steps_; }

 private:
  // A row is written only once a pixel lands in it; else it stays blank.
  void Enter() { wanted_ = row_ < h_.height && target_.Wants(src_.FileRowToY(row_, h_)); }
  void Open() {
    if (!wanted_ || row_out_) return;
    row_out_ = target_.Row(src_.FileRowToY(row_, h_));
    std::memset(row_out_, 0, RowBytes(h_));
  }
  void MoveTo(int x, int row) {
    if (row != row_) {
      if (row_out_) target_.EndRow(src_.FileRowToY(row_, h_));
      row_out_ = nullptr;
      row_ = row;
      Enter();
    }
    x_ = x;
  }
  // Of n pixels from x_ on, those left of the right edge; the rest are
  // dropped, not wrapped to the next row.
  int Shown(int n) const { return std::min(n, h_.width - x_); }
  // The row to write the next pixels to, or nullptr when it is not kept.
  uint8_t* Out() {
    Open();
    return row_out_;
  }
  void Repeat(int count, uint8_t value) {
    const int n = Shown(count);
    if (n <= 0) return;
    if (uint8_t* out = Out()) {
      steps_ += uint64_t(n);
      if (!nibbles_) std::memset(out + x_, value, size_t(n));
      for (int i = 0; nibbles_ && i < n; ++i)
        SetRowIndex(out, x_ + i, 4, i & 1 ? value & 0x0F : value >> 4);
    }
    x_ += n;
  }
  // An absolute run of count pixels, padded to a whole number of words.
  void Literal(int count) {
    const size_t bytes = nibbles_ ? size_t(count + 1) / 2 : size_t(count);
    const size_t held = codes_.Held(bytes);
    const int n = Shown(std::min(count, int(nibbles_ ? 2 * held : held)));
    if (n > 0) {
      if (uint8_t* out = Out()) {
        steps_ += uint64_t(n);
        const uint8_t* in = codes_.Here();
        for (int i = 0; i < n; ++i) {
          const uint8_t b = in[nibbles_ ? i / 2 : i];
          SetRowIndex(out, x_ + i, h_.bpp, nibbles_ ? (i & 1 ? b & 0x0F : b >> 4) : b);
        }
      }
      x_ += n;
    }
    codes_.Advance(bytes + (bytes & 1));
  }

  CodeWindow codes_;
  const PixelSource& src_;
  const BmpHeader& h_;
  PictureTarget& target_;
  bool nibbles_;
  bool wanted_ = false;
  uint8_t* row_out_ = nullptr;
  int x_ = 0, row_ = 0;
  uint64_t steps_ = 0;
};

}  // namespace

// A picture whose file may lack rows (run-length coded, or shorter than its
// rows) has them blank, zero; a whole picture's then cost no memory.
void BmpDecoder::Run(ByteSource& in, PictureTarget& target) {
  if (in.Size() == 0) {
    target.Begin(0, 0, 24);
    return;
  }
  BmpHeader h = ReadBmpHeader(in);
  const PixelSource src{in, h.pixel_offset, in.Size() - h.pixel_offset,
                        (uint64_t(h.width) * uint64_t(h.bpp) + 31) / 32 * 4};
  const bool rle = h.compression == BmpCompression::kRle8 || h.compression == BmpCompression::kRle4;
  const bool lacks_rows = rle || src.size < src.stride * uint64_t(h.height);
  target.Begin(h.width, h.height, h.bpp <= 8 ? h.bpp : 24, Budget().max_pixels,
               lacks_rows ? std::optional<uint8_t>(0) : std::nullopt);
  target.Bitmap().Palette() = std::move(h.palette);
  if (h.width == 0 || h.height == 0) return;  // no rows to fill
  if (rle) {
    RleDecoder rows(src, h, target);
    rows.Run();
    rle_steps_ += rows.Steps();
  } else {
    ReadRows(src, h, target);
  }
}

}  // namespace pp
