// Rows a decoder's data leaves blank: the target gives them the blank value,
// so a whole picture and its sample agree without the decoder knowing which
// it fills.
#include "platform/graphics/picture_target.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <set>
#include <string>

#include "platform/graphics/canvas.h"

namespace pp {
namespace {

constexpr int kSide = 8;
const std::set<int> kSkipped = {0, 2, 5, 7};

// Begins an 8 x 8 picture and delivers every row but the skipped ones, each
// filled with its own row number plus one, then finishes.
void DeliverAllButSkipped(PictureTarget& target, int bpp, std::optional<uint8_t> blank) {
  target.Begin(kSide, kSide, bpp, kMaxPixels, blank);
  for (int y = target.NextRow(0); y < kSide; y = target.NextRow(y + 1)) {
    if (kSkipped.count(y)) continue;
    std::memset(target.Row(y), y + 1, bpp == 24 ? kSide * 3 : kSide);
    target.EndRow(y);
  }
  target.Finish();
}

// The first byte of the pixel, whatever the format.
int ByteAt(const TBitmap& bitmap, int x, int y) {
  return bitmap.Bpp() == 24 ? bitmap.PixelAt(x, y).r : bitmap.IndexAt(x, y);
}

TEST(PictureTarget, RowsNotDeliveredReadAsTheBlankValueWholeOrSampled) {
  for (int bpp : {8, 24}) {
    for (uint8_t blank : {uint8_t(0), uint8_t(0xFF)}) {
      SCOPED_TRACE(std::to_string(bpp) + " bits, blank " + std::to_string(blank));
      // A bitmap that held another picture of the same size: its bytes must
      // not show through.
      TBitmap whole;
      whole.SetSize(kSide, kSide, bpp);
      std::memset(whole.Pixels().data(), 0x55, whole.Pixels().size());
      PictureTarget whole_target(whole);
      DeliverAllButSkipped(whole_target, bpp, blank);
      EXPECT_FALSE(whole.RowsContiguous());  // blank rows take no memory
      for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
          ASSERT_EQ(ByteAt(whole, x, y), kSkipped.count(y) ? blank : y + 1) << x << "," << y;

      TBitmap sampled;
      PictureTarget sampled_target(sampled, [](int, int) { return Size{3, 5}; });
      DeliverAllButSkipped(sampled_target, bpp, blank);
      ASSERT_EQ(sampled.Width(), 3);
      ASSERT_EQ(sampled.Height(), 5);
      for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 3; ++x)
          EXPECT_EQ(ByteAt(sampled, x, y),
                    ByteAt(whole, StretchSource(x, 3, kSide), StretchSource(y, 5, kSide)))
              << x << "," << y;
    }
  }
}

// A decoder that delivers every row asks for no blank value: the whole
// picture is written in place, row after row.
TEST(PictureTarget, WithoutABlankValueEveryRowIsInTheStorage) {
  TBitmap whole;
  PictureTarget target(whole);
  target.Begin(kSide, kSide, 24);
  for (int y = 0; y < kSide; ++y) {
    std::memset(target.Row(y), y + 1, kSide * 3);
    target.EndRow(y);
  }
  target.Finish();
  EXPECT_TRUE(whole.RowsContiguous());
  EXPECT_EQ(whole.PixelAt(0, kSide - 1).g, kSide);
}

}  // namespace
}  // namespace pp
