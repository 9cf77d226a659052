/*
 * Works out where a picture lies on a square thumbnail tile and paints the tile. TilePixel scales
 * the 96-dpi geometry, LayoutTile turns a picture's size into the picture and frame rectangles,
 * and DrawSampledTile paints from back to front: background, raised outline, sunken frame,
 * picture. TileStretch asks the same layout how many pixels a decode needs, so decoding and
 * drawing agree on the size.
 */
#include "thumbs/tile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pp {

namespace {
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kGray{128, 128, 128};

void Fill(TCanvas& canvas, Rgb colour, const Rect& r) {
  canvas.brush_color = colour;
  canvas.FillRect(r);
}
}  // namespace

int TilePixel(int v, double ratio) { return int(std::floor(double(v) * ratio + 0.5)); }

void DrawFrame(TCanvas& canvas, const Rect& outer, const Rect& inner, FrameStyle style) {
  const bool raised = style == FrameStyle::kRaised;
  const Rgb first = raised ? kWhite : kGray, second = raised ? kGray : kWhite;
  Fill(canvas, first, {outer.left, outer.top, outer.right, inner.top});
  Fill(canvas, first, {outer.left, inner.top, inner.left, inner.bottom});
  Fill(canvas, second, {outer.left, inner.bottom, outer.right, outer.bottom});
  Fill(canvas, second, {inner.right, inner.top, outer.right, inner.bottom});
}

TileLayout LayoutTile(int width, int height, double ratio) {
  auto px = [ratio](int v) { return TilePixel(v, ratio); };
  const int start = px(kPictureInset), end = px(kPictureEnd);
  // At a ratio of 1.5 the box runs from 12 to 108, so it is 96 wide, while the picture's fixed
  // side ends at 107.
  const int box = px(kPictureInset + kPictureBox) - start;
  // A 0 x 0 picture would divide by zero: it gets an empty picture, like
  // any other picture whose scaled side rounds to nothing.
  const bool portrait = height >= width;
  const int64_t along = portrait ? width : height, across = portrait ? height : width;
  // Multiplied in 64 bits, since a very long side times the box can overflow an int. At a ratio of
  // 1 a 100 x 50 picture gives 50 * 64 / 100 = 32, starts at 8 + 16 = 24 and lands on {8, 24, 71,
  // 56}.
  const int s = across == 0 ? 0 : int(along * box / across);
  const int from = start + (box - s) / 2;
  const Rect picture =
      portrait ? Rect{from, start, from + s, end} : Rect{start, from, end, from + s};
  const int lead = start - px(kFrameInset), trail = px(kPictureEnd + 1) - end;
  return {{picture.left - lead, picture.top - lead, picture.right + trail, picture.bottom + trail},
          picture};
}

void DrawTile(TBitmap& tile, const TBitmap& source, Rgb face, double ratio) {
  DrawSampledTile(tile, source, {source.Width(), source.Height()}, face, ratio);
}

Size TilePictureSize(int width, int height, double ratio) {
  const Rect r = LayoutTile(width, height, ratio).picture;
  return {r.Width(), r.Height()};
}

StretchSize TileStretch(double ratio) {
  return [ratio](int width, int height) {
    const Size shown = TilePictureSize(width, height, ratio);
    // The smaller wins on each side: at a ratio of 1, 100 x 50 is kept as 63 x 32, while 20 x 10
    // stays whole.
    return Size{std::min(shown.width, width), std::min(shown.height, height)};
  };
}

// The picture is laid out by its own size; pixels is either the whole
// picture or what a tile-sized decode sampled of it, which the stretch then
// copies one to one.
void DrawSampledTile(TBitmap& tile, const TBitmap& pixels, Size picture, Rgb face, double ratio) {
  const int side = TileSide(ratio);
  // A tile that already has the right format is painted over, not set up again.
  if (tile.Width() != side || tile.Height() != side || tile.Bpp() != 24)
    tile.SetSize(side, side, 24);
  TCanvas canvas(tile);
  Fill(canvas, face, {0, 0, side, side});
  const int ring = TilePixel(1, ratio), ring_end = TilePixel(kTileSize - 1, ratio);
  DrawFrame(canvas, {0, 0, side, side}, {ring, ring, ring_end, ring_end}, FrameStyle::kRaised);
  const TileLayout layout = LayoutTile(picture.width, picture.height, ratio);
  DrawFrame(canvas, layout.frame, layout.picture, FrameStyle::kSunken);
  canvas.StretchDraw(layout.picture, pixels);
}

}  // namespace pp
