#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/byte_buffer.h"

namespace pp {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Largest picture any decoder may allocate; checked before allocation.
inline constexpr int64_t kMaxPixels = int64_t{1} << 28;

// Throws pp::Error when a w x h picture exceeds max_pixels, a side is
// negative, or a side alone exceeds max_pixels: a picture without rows may
// not claim rows wider than any picture may have.
void CheckPictureSize(int64_t width, int64_t height, int64_t max_pixels = kMaxPixels);

using PixelBuffer = ByteBuffer;

// Pixel x of a row packed as TBitmap packs it (bpp 1, 4 or 8): its index, or
// -1 for 24-bit pixels, which have none.
inline int RowIndex(const uint8_t* row, int x, int bpp) {
  switch (bpp) {
    case 1:
      return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4:
      return (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
    case 8:
      return row[x];
    default:
      return -1;
  }
}

// Sets pixel x of such a row; the pixels sharing its byte keep theirs, and a
// 24-bit row is left as it is.
inline void SetRowIndex(uint8_t* row, int x, int bpp, int index) {
  switch (bpp) {
    case 1: {
      const uint8_t bit = uint8_t(0x80 >> (x & 7));
      row[x >> 3] = index & 1 ? uint8_t(row[x >> 3] | bit) : uint8_t(row[x >> 3] & ~bit);
      break;
    }
    case 4:
      if (x & 1)
        row[x >> 1] = uint8_t((row[x >> 1] & 0xF0) | (index & 0x0F));
      else
        row[x >> 1] = uint8_t((row[x >> 1] & 0x0F) | ((index & 0x0F) << 4));
      break;
    case 8:
      row[x] = uint8_t(index);
      break;
    default:
      break;
  }
}

// The bytes a row left unwritten reads as. A wide row of zeros is a mapping
// that is never written, so reading it costs no memory: a bitmap file may
// declare a row of 2^28 pixels and hold none of them.
class FillRow {
 public:
  FillRow() = default;
  FillRow(size_t size, uint8_t fill);
  FillRow(const FillRow& other) : FillRow(other.size_, other.fill_) {}
  FillRow(FillRow&& other) noexcept { Swap(other); }
  FillRow& operator=(FillRow other) noexcept {
    Swap(other);
    return *this;
  }
  ~FillRow();

  const uint8_t* data() const { return mapped_ ? mapped_ : bytes_.data(); }

 private:
  void Swap(FillRow& other) noexcept;

  size_t size_ = 0;
  uint8_t fill_ = 0;
  std::vector<uint8_t> bytes_;
  uint8_t* mapped_ = nullptr;
};

// A picture in memory: rows top-down, each row packed to whole bytes with no
// padding. 24-bit pixels are stored R, G, B. 1- and 4-bit pixels are packed
// most significant bits first.
class TBitmap {
 public:
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Bpp() const { return bpp_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }

  // Replaces the whole picture with a zero-filled one of the given format:
  // the palette is emptied and the transparent mark dropped, so a decoder
  // that reuses the bitmap keeps nothing of the previous picture. bpp is 1,
  // 4, 8 or 24; the size is checked against kMaxPixels first.
  void SetSize(int width, int height, int bpp);
  // The same, but the pixels are left as they are: the storage of the
  // earlier picture is reused and its bytes remain until overwritten. For
  // decoders that write every pixel. The size is checked against
  // max_pixels first.
  void Reshape(int width, int height, int bpp, int64_t max_pixels = kMaxPixels);
  // Every row now reads as `fill` bytes until it is written, and nothing is
  // written to it until then, so the fresh storage of a picture larger than
  // the last one takes memory only as rows are written. For decoders that
  // know which rows the data leaves blank.
  void LeaveRowsUnwritten(uint8_t fill);
  // Whether every row is in the storage, one after another from
  // ScanLine(0); false while some rows are left unwritten.
  bool RowsContiguous() const { return unwritten_.empty(); }
  // Back to an empty 24-bit picture without palette or mark.
  void Clear();
  // Takes over every property of another picture.
  void Assign(const TBitmap& other) { *this = other; }

  size_t Stride() const { return stride_; }
  // A row to write: one left unwritten gets its fill first.
  uint8_t* ScanLine(int y) {
    if (!unwritten_.empty() && unwritten_[size_t(y)]) WriteFill(y);
    return pixels_.data() + size_t(y) * stride_;
  }
  const uint8_t* ScanLine(int y) const {
    if (!unwritten_.empty() && unwritten_[size_t(y)]) return fill_row_.data();
    return pixels_.data() + size_t(y) * stride_;
  }
  PixelBuffer& Pixels() { return pixels_; }
  const PixelBuffer& Pixels() const { return pixels_; }

  // Palette of the indexed formats (empty for 24-bit).
  std::vector<Rgb>& Palette() { return palette_; }
  const std::vector<Rgb>& Palette() const { return palette_; }

  // Index of an indexed pixel; the 24-bit formats have none.
  int IndexAt(int x, int y) const;
  // Colour of a pixel, through the palette for indexed formats; an index
  // beyond the palette reads black.
  Rgb PixelAt(int x, int y) const;
  void SetPixel24(int x, int y, Rgb c);
  // Row y as packed R, G, B bytes (Width() * 3 of them), palette applied.
  void RowToRgb(int y, uint8_t* out) const;
  void SetIndex(int x, int y, int index);

  bool Transparent() const { return transparent_; }
  Rgb TransparentColor() const { return transparent_color_; }
  void SetTransparent(Rgb color) {
    transparent_ = true;
    transparent_color_ = color;
  }
  void ClearTransparent() { transparent_ = false; }

 private:
  void WriteFill(int y);
  void ForgetUnwritten();

  int width_ = 0, height_ = 0, bpp_ = 24;
  size_t stride_ = 0;
  PixelBuffer pixels_;
  std::vector<Rgb> palette_;
  bool transparent_ = false;
  Rgb transparent_color_{};
  // Per row, set while it is left unwritten and reads as fill_row_; empty
  // when every row is in the storage.
  std::vector<bool> unwritten_;
  FillRow fill_row_;
  int unwritten_count_ = 0;
};

}  // namespace pp
