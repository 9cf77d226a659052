#pragma once

#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/picture_target.h"
#include "platform/lists/image_list.h"

namespace pp {

// The tile's geometry on a 96-dpi screen. A Rect is half-open (right and
// bottom exclusive). A tile is an image of the lists.
inline constexpr int kTileSize = TImageList::kSide;
// The picture keeps its aspect in a box this wide: its scaled side is
// computed against it...
inline constexpr int kPictureBox = 64;
// ...inside the sunken frame, whose top and left lines stand here...
inline constexpr int kFrameInset = 7;
// ...so the picture starts on the next pixel, and its fixed side ends one
// short of the box: drawn 63 long, from 8 to 71 exclusive. The frame's
// bottom line stands on 71, and its right line on the column after the
// picture.
inline constexpr int kPictureInset = kFrameInset + 1;
inline constexpr int kPictureEnd = kFrameInset + kPictureBox;

// On a screen of `ratio` device pixels to the 96-dpi pixel, the tile is
// drawn at the screen's own resolution by one rule. A span [a, b) of the
// geometry above becomes [TilePixel(a), TilePixel(b)), TilePixel(v) being
// v * ratio rounded, halves up, as the platform maps a widget's rectangles:
// so the tile is TilePixel(80) a side, every line is as thick as the
// platform draws a one-pixel line at that place, and lines meet where they
// meet at 96 dpi. The picture's fixed side spans [TilePixel(8),
// TilePixel(71)). Its scaled side is computed again at the finer
// resolution, against the scaled box [TilePixel(8), TilePixel(72)), and
// centred in it, so the picture's aspect is kept as closely as the device
// pixels allow; the sunken frame then wraps the picture as at 96 dpi, its
// top and left lines as thick as [7, 8) becomes, its bottom and right lines
// as thick as [71, 72) becomes. At a ratio of 1 every pixel is the 96-dpi
// one.
int TilePixel(int v, double ratio);
inline int TileSide(double ratio) { return TilePixel(kTileSize, ratio); }

enum class FrameStyle { kRaised = 1, kSunken = 2 };

// A two-colour frame filling outer around inner: raised has white top and
// left lines, sunken grey ones. The top and bottom lines run the whole
// width, so the corners take their colours. With inner one pixel inside
// outer this is the one-pixel outline the tile has at 96 dpi.
void DrawFrame(TCanvas& canvas, const Rect& outer, const Rect& inner, FrameStyle style);

struct TileLayout {
  Rect frame;    // the sunken frame's outer edge; its lines fill up to the picture
  Rect picture;  // where the picture goes
};

// Where a width x height picture goes on the tile: its aspect kept in the
// picture box, centred along its scaled side.
TileLayout LayoutTile(int width, int height, double ratio = 1);

// Draws the whole tile for source on tile (made TileSide(ratio) a side,
// 24-bit), the background filled with face, the button-face colour.
void DrawTile(TBitmap& tile, const TBitmap& source, Rgb face, double ratio = 1);

// The size a width x height picture is stretched to on its tile.
Size TilePictureSize(int width, int height, double ratio = 1);
// What a decode into a PictureTarget keeps of a picture for its tile: just
// the pixels the tile shows, each once. Along a side where the picture is
// shorter than its place on the tile every pixel shows, some of them more
// than once, so the whole side is kept (a small picture is kept whole);
// stretched into its place on the tile, what is kept gives the same pixels
// as the whole picture does.
StretchSize TileStretch(double ratio);

// The same tile as DrawTile draws for a width x height picture, from the
// sampled bitmap that such a decode made of it.
void DrawSampledTile(TBitmap& tile, const TBitmap& sampled, Size picture, Rgb face,
                     double ratio = 1);

}  // namespace pp
