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
  const test::Outline frame{l.frame.left, l.frame.top, l.frame.Width() - 1, l.frame.Height() - 1};
  return test::FirstDifference(test::Pixels(tile),
                               test::ExpectedTile(frame, l.picture, kFace, kPicture));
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
    EXPECT_EQ(layout.frame, test::Covered(c.frame)) << c.width << "x" << c.height;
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

// The rounding rule at ratios the screens have: the picture box and the
// fixed side are the 96-dpi spans rounded, the scaled side is computed
// against the scaled box, and the frame's lines wrap the picture.
TEST(Tile, ScaledLayoutsFollowTheRoundingRule) {
  const struct {
    int width, height;
    double ratio;
    Rect frame, picture;
  } cases[] = {
      {100, 50, 2, {14, 46, 144, 114}, {16, 48, 142, 112}},
      {50, 100, 2, {46, 14, 114, 144}, {48, 16, 112, 142}},
      {300, 300, 2, {14, 14, 146, 144}, {16, 16, 144, 142}},
      // 1 x 0 at 96 dpi, but one device row at twice the resolution; the
      // odd space left is split with the extra pixel after the picture.
      {1000, 10, 2, {14, 77, 144, 82}, {16, 79, 142, 80}},
      {7, 3, 2, {14, 51, 144, 109}, {16, 53, 142, 107}},
      // 1.5: the box [8, 72) becomes [12, 108), the fixed side ends on 107
      // (106.5 rounds up), the lines are one pixel thick.
      {100, 50, 1.5, {11, 35, 108, 85}, {12, 36, 107, 84}},
      {300, 300, 1.5, {11, 11, 109, 108}, {12, 12, 108, 107}},
      {640, 480, 1.5, {11, 23, 108, 97}, {12, 24, 107, 96}},
      {480, 640, 1.5, {23, 11, 97, 108}, {24, 12, 96, 107}},
      {7, 3, 1.5, {11, 38, 108, 81}, {12, 39, 107, 80}},
      {1000, 10, 1.5, {11, 59, 108, 61}, {12, 60, 107, 60}},
      {0, 0, 1.5, {59, 11, 61, 108}, {60, 12, 60, 107}},
      {100, 50, 1.25, {9, 29, 90, 71}, {10, 30, 89, 70}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.ratio);
    const TileLayout layout = LayoutTile(c.width, c.height, c.ratio);
    EXPECT_EQ(layout.frame, c.frame);
    EXPECT_EQ(layout.picture, c.picture);
    EXPECT_EQ(TilePictureSize(c.width, c.height, c.ratio),
              (Size{c.picture.Width(), c.picture.Height()}));
  }
  EXPECT_EQ(TileSide(1.25), 100);
  EXPECT_EQ(TileSide(1.5), 120);
  EXPECT_EQ(TileSide(2), 160);
}

TEST(Tile, AtTwiceTheResolutionEveryPixelIsDoubled) {
  for (const test::WorkedTile& c : test::kWorkedTiles) {
    if (c.picture.Height() == 0) continue;  // its picture gets a row of its own
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    TBitmap tile;
    DrawTile(tile, Solid(c.width, c.height), kFace, 2);
    ASSERT_EQ(tile.Width(), 160);
    ASSERT_EQ(tile.Height(), 160);
    const std::vector<Rgb> want =
        test::Doubled(test::ExpectedTile(c.frame, c.picture, kFace, kPicture), 80);
    EXPECT_EQ(test::FirstDifference(test::Pixels(tile), want, 160), "");
  }
}

// At 1.5 a one-pixel line becomes one or two device pixels, by where it
// stands: the ring is two pixels on the top and left, one on the bottom and
// right; the sunken frame's lines are one, and its corners take the colours
// of its top and bottom lines.
TEST(Tile, AtOneAndAHalfLinesAreAsThickAsTheirRoundedSpans) {
  TBitmap tile;
  DrawTile(tile, Solid(100, 50), kFace, 1.5);
  ASSERT_EQ(tile.Width(), 120);
  const Rgb white{255, 255, 255}, gray{128, 128, 128};
  const struct {
    int x, y;
    Rgb c;
  } probes[] = {
      {1, 60, white},     {2, 60, kFace},      {60, 1, white},   {60, 2, kFace},   {119, 60, gray},
      {118, 60, kFace},   {60, 119, gray},     {60, 118, kFace}, {119, 0, white},  {0, 119, gray},
      {11, 35, gray},     {107, 35, gray},     {11, 84, white},  {107, 84, white}, {11, 60, gray},
      {107, 60, white},   {10, 60, kFace},     {108, 60, kFace}, {60, 34, kFace},  {60, 85, kFace},
      {12, 36, kPicture}, {106, 83, kPicture},
  };
  for (const auto& p : probes) EXPECT_EQ(tile.PixelAt(p.x, p.y), p.c) << p.x << "," << p.y;
}

}  // namespace
}  // namespace pp
