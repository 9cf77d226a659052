/*
 * Checks, pixel by pixel, the 80 x 80 tiles that the window puts into ImageList1 for a picked
 * folder. Each test writes its bitmaps first, then calls StartWindow and Pick, and reads the tiles
 * back as QImages. The fixture sets the application's Button colour to kFace before the window
 * starts, so the face expected in a tile is known whatever the desktop theme.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>

#include "app/window_fixture.h"
#include "platform/graphics/canvas.h"

namespace pp {
namespace {

using test::RgbAt;
using test::WindowTest;

// The four colours all differ, so a pixel of one layer cannot pass for another.
constexpr Rgb kWhite{255, 255, 255}, kGray{128, 128, 128};
constexpr Rgb kFace{10, 200, 30}, kPicture{200, 20, 90};

// The tile the design rules give: face everywhere, the raised outline round
// the edge, the sunken frame (l, t, w, h) and the picture rectangle.
std::vector<Rgb> ExpectedTile(int l, int t, int w, int h, const Rect& picture) {
  std::vector<Rgb> tile(80 * 80, kFace);
  auto set = [&](int x, int y, Rgb c) { tile[size_t(y * 80 + x)] = c; };
  for (int x = 0; x <= 79; ++x) set(x, 0, kWhite), set(x, 79, kGray);
  for (int y = 1; y <= 78; ++y) set(0, y, kWhite), set(79, y, kGray);
  // w and h are distances between opposite lines, and both ends are drawn: l = 7, w = 64 covers
  // columns 7 to 71 and leaves 63 columns inside. The top right corner stays gray and the bottom
  // left one white.
  for (int x = l; x <= l + w; ++x) set(x, t, kGray), set(x, t + h, kWhite);
  for (int y = t; y < t + h; ++y) set(l, y, kGray);
  for (int y = t + 1; y <= t + h; ++y) set(l + w, y, kWhite);
  for (int y = picture.top; y < picture.bottom; ++y)
    for (int x = picture.left; x < picture.right; ++x) set(x, y, kPicture);
  return tile;
}

std::vector<Rgb> TilePixels(const QImage& image) {
  std::vector<Rgb> pixels;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) pixels.push_back(RgbAt(image, x, y));
  return pixels;
}

class ThumbnailTileTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    saved_palette_ = QApplication::palette();
    QPalette palette = saved_palette_;
    palette.setColor(QPalette::Button, QColor(kFace.r, kFace.g, kFace.b));
    QApplication::setPalette(palette);
  }
  void TearDown() override {
    WindowTest::TearDown();
    // The palette is shared by the whole application, so a changed one would leak into later
    // tests.
    QApplication::setPalette(saved_palette_);
  }
  QPalette saved_palette_;
};

TEST_F(ThumbnailTileTest, WorkedTilesReproduceToThePixel) {
  struct Case {
    int width, height;
    int l, t, w, h;
    Rect picture;
  } cases[] = {
      {100, 50, 7, 23, 64, 33, {8, 24, 71, 56}},  {50, 100, 23, 7, 33, 64, {24, 8, 56, 71}},
      {640, 480, 7, 15, 64, 49, {8, 16, 71, 64}}, {480, 640, 15, 7, 49, 64, {16, 8, 64, 71}},
      {300, 300, 7, 7, 65, 64, {8, 8, 72, 71}},   {1, 1, 7, 7, 65, 64, {8, 8, 72, 71}},
      {1000, 10, 7, 39, 64, 1, {8, 40, 71, 40}},
  };
  std::string folder = Folder("tiles");
  int n = 0;
  for (const Case& c : cases)
    test::WriteSolidBmp(folder + "/t" + std::to_string(++n) + ".bmp", c.width, c.height, kPicture);
  StartWindow();
  Pick("tiles");
  ASSERT_EQ(form_->ImageList1->Count(), 7);
  // Tile k is held against cases[k], which relies on the names t1 to t7 sorting in the order they
  // were written.
  for (int k = 0; k < 7; ++k) {
    const Case& c = cases[k];
    // EXPECT_TRUE keeps a mismatch from printing two lists of 6400 pixels.
    EXPECT_TRUE(TilePixels(form_->ImageList1->At(k).toImage()) ==
                ExpectedTile(c.l, c.t, c.w, c.h, c.picture))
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
  QImage tile = form_->ImageList1->At(0).toImage();
  // The 63 columns take 63 * 3 / 7 = 27 rows, from 8 + 18 = 26 up to but not including 53.
  Rect picture{8, 26, 71, 53};
  for (int y = picture.top; y < picture.bottom; ++y)
    for (int x = picture.left; x < picture.right; ++x)
      ASSERT_EQ(RgbAt(tile, x, y),
                colour(StretchSource(x - 8, 63, 7), StretchSource(y - 26, 27, 3)))
          << x << "," << y;
  EXPECT_EQ(RgbAt(tile, 7, 25), kGray);
  EXPECT_EQ(RgbAt(tile, 71, 53), kWhite);
}

TEST_F(ThumbnailTileTest, ButtonFaceIsLookedUpForEveryPass) {
  std::string folder = Folder("pics");
  test::WriteSolidBmp(folder + "/a.bmp", 10, 10, kPicture);
  Folder("other");
  StartWindow();
  Pick("pics");
  EXPECT_EQ(RgbAt(form_->ImageList1->At(0).toImage(), 3, 3), kFace);
  QPalette palette = QApplication::palette();
  palette.setColor(QPalette::Button, QColor(1, 2, 3));
  QApplication::setPalette(palette);
  // Leaving the folder and coming back has its tile made again under the new palette.
  Pick("other");
  Pick("pics");
  EXPECT_EQ(RgbAt(form_->ImageList1->At(0).toImage(), 3, 3), (Rgb{1, 2, 3}));
}

TEST_F(ThumbnailTileTest, EmptyBitmapFileGivesAFramedTileWithoutPicture) {
  std::string folder = Folder("pics");
  test::WriteBytes(folder + "/empty.bmp", {});
  StartWindow();
  Pick("pics");
  EXPECT_TRUE(box_.shown.empty());
  ASSERT_EQ(form_->ImageList1->Count(), 1);
  QImage tile = form_->ImageList1->At(0).toImage();
  EXPECT_EQ(RgbAt(tile, 0, 0), kWhite);
  EXPECT_EQ(RgbAt(tile, 79, 79), kGray);
  // This point lies within the box from 8 to 71 that pictures are fitted into, so the face here
  // shows that no picture covers it.
  EXPECT_EQ(RgbAt(tile, 20, 40), kFace);
}

}  // namespace
}  // namespace pp
