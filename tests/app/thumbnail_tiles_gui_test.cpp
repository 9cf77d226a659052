/*
 * Checks the colours of painted thumbnail tiles pixel by pixel. Each test writes bitmaps into a
 * folder, opens the window, picks the folder so that a pass fills the image list, then reads tiles
 * back as the list view paints them. The fixture sets a known button face colour, so background,
 * frame and picture can be told apart.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <iterator>

#include "app/window_fixture.h"
#include "platform/graphics/canvas.h"
#include "support/worked_tiles.h"

namespace pp {
namespace {

using test::RgbAt;

constexpr Rgb kWhite{255, 255, 255}, kGray{128, 128, 128};
constexpr Rgb kFace{10, 200, 30}, kPicture{200, 20, 90};

class ThumbnailTileTest : public test::ButtonFaceTest {
 protected:
  ThumbnailTileTest() : ButtonFaceTest(kFace) {}
};

TEST_F(ThumbnailTileTest, WorkedTilesReproduceToThePixel) {
  std::string folder = Folder("tiles");
  int n = 0;
  // Numbered names keep the table's order in the list, which sorts t9 before t10, so tile k
  // belongs to entry k.
  for (const test::WorkedTile& c : test::kWorkedTiles)
    test::WriteSolidBmp(folder + "/t" + std::to_string(++n) + ".bmp", c.width, c.height, kPicture);
  StartWindow();
  Pick("tiles");
  // Must stop the test on a mismatch: the loop runs to the list's count and indexes the table with
  // it.
  ASSERT_EQ(form_->ImageList1->Count(), int(std::size(test::kWorkedTiles)));
  for (int k = 0; k < form_->ImageList1->Count(); ++k) {
    const test::WorkedTile& c = test::kWorkedTiles[k];
    EXPECT_EQ(test::FirstDifference(test::Pixels(PaintedTile(form_->ListView1, k)),
                                    test::ExpectedTile(c.frame, c.picture, kFace, kPicture)),
              "")
        << c.width << "x" << c.height;
  }
}

TEST_F(ThumbnailTileTest, PatternedPictureIsSampledByDroppingAndRepeatingPixels) {
  std::string folder = Folder("pattern");
  auto colour = [](int x, int y) { return Rgb{uint8_t(x * 30), uint8_t(y * 50), 7}; };
  test::WriteBmp(folder + "/p.bmp", 7, 3, colour);  // landscape: s = 27, off = 18
  StartWindow();
  Pick("pattern");
  ASSERT_EQ(form_->ImageList1->Count(), 1);
  QImage tile = PaintedTile(form_->ListView1, 0);
  // Right and bottom are exclusive: 71 - 8 = 63 and 53 - 26 = 27, nine times the 7 x 3 source both
  // ways.
  Rect picture{8, 26, 71, 53};
  for (int y = picture.top; y < picture.bottom; ++y)
    for (int x = picture.left; x < picture.right; ++x)
      ASSERT_EQ(RgbAt(tile, x, y),
                colour(StretchSource(x - 8, 63, 7), StretchSource(y - 26, 27, 3)))
          << x << "," << y;
  // The frame lies just outside the picture, gray at the upper left and white at the lower right,
  // the reverse of the tile's outer edge.
  EXPECT_EQ(RgbAt(tile, 7, 25), kGray);
  EXPECT_EQ(RgbAt(tile, 71, 53), kWhite);
}

TEST_F(ThumbnailTileTest, ButtonFaceIsLookedUpForEveryPass) {
  std::string folder = Folder("pics");
  test::WriteSolidBmp(folder + "/a.bmp", 10, 10, kPicture);
  Folder("other");
  StartWindow();
  Pick("pics");
  EXPECT_EQ(RgbAt(PaintedTile(form_->ListView1, 0), 3, 3), kFace);
  QPalette palette = QApplication::palette();
  palette.setColor(QPalette::Button, QColor(1, 2, 3));
  QApplication::setPalette(palette);
  // Leaving the folder makes the next pick a fresh pass, which has to use the new palette.
  Pick("other");
  Pick("pics");
  EXPECT_EQ(RgbAt(PaintedTile(form_->ListView1, 0), 3, 3), (Rgb{1, 2, 3}));
}

TEST_F(ThumbnailTileTest, EmptyBitmapFileGivesAFramedTileWithoutPicture) {
  std::string folder = Folder("pics");
  test::WriteBytes(folder + "/empty.bmp", {});
  StartWindow();
  Pick("pics");
  EXPECT_TRUE(box_.shown.empty());
  ASSERT_EQ(form_->ImageList1->Count(), 1);
  QImage tile = PaintedTile(form_->ListView1, 0);
  EXPECT_EQ(RgbAt(tile, 0, 0), kWhite);
  EXPECT_EQ(RgbAt(tile, 79, 79), kGray);
  // A point well inside the tile still shows the face colour, so nothing was drawn for the
  // zero-byte file.
  EXPECT_EQ(RgbAt(tile, 20, 40), kFace);
}

}  // namespace
}  // namespace pp
