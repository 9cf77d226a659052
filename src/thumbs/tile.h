#pragma once

#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/picture_target.h"

namespace pp {

// The tile's geometry. A Rect is half-open (right and bottom exclusive); an
// Outline is inclusive, as a frame is drawn: its lines stand at left and
// left + width, so it covers (width + 1) x (height + 1) pixels.
inline constexpr int kTileSize = 80;
// The picture keeps its aspect in a box this wide: its scaled side is
// computed against it...
inline constexpr int kPictureBox = 64;
// ...inside the sunken frame, whose top and left lines stand here...
inline constexpr int kFrameInset = 7;
// ...so the picture starts on the next pixel, and its fixed side ends one
// short of the box: drawn 63 long, from 8 to 71 exclusive.
inline constexpr int kPictureInset = kFrameInset + 1;
inline constexpr int kPictureEnd = kFrameInset + kPictureBox;

enum class FrameStyle { kRaised = 1, kSunken = 2 };

// An outline of the inclusive kind (see above).
struct Outline {
  int left, top, width, height;
  friend bool operator==(const Outline&, const Outline&) = default;
};

// One-pixel two-colour outline. Raised has white top and left edges, sunken
// grey ones.
void DrawFrame(TCanvas& canvas, int left, int top, int width, int height, FrameStyle style);

struct TileLayout {
  Outline frame;  // the sunken frame around the picture, inclusive
  Rect picture;   // where the picture goes, half-open
};

// Where a width x height picture goes on the tile: its aspect kept in the
// picture box, centred along its scaled side.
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
