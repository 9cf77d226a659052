#include "thumbs/tile.h"

#include <gtest/gtest.h>

#include <sstream>

namespace pp {
namespace {

constexpr Rgb kFace{240, 240, 240};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kGray{128, 128, 128};
constexpr Rgb kPicture{10, 200, 30};

// The expected tile written out from the drawing rules: the face, the raised
// ring, the sunken inner frame with its corner rules, and the picture
// rectangle in one colour.
TBitmap ExpectedTile(int fl, int ft, int fw, int fh, Rect pic) {
  TBitmap t;
  t.SetSize(80, 80, 24);
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 80; ++x) t.SetPixel24(x, y, kFace);
  auto frame = [&](int l, int tp, int w, int h, Rgb first, Rgb second) {
    int r = l + w, b = tp + h;
    for (int x = l; x <= r; ++x) t.SetPixel24(x, tp, first);
    for (int y = tp; y < b; ++y) t.SetPixel24(l, y, first);
    for (int x = l; x <= r; ++x) t.SetPixel24(x, b, second);
    for (int y = tp + 1; y <= b; ++y) t.SetPixel24(r, y, second);
  };
  frame(0, 0, 79, 79, kWhite, kGray);
  frame(fl, ft, fw, fh, kGray, kWhite);
  for (int y = pic.top; y < pic.bottom; ++y)
    for (int x = pic.left; x < pic.right; ++x) t.SetPixel24(x, y, kPicture);
  return t;
}

std::string FirstDifference(const TBitmap& a, const TBitmap& b) {
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 80; ++x)
      if (!(a.PixelAt(x, y) == b.PixelAt(x, y))) {
        std::ostringstream s;
        s << "differs at " << x << "," << y;
        return s.str();
      }
  return "";
}

TBitmap Solid(int w, int h) {
  TBitmap b;
  b.SetSize(w, h, 24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel24(x, y, kPicture);
  return b;
}

TEST(Tile, WorkedTilesReproduceToThePixel) {
  struct Case {
    int w, h, fl, ft, fw, fh;
    Rect pic;
  };
  const Case cases[] = {
      {100, 50, 7, 23, 64, 33, {8, 24, 71, 56}},  {50, 100, 23, 7, 33, 64, {24, 8, 56, 71}},
      {640, 480, 7, 15, 64, 49, {8, 16, 71, 64}}, {480, 640, 15, 7, 49, 64, {16, 8, 64, 71}},
      {300, 300, 7, 7, 65, 64, {8, 8, 72, 71}},   {1, 1, 7, 7, 65, 64, {8, 8, 72, 71}},
      {1000, 10, 7, 39, 64, 1, {8, 40, 71, 40}},
  };
  for (const Case& c : cases) {
    TileLayout layout = LayoutTile(c.w, c.h);
    EXPECT_EQ(layout.picture, c.pic) << c.w << "x" << c.h;
    EXPECT_EQ(layout.frame, (Outline{c.fl, c.ft, c.fw, c.fh})) << c.w << "x" << c.h;
    TBitmap tile;
    DrawTile(tile, Solid(c.w, c.h), kFace);
    EXPECT_EQ(FirstDifference(tile, ExpectedTile(c.fl, c.ft, c.fw, c.fh, c.pic)), "")
        << c.w << "x" << c.h;
  }
}

TEST(Tile, EmptyPicturesGetAFrameAndNoPicture) {
  // 0 x 0 is laid out like a portrait picture whose scaled side is nothing.
  for (auto [w, h] : {std::pair{0, 0}, {0, 5}, {5, 0}}) {
    TBitmap source;
    if (w || h) source.SetSize(w, h, 24);
    TBitmap tile;
    DrawTile(tile, source, kFace);
    TileLayout l = LayoutTile(w, h);
    EXPECT_EQ(l.picture.Width() * l.picture.Height(), 0);
    EXPECT_EQ(FirstDifference(tile, ExpectedTile(l.frame.left, l.frame.top, l.frame.width,
                                                 l.frame.height, l.picture)),
              "");
  }
  EXPECT_EQ(LayoutTile(0, 0).frame.left, 39);
}

TEST(Tile, PicturesAreSampledThroughThePaletteWithoutSmoothing) {
  // A 2 x 2 checkerboard of palette colours: square, so 64 wide and 63 high;
  // the 63 rows split 32 / 31 and the 64 columns 32 / 32.
  TBitmap source;
  source.SetSize(2, 2, 1);
  source.Palette() = {{255, 0, 0}, {0, 0, 255}};
  source.SetIndex(1, 0, 1);
  source.SetIndex(0, 1, 1);
  TBitmap tile;
  DrawTile(tile, source, kFace);
  const struct {
    int x, y;
    Rgb c;
  } probes[] = {{8, 8, {255, 0, 0}},   {39, 8, {255, 0, 0}}, {40, 8, {0, 0, 255}},
                {71, 39, {0, 0, 255}}, {8, 40, {0, 0, 255}}, {40, 40, {255, 0, 0}},
                {71, 70, {255, 0, 0}}, {8, 70, {0, 0, 255}}};
  for (const auto& p : probes) EXPECT_EQ(tile.PixelAt(p.x, p.y), p.c) << p.x << "," << p.y;
}

TEST(Tile, MarkedColourShowsTheFace) {
  TBitmap source = Solid(4, 4);
  source.SetPixel24(0, 0, {1, 2, 3});
  source.SetTransparent({1, 2, 3});
  TBitmap tile;
  DrawTile(tile, source, kFace);
  EXPECT_EQ(tile.PixelAt(8, 8), kFace);      // source (0, 0)
  EXPECT_EQ(tile.PixelAt(24, 8), kPicture);  // source (1, 0)
}

TEST(Tile, RedrawingReplacesTheWholeTile) {
  TBitmap tile;
  DrawTile(tile, Solid(10, 10), kFace);
  DrawTile(tile, Solid(100, 10), kFace);
  TileLayout l = LayoutTile(100, 10);
  EXPECT_EQ(FirstDifference(tile, ExpectedTile(l.frame.left, l.frame.top, l.frame.width,
                                               l.frame.height, l.picture)),
            "");
}

}  // namespace
}  // namespace pp
