/*
 * Paints filled rectangles, lines and stretched pictures straight into the rows of a bitmap it
 * refers to but does not own. Fills and stretches clip their rectangle once and then write whole
 * spans, while lines clip each point through Plot. The pen position carries over from one line to
 * the next, so MoveTo and LineTo calls depend on their order.
 */
#include "platform/graphics/canvas.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/error.h"

namespace pp {

TCanvas::TCanvas(TBitmap& target) : target_(target) {
  // The drawing code writes three bytes per pixel, so the target must also keep this format
  // afterwards.
  if (target.Bpp() != 24) throw Error("A canvas needs a 24-bit bitmap");
}

void TCanvas::Plot(int x, int y, Rgb c) {
  if (x >= 0 && y >= 0 && x < target_.Width() && y < target_.Height()) target_.SetPixel24(x, y, c);
}

void TCanvas::FillRect(const Rect& r) {
  int l = std::max(r.left, 0), t = std::max(r.top, 0);
  int rr = std::min(r.right, target_.Width()), b = std::min(r.bottom, target_.Height());
  if (l >= rr || t >= b) return;
  std::vector<uint8_t> row(size_t(rr - l) * 3);
  for (size_t i = 0; i < row.size(); i += 3) {
    row[i] = brush_color.r;
    row[i + 1] = brush_color.g;
    row[i + 2] = brush_color.b;
  }
  for (int y = t; y < b; ++y)
    std::memcpy(target_.ScanLine(y) + size_t(l) * 3, row.data(), row.size());
}

void TCanvas::MoveTo(int x, int y) {
  pen_x_ = x;
  pen_y_ = y;
}

void TCanvas::LineTo(int x, int y) {
  // Bresenham from the pen to (x, y), the end point left out.
  int dx = std::abs(x - pen_x_), sx = pen_x_ < x ? 1 : -1;
  int dy = -std::abs(y - pen_y_), sy = pen_y_ < y ? 1 : -1;
  int err = dx + dy, cx = pen_x_, cy = pen_y_;
  // From (0, 0) to (3, 1), err starts at 2 and the points painted are (0, 0), (1, 0) and (2, 1). A
  // line of no length paints nothing.
  while (cx != x || cy != y) {
    Plot(cx, cy, pen_color);
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      cx += sx;
    }
    if (e2 <= dx) {
      err += dx;
      cy += sy;
    }
  }
  MoveTo(x, y);
}

void TCanvas::StretchDraw(const Rect& dest, const TBitmap& source) {
  int dw = dest.Width(), dh = dest.Height();
  if (dw <= 0 || dh <= 0 || source.Empty()) return;
  int x0 = std::max(dest.left, 0), x1 = std::min(dest.right, target_.Width());
  int y0 = std::max(dest.top, 0), y1 = std::min(dest.bottom, target_.Height());
  if (x0 >= x1 || y0 >= y1) return;
  // Source columns are the same for each row, so they are worked out once. Offsets count from the
  // unclipped dest.left, which keeps the scale: with left -2, width 4 and a source 2 wide, x = 0
  // reads column 1.
  std::vector<int> columns(size_t(x1 - x0));
  for (int x = x0; x < x1; ++x)
    columns[size_t(x - x0)] = StretchSource(x - dest.left, dw, source.Width());
  const bool keyed = source.Transparent();
  const Rgb key = source.TransparentColor();
  for (int y = y0; y < y1; ++y) {
    const int sy = StretchSource(y - dest.top, dh, source.Height());
    uint8_t* out = target_.ScanLine(y) + size_t(x0) * 3;
    const uint8_t* in = source.ScanLine(sy);
    for (int x = x0; x < x1; ++x, out += 3) {
      const int sx = columns[size_t(x - x0)];
      Rgb c;
      if (source.Bpp() == 24) {
        const uint8_t* p = in + size_t(sx) * 3;
        c = {p[0], p[1], p[2]};
      } else {
        c = source.PixelAt(sx, sy);
      }
      // The target keeps its pixel here; the loop header still advances out.
      if (keyed && c == key) continue;
      out[0] = c.r;
      out[1] = c.g;
      out[2] = c.b;
    }
  }
}

}  // namespace pp
