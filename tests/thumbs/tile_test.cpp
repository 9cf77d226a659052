#include "thumbs/tile.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"
#include "support/worked_tiles.h"

namespace pp {
namespace {

constexpr Rgb kFace{240, 240, 240};
constexpr Rgb kPicture{10, 200, 30};

// A drawn tile against the one the drawing rules give for a width x height
// picture: "" when they agree to the pixel.
std::string DifferenceFromRules(const TBitmap& tile, int width, int height) {
  TileLayout l = LayoutTile(width, height);
  return test::FirstDifference(test::Pixels(tile),
                               test::ExpectedTile(l.frame, l.picture, kFace, kPicture));
}

TBitmap Solid(int w, int h) {
  TBitmap b;
  b.SetSize(w, h, 24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel24(x, y, kPicture);
  return b;
}

TEST(Tile, WorkedTilesReproduceToThePixel) {
  for (const test::WorkedTile& c : test::kWorkedTiles) {
    TileLayout layout = LayoutTile(c.width, c.height);
    EXPECT_EQ(layout.picture, c.picture) << c.width << "x" << c.height;
    EXPECT_EQ(layout.frame, c.frame) << c.width << "x" << c.height;
    TBitmap tile;
    DrawTile(tile, Solid(c.width, c.height), kFace);
    EXPECT_EQ(test::FirstDifference(test::Pixels(tile),
                                    test::ExpectedTile(c.frame, c.picture, kFace, kPicture)),
              "")
        << c.width << "x" << c.height;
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
    EXPECT_EQ(DifferenceFromRules(tile, w, h), "");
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
  EXPECT_EQ(DifferenceFromRules(tile, 100, 10), "");
}

}  // namespace
}  // namespace pp
