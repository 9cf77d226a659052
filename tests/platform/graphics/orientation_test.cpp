// Turning a picture upright: each orientation against the same 3x2 picture
// turned by hand, in every pixel format, through both the whole-bitmap turn
// and the stepwise walk a row-by-row pass uses.
#include "platform/graphics/orientation.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/graphics/picture_target.h"

namespace pp {
namespace {

// The stored picture, one letter a pixel:  a b c
//                                          d e f
constexpr int kStoredWidth = 3, kStoredHeight = 2;
constexpr const char* kStored = "abcdef";

struct Case {
  int orientation;
  int width, height;
  const char* rows;  // the upright picture, row after row
};

const Case kCases[] = {
    {1, 3, 2,
     "abc"
     "def"},
    {2, 3, 2,
     "cba"
     "fed"},
    {3, 3, 2,
     "fed"
     "cba"},
    {4, 3, 2,
     "def"
     "abc"},
    {5, 2, 3,
     "ad"
     "be"
     "cf"},
    {6, 2, 3,
     "da"
     "eb"
     "fc"},
    {7, 2, 3,
     "fc"
     "eb"
     "da"},
    {8, 2, 3,
     "cf"
     "be"
     "ad"},
    // Values that are no orientation leave the picture as stored.
    {0, 3, 2, "abcdef"},
    {9, 3, 2, "abcdef"},
    {-1, 3, 2, "abcdef"},
};

// A letter's index in each pixel format. One bit cannot tell six pixels
// apart, so there a, d and e are set: that shape has no symmetry, so every
// orientation still gives a different picture.
int IndexOf(char letter, int bpp) {
  if (bpp == 1) return letter == 'a' || letter == 'd' || letter == 'e';
  return letter - 'a';
}

Rgb ColourOf(int index) { return {uint8_t(index * 40), uint8_t(255 - index * 40), 7}; }

Rgb ColourOf(char letter, int bpp) { return ColourOf(IndexOf(letter, bpp)); }

// The stored picture; the indexed formats get a palette of distinct colours.
TBitmap StoredPicture(int bpp) {
  TBitmap b;
  b.SetSize(kStoredWidth, kStoredHeight, bpp);
  if (bpp != 24)
    for (int i = 0; i < kStoredWidth * kStoredHeight; ++i) b.Palette().push_back(ColourOf(i));
  for (int i = 0; i < kStoredWidth * kStoredHeight; ++i) {
    const int x = i % kStoredWidth, y = i / kStoredWidth;
    if (bpp == 24)
      b.SetPixel24(x, y, ColourOf(kStored[i], bpp));
    else
      b.SetIndex(x, y, IndexOf(kStored[i], bpp));
  }
  return b;
}

TEST(Orientation, TurnsTheWholePictureInEveryPixelFormat) {
  for (int bpp : {24, 8, 4, 1}) {
    const TBitmap stored = StoredPicture(bpp);
    for (const Case& c : kCases) {
      SCOPED_TRACE("orientation " + std::to_string(c.orientation) + ", " + std::to_string(bpp) +
                   " bpp");
      const TBitmap up = Upright(stored, c.orientation);
      ASSERT_EQ(up.Width(), c.width);
      ASSERT_EQ(up.Height(), c.height);
      EXPECT_EQ(up.Bpp(), bpp);
      EXPECT_EQ(SwapsSides(c.orientation), c.width != kStoredWidth);
      for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
          EXPECT_EQ(up.PixelAt(x, y), ColourOf(c.rows[y * c.width + x], bpp))
              << "at " << x << "," << y;
    }
  }
}

// A pass that writes the upright picture row by row walks the stored one from
// the first pixel of a row with the one-pixel step.
TEST(Orientation, StepsWalkTheStoredPictureInUprightOrder) {
  const TBitmap stored = StoredPicture(8);
  for (const Case& c : kCases) {
    SCOPED_TRACE("orientation " + std::to_string(c.orientation));
    const OrientationMap map(c.orientation, kStoredWidth, kStoredHeight);
    ASSERT_EQ(map.UprightWidth(), c.width);
    ASSERT_EQ(map.UprightHeight(), c.height);
    int row_x = map.StoredX(0, 0), row_y = map.StoredY(0, 0);
    for (int y = 0; y < c.height; ++y, row_x += map.DownX(), row_y += map.DownY()) {
      int sx = row_x, sy = row_y;
      for (int x = 0; x < c.width; ++x, sx += map.RightX(), sy += map.RightY()) {
        EXPECT_EQ(sx, map.StoredX(x, y));
        EXPECT_EQ(sy, map.StoredY(x, y));
        ASSERT_TRUE(sx >= 0 && sx < kStoredWidth && sy >= 0 && sy < kStoredHeight);
        EXPECT_EQ(stored.IndexAt(sx, sy), IndexOf(c.rows[y * c.width + x], 8));
      }
    }
  }
}

TEST(Orientation, KeepsPaletteAndTransparentMark) {
  TBitmap stored = StoredPicture(4);
  stored.SetTransparent(ColourOf('f', 4));
  const TBitmap up = Upright(stored, kTurnClockwise);
  EXPECT_EQ(up.Palette(), stored.Palette());
  EXPECT_TRUE(up.Transparent());
  EXPECT_EQ(up.TransparentColor(), ColourOf('f', 4));

  const TBitmap empty = Upright(TBitmap(), kTurnCounterClockwise);
  EXPECT_TRUE(empty.Empty());
}

}  // namespace
}  // namespace pp
