#pragma once

#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/picture_target.h"

namespace pp {

inline constexpr int kTileSize = 80;

// One-pixel two-colour outline of (width + 1) x (height + 1) pixels. Style 1
// is raised (white top and left), any other style sunken (grey top and left).
void DrawFrame(TCanvas& canvas, int left, int top, int width, int height, int style);

struct TileLayout {
  int frame_left, frame_top, frame_width, frame_height;  // sunken inner frame
  Rect picture;                                          // where the picture goes
};

// Where a width x height picture goes on the tile: its aspect kept in a
// 64-pixel box whose fixed side is drawn 63 long.
TileLayout LayoutTile(int width, int height);

// Draws the whole tile for source on tile (made 80x80 24-bit), the
// background filled with face, the button-face colour.
void DrawTile(TBitmap& tile, const TBitmap& source, Rgb face);

// The size a width x height picture is stretched to on its tile: a decode
// into a PictureTarget with this stretch keeps just what the tile shows.
Size TilePictureSize(int width, int height);

// The same tile as DrawTile draws for a width x height picture, from the
// sampled bitmap that such a decode made of it.
void DrawSampledTile(TBitmap& tile, const TBitmap& sampled, Size picture, Rgb face);

}  // namespace pp
