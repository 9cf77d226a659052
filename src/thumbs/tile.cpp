#include "thumbs/tile.h"

namespace pp {

namespace {
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kGray{128, 128, 128};
}  // namespace

void DrawFrame(TCanvas& canvas, int left, int top, int width, int height, FrameStyle style) {
  const bool raised = style == FrameStyle::kRaised;
  int right = left + width, bottom = top + height;
  canvas.pen_color = raised ? kWhite : kGray;
  canvas.MoveTo(right, top);
  canvas.LineTo(left, top);
  canvas.LineTo(left, bottom);
  canvas.pen_color = raised ? kGray : kWhite;
  canvas.LineTo(right, bottom);
  canvas.LineTo(right, top);
}

TileLayout LayoutTile(int width, int height) {
  if (height >= width) {
    // A 0 x 0 picture would divide by zero: it gets an empty picture, like
    // any other picture whose scaled side rounds to nothing.
    const int s = height == 0 ? 0 : int(int64_t(width) * kPictureBox / height);
    const int off = (kPictureBox - s) / 2;
    return {{off + kFrameInset, kFrameInset, s + 1, kPictureBox},
            Rect{off + kPictureInset, kPictureInset, off + kPictureInset + s, kPictureEnd}};
  }
  const int s = int(int64_t(height) * kPictureBox / width);
  const int off = (kPictureBox - s) / 2;
  return {{kFrameInset, off + kFrameInset, kPictureBox, s + 1},
          Rect{kPictureInset, off + kPictureInset, kPictureEnd, off + kPictureInset + s}};
}

void DrawTile(TBitmap& tile, const TBitmap& source, Rgb face) {
  DrawSampledTile(tile, source, {source.Width(), source.Height()}, face);
}

Size TilePictureSize(int width, int height) {
  const Rect r = LayoutTile(width, height).picture;
  return {r.Width(), r.Height()};
}

// The picture is laid out by its own size; pixels is either the whole
// picture or what a tile-sized decode sampled of it, which the stretch then
// copies one to one.
void DrawSampledTile(TBitmap& tile, const TBitmap& pixels, Size picture, Rgb face) {
  if (tile.Width() != kTileSize || tile.Height() != kTileSize || tile.Bpp() != 24)
    tile.SetSize(kTileSize, kTileSize, 24);
  TCanvas canvas(tile);
  canvas.brush_color = face;
  canvas.FillRect({0, 0, kTileSize, kTileSize});
  DrawFrame(canvas, 0, 0, kTileSize - 1, kTileSize - 1, FrameStyle::kRaised);
  const TileLayout layout = LayoutTile(picture.width, picture.height);
  const Outline& f = layout.frame;
  DrawFrame(canvas, f.left, f.top, f.width, f.height, FrameStyle::kSunken);
  canvas.StretchDraw(layout.picture, pixels);
}

}  // namespace pp
