#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/stop_signal.h"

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
// the pixel, as the stretch of the whole picture. A picture stored turned
// (see orientation.h) reaches the bitmap upright, without a second copy.
//
// A decoder calls Begin once the size and format are known, sets the palette
// and mark on Bitmap(), and then, for every stored row y that Wants(y),
// fills Row(y) completely and calls EndRow(y). Rows the target does not want
// may be skipped. Row(y) comes with unspecified contents. A decoder whose
// data may leave rows blank says at Begin what they read as, and may then
// skip them too: Finish gives them that value, in a whole picture by
// leaving them unwritten (so they cost no memory), in a sampled one by
// filling its pixels from them. A target whose
// picture is no longer wanted (see SetStop) throws Abandoned from NextRow and
// Wants, which a decoder asks before every row it decodes.
class PictureTarget {
 public:
  explicit PictureTarget(TBitmap& bitmap) : bitmap_(bitmap) {}
  PictureTarget(TBitmap& bitmap, StretchSize stretch)
      : bitmap_(bitmap), stretch_(std::move(stretch)) {}

  // How the stored rows must be turned to stand upright; before Begin.
  void SetOrientation(int orientation);
  // The signal that tells the decoder to give up; it must outlive the
  // decode. Decoders that work between rows too ask it there.
  void SetStop(const StopSignal& stop) { stop_ = &stop; }
  const StopSignal* Stop() const { return stop_; }
  // Makes the bitmap ready for a picture stored as width x height pixels of
  // bpp bits, with no palette and no mark; throws "Picture too large" beyond
  // max_pixels. With a blank value, every byte of a row not delivered reads
  // as it; a whole picture's rows read so until written, even when the
  // decoder writes only part of a row's bits.
  void Begin(int width, int height, int bpp, int64_t max_pixels = kMaxPixels,
             std::optional<uint8_t> blank = std::nullopt);
  // After the last row: the rows not delivered take the blank value.
  void Finish();
  // The upright picture's own size, whatever the bitmap holds.
  int Width() const { return width_; }
  int Height() const { return height_; }
  TBitmap& Bitmap() { return bitmap_; }

  // The first stored row at or after y that the target keeps; at least the
  // stored height when there is none.
  int NextRow(int y) const;
  bool Wants(int y) const { return NextRow(y) == y; }
  // A whole stored row in the bitmap's format.
  uint8_t* Row(int y) { return Direct() ? bitmap_.ScanLine(y) : Scratch(); }
  // Row y is complete at columns x0, x0 + dx, x0 + 2 dx, ... (an interlace
  // pass may fill a row in several goes).
  void EndRow(int y, int x0 = 0, int dx = 1);

 private:
  bool Sampled() const { return bool(stretch_); }
  // One pixel of the sampled bitmap and the stored pixel it shows.
  struct Sample {
    int stored_y, stored_x;
    int x, y;
    friend bool operator<(const Sample& a, const Sample& b) { return a.stored_y < b.stored_y; }
  };

  bool Direct() const { return !Sampled() && orientation_ == 1; }
  // The row a decoder writes into when the bitmap does not take it as it
  // is; made on first use, so a picture whose rows are never wanted (a
  // sample of nothing) costs no row, however wide.
  uint8_t* Scratch() {
    if (row_.size() != row_bytes_) row_.resize(row_bytes_);
    return row_.data();
  }
  void BeginSampled(int bpp);
  void Scatter(int y, int x0, int dx);
  void FlushStrip();

  TBitmap& bitmap_;
  StretchSize stretch_;
  const StopSignal* stop_ = nullptr;
  int orientation_ = 1;
  int width_ = 0, height_ = 0;                // upright
  int stored_width_ = 0, stored_height_ = 0;  // as the decoder delivers rows
  // Sampled: every pixel of the sampled bitmap, ordered by stored row, and
  // the stored rows they need, ascending.
  std::vector<Sample> samples_;
  std::vector<int> rows_;
  std::vector<bool> delivered_;  // per entry of rows_
  std::optional<uint8_t> blank_;
  size_t row_bytes_ = 0;
  ByteBuffer row_;
  // A picture turned a quarter: whole stored rows are gathered a few at a
  // time, so that each upright row is written a run of pixels at once
  // instead of one pixel per stored row.
  static constexpr int kStripRows = 16;
  std::vector<uint8_t> strip_;
  int strip_first_ = 0, strip_rows_ = 0;
};

// A new bitmap with the picture upright, in the stored picture's pixel format,
// with its palette and transparent mark.
TBitmap Upright(const TBitmap& stored, int orientation);

}  // namespace pp
