#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/graphics/bitmap.h"

namespace pp {

struct Size {
  int width = 0, height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// The size a picture of width x height is stretched to; a target that knows
// it keeps only the rows and columns that the stretch reads.
using StretchSize = std::function<Size(int width, int height)>;

// Where a decoder puts a picture, row by row: into a bitmap of the whole
// picture, or into a sampled bitmap that holds just the pixels a
// nearest-neighbour stretch (StretchSource) reads, so that the stretch of
// the sampled bitmap into a rectangle of the stretch size is the same, to
// the pixel, as the stretch of the whole picture.
//
// A decoder calls Begin once the size and format are known, sets the palette
// and mark on Bitmap(), and then, for every row y that Wants(y), fills Row(y)
// completely and calls EndRow(y). Rows the target does not want may be
// skipped. Row(y) comes with unspecified contents.
class PictureTarget {
 public:
  explicit PictureTarget(TBitmap& bitmap) : bitmap_(bitmap) {}
  PictureTarget(TBitmap& bitmap, StretchSize stretch)
      : bitmap_(bitmap), stretch_(std::move(stretch)) {}

  // Makes the bitmap ready for a width x height picture of bpp bits, with
  // no palette and no mark; throws "Picture too large" beyond max_pixels.
  void Begin(int width, int height, int bpp, int64_t max_pixels = kMaxPixels);
  // The picture's own size, whatever the bitmap holds.
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Sampled() const { return bool(stretch_); }
  TBitmap& Bitmap() { return bitmap_; }

  // The first row at or after y that the target keeps; Height() for none.
  int NextRow(int y) const;
  bool Wants(int y) const { return NextRow(y) == y; }
  // A whole row of the picture in the bitmap's format.
  uint8_t* Row(int y) { return Sampled() ? row_.data() : bitmap_.ScanLine(y); }
  // Row y is complete at columns x0, x0 + dx, x0 + 2 dx, ... (an interlace
  // pass may fill a row in several goes).
  void EndRow(int y, int x0 = 0, int dx = 1);

 private:
  void Gather(const uint8_t* row, uint8_t* out, int x0, int dx) const;

  TBitmap& bitmap_;
  StretchSize stretch_;
  int width_ = 0, height_ = 0;
  // Source row and column of each sampled row and column.
  std::vector<int> sampled_rows_, sampled_columns_;
  std::vector<uint8_t> row_;
};

}  // namespace pp
