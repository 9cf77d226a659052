#pragma once

#include "platform/graphics/bitmap.h"

namespace pp {

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Drawing on a 24-bit bitmap. Everything is clipped to the bitmap.
class TCanvas {
 public:
  explicit TCanvas(TBitmap& target);

  Rgb brush_color{255, 255, 255};
  Rgb pen_color{0, 0, 0};

  void FillRect(const Rect& r);
  void MoveTo(int x, int y);
  // Draws from the pen position to (x, y): the start point is painted, the
  // end point is not, and the pen then stands on (x, y).
  void LineTo(int x, int y);
  // Copies the whole of source into dest, dropping or repeating rows and
  // columns; pixels of a marked source that have exactly its transparent
  // colour are left out.
  void StretchDraw(const Rect& dest, const TBitmap& source);

 private:
  void Plot(int x, int y, Rgb c);
  TBitmap& target_;
  int pen_x_ = 0, pen_y_ = 0;
};

// Nearest-neighbour sampling used by every stretch: destination offset d of a
// span dest_len long reads source offset d * source_len / dest_len.
inline int StretchSource(int d, int dest_len, int source_len) {
  return int(int64_t(d) * source_len / dest_len);
}

}  // namespace pp
