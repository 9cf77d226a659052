#include "thumbs/tile.h"

namespace pp {

namespace {
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kGray{128, 128, 128};
}  // namespace

void DrawFrame(TCanvas& canvas, int left, int top, int width, int height, int style) {
  int right = left + width, bottom = top + height;
  canvas.pen_color = style == 1 ? kWhite : kGray;
  canvas.MoveTo(right, top);
  canvas.LineTo(left, top);
  canvas.LineTo(left, bottom);
  canvas.pen_color = style == 1 ? kGray : kWhite;
  canvas.LineTo(right, bottom);
  canvas.LineTo(right, top);
}

TileLayout LayoutTile(int width, int height) {
  if (height >= width) {
    // A 0 x 0 picture would divide by zero: it gets an empty picture, like
    // any other picture whose scaled side rounds to nothing.
    int s = height == 0 ? 0 : int(int64_t(width) * 64 / height);
    int off = (64 - s) / 2;
    return {off + 7, 7, s + 1, 64, Rect{off + 8, 8, off + 8 + s, 71}};
  }
  int s = int(int64_t(height) * 64 / width);
  int off = (64 - s) / 2;
  return {7, off + 7, 64, s + 1, Rect{8, off + 8, 71, off + 8 + s}};
}

namespace {

// The picture is laid out by its own size; pixels is either the whole
// picture or what a tile-sized decode sampled of it, which the stretch then
// copies one to one.
void DrawTileOf(TBitmap& tile, const TBitmap& pixels, Size picture, Rgb face) {
  if (tile.Width() != kTileSize || tile.Height() != kTileSize || tile.Bpp() != 24)
    tile.SetSize(kTileSize, kTileSize, 24);
  TCanvas canvas(tile);
  canvas.brush_color = face;
  canvas.FillRect({0, 0, kTileSize, kTileSize});
  DrawFrame(canvas, 0, 0, kTileSize - 1, kTileSize - 1, 1);
  TileLayout layout = LayoutTile(picture.width, picture.height);
  DrawFrame(canvas, layout.frame_left, layout.frame_top, layout.frame_width, layout.frame_height,
            2);
  canvas.StretchDraw(layout.picture, pixels);
}

}  // namespace

void DrawTile(TBitmap& tile, const TBitmap& source, Rgb face) {
  DrawTileOf(tile, source, {source.Width(), source.Height()}, face);
}

Size TilePictureSize(int width, int height) {
  const Rect r = LayoutTile(width, height).picture;
  return {r.Width(), r.Height()};
}

void DrawSampledTile(TBitmap& tile, const TBitmap& sampled, Size picture, Rgb face) {
  DrawTileOf(tile, sampled, picture, face);
}

}  // namespace pp
