/*
 * Checks the bitmap's storage from outside: size limits, pixel packing, palette lookup, copying,
 * and rows left unwritten. Most tests size a bitmap first, since SetSize also drops the earlier
 * palette, transparent mark and pixels, then write through setters and read back both as pixels
 * and as raw row bytes. The last two tests mark rows as unwritten after sizing and follow how
 * single writes turn them into stored rows.
 */
#include "platform/graphics/bitmap.h"

#include <gtest/gtest.h>

#include <utility>

#include "platform/error.h"
#include "support/messages.h"

namespace pp {
namespace {

TEST(Bitmap, RefusesPicturesBeyondTheCapBeforeAllocating) {
  TBitmap b;
  b.SetSize(3, 2, 24);
  EXPECT_THROW(b.SetSize(65535, 65535, 24), Error);
  EXPECT_THROW(b.SetSize(-1, 5, 8), Error);
  EXPECT_THROW(b.SetSize((1 << 28) + 1, 0, 24), Error);  // no rows, but each one too wide
  // The area is zero here and in the next call, so only the longer side decides: 2^23 exceeds the
  // limit of 2^22, while a side equal to the limit passes.
  EXPECT_THROW(CheckPictureSize(0, int64_t{1} << 23, int64_t{1} << 22), Error);
  EXPECT_NO_THROW(CheckPictureSize(int64_t{1} << 22, 0, int64_t{1} << 22));
  // 65536 x 8192 is 2^29 pixels, twice the cap of 2^28, and the message must name both sides.
  EXPECT_EQ(test::MessageOf([&] { b.SetSize(1 << 16, 1 << 13, 8); }), test::TooLarge(65536, 8192));
  // A refused size leaves the old picture alone.
  EXPECT_EQ(b.Width(), 3);
  EXPECT_EQ(b.Height(), 2);
  b.SetSize(1 << 14, 1 << 14, 1);  // exactly the cap
  // 16384 pixels at one bit each take 2048 bytes, which is 2^11.
  EXPECT_EQ(b.Stride(), size_t(1) << 11);
}

TEST(Bitmap, SetSizeLeavesNothingOfTheEarlierPicture) {
  TBitmap b;
  b.SetSize(2, 2, 8);
  b.Palette() = {{1, 2, 3}, {4, 5, 6}};
  b.SetIndex(1, 1, 1);
  b.SetTransparent({4, 5, 6});
  // The size and depth stay the same, so the reset may not depend on either changing.
  b.SetSize(2, 2, 8);
  EXPECT_TRUE(b.Palette().empty());
  EXPECT_FALSE(b.Transparent());
  EXPECT_EQ(b.IndexAt(1, 1), 0);
}

TEST(Bitmap, PacksLowDepthPixelsMostSignificantFirst) {
  struct Case {
    int bpp, width, x, index;
    size_t byte;
    uint8_t value;
  };
  // At 1 bpp, x=9 is the second pixel of byte 1, so its bit is 0x80 >> 1 = 0x40. At 4 bpp an even
  // x takes the high half of the byte and an odd x the low half.
  const Case cases[] = {
      {1, 10, 0, 1, 0, 0x80},  {1, 10, 9, 1, 1, 0x40},  {4, 3, 0, 0xA, 0, 0xA0},
      {4, 3, 1, 0x5, 0, 0x05}, {4, 3, 2, 0xF, 1, 0xF0}, {8, 2, 1, 200, 1, 200},
  };
  for (const Case& c : cases) {
    TBitmap b;
    b.SetSize(c.width, 1, c.bpp);
    b.SetIndex(c.x, 0, c.index);
    EXPECT_EQ(b.ScanLine(0)[c.byte], c.value) << c.bpp << " bpp x=" << c.x;
    EXPECT_EQ(b.IndexAt(c.x, 0), c.index);
  }
}

TEST(Bitmap, ReadsColoursThroughThePalette) {
  TBitmap b;
  b.SetSize(3, 1, 4);
  b.Palette() = {{0, 0, 0}, {10, 20, 30}};
  b.SetIndex(0, 0, 1);
  b.SetIndex(1, 0, 7);  // beyond the palette
  EXPECT_EQ(b.PixelAt(0, 0), (Rgb{10, 20, 30}));
  EXPECT_EQ(b.PixelAt(1, 0), (Rgb{0, 0, 0}));
  uint8_t row[9];
  b.RowToRgb(0, row);
  // The third pixel was never set, so it still has index 0 and reads as the first palette entry.
  EXPECT_EQ(std::vector<uint8_t>(row, row + 9),
            (std::vector<uint8_t>{10, 20, 30, 0, 0, 0, 0, 0, 0}));
  TBitmap c;
  c.SetSize(2, 1, 24);
  c.SetPixel24(1, 0, {7, 8, 9});
  // Pixel 1 starts at byte 3, and red is stored first.
  EXPECT_EQ(c.ScanLine(0)[3], 7);
  EXPECT_EQ(c.PixelAt(1, 0), (Rgb{7, 8, 9}));
  c.RowToRgb(0, row);
  EXPECT_EQ(std::vector<uint8_t>(row, row + 6), (std::vector<uint8_t>{0, 0, 0, 7, 8, 9}));
}

TEST(Bitmap, AssignTakesOverEverything) {
  TBitmap a, b;
  a.SetSize(1, 1, 1);
  a.Palette() = {{1, 1, 1}, {2, 2, 2}};
  a.SetTransparent({2, 2, 2});
  b.SetSize(5, 5, 24);
  b.Assign(a);
  EXPECT_EQ(b.Width(), 1);
  EXPECT_EQ(b.Bpp(), 1);
  EXPECT_EQ(b.Palette().size(), 2u);
  EXPECT_TRUE(b.Transparent());
  TBitmap empty;
  b.Assign(empty);
  EXPECT_TRUE(b.Empty());
  EXPECT_FALSE(b.Transparent());
}

// Rows left unwritten read as the fill; writing a row gives it the fill
// first, and once every row is written the storage is one block again.
TEST(Bitmap, RowsLeftUnwrittenReadAsTheFill) {
  TBitmap b;
  b.SetSize(3, 3, 24);
  b.SetPixel24(0, 0, {1, 2, 3});
  // Also discards the pixel just written: row 0 must read as white below.
  b.LeaveRowsUnwritten(0xFF);
  EXPECT_FALSE(b.RowsContiguous());
  const TBitmap& view = b;
  for (int y = 0; y < 3; ++y) EXPECT_EQ(view.PixelAt(0, y), (Rgb{255, 255, 255})) << y;
  b.SetPixel24(1, 1, {4, 5, 6});
  EXPECT_EQ(view.PixelAt(0, 1), (Rgb{255, 255, 255}));
  EXPECT_EQ(view.PixelAt(1, 1), (Rgb{4, 5, 6}));
  uint8_t rgb[9];
  b.RowToRgb(2, rgb);
  EXPECT_EQ(rgb[8], 255);
  // Asking a non-const bitmap for a row counts as writing it. Row 1 was stored by SetPixel24, so
  // rows 0 and 2 complete the picture.
  b.ScanLine(0);
  b.ScanLine(2);
  EXPECT_TRUE(b.RowsContiguous());
  EXPECT_EQ(b.ScanLine(2) - b.ScanLine(0), 2 * std::ptrdiff_t(b.Stride()));
  EXPECT_EQ(view.PixelAt(2, 2), (Rgb{255, 255, 255}));

  TBitmap indexed;
  indexed.SetSize(9, 2, 1);
  indexed.LeaveRowsUnwritten(0);
  indexed.Palette() = {{7, 7, 7}, {8, 8, 8}};
  EXPECT_EQ(indexed.IndexAt(8, 1), 0);
  indexed.Reshape(9, 2, 1);  // a new picture forgets what was left unwritten
  EXPECT_TRUE(indexed.RowsContiguous());
}

// Rows wider than a few pixels read as their fill the same way, whatever
// becomes of the bitmap: copied, moved, or a row written.
TEST(Bitmap, WideRowsLeftUnwrittenReadAsTheFill) {
  const int wide = 1 << 20;
  for (uint8_t fill : {uint8_t(0), uint8_t(0xFF)}) {
    SCOPED_TRACE(int(fill));
    const Rgb c{fill, fill, fill};
    TBitmap b;
    b.Reshape(wide, 3, 24);
    b.LeaveRowsUnwritten(fill);
    // Copied while no row is written, so the later write to row 1 of b must not show here.
    TBitmap copy = b;
    b.SetPixel24(1, 1, {1, 2, 3});
    const TBitmap moved = std::move(b);
    EXPECT_EQ(moved.PixelAt(wide - 1, 0), c);
    EXPECT_EQ(moved.PixelAt(0, 1), c);
    EXPECT_EQ(moved.PixelAt(1, 1), (Rgb{1, 2, 3}));
    EXPECT_EQ(moved.PixelAt(wide - 1, 1), c);
    EXPECT_EQ(copy.PixelAt(1, 1), c);
    copy.SetPixel24(wide - 1, 2, {4, 5, 6});
    EXPECT_EQ(copy.PixelAt(wide - 2, 2), c);
    EXPECT_EQ(copy.PixelAt(wide - 1, 2), (Rgb{4, 5, 6}));
    // Read through const so that row 0, never written in the copy, is not turned into a stored row
    // by the check itself.
    EXPECT_EQ(std::as_const(copy).ScanLine(0)[size_t(wide) * 3 - 1], fill);
  }
}

}  // namespace
}  // namespace pp
