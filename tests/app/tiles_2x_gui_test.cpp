// The window on a screen of twice the resolution (this program's main sets
// the scale factor before the application exists): tiles and preview are
// drawn in device pixels, never enlarged by the platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <iterator>

#include "app/window_fixture.h"
#include "catalogue/picture_decoders.h"
#include "corpus/picture_corpus.h"
#include "platform/graphics/canvas.h"
#include "support/preview_placements.h"
#include "support/worked_tiles.h"

namespace pp {
namespace {

using test::RgbAt;

constexpr Rgb kWhite{255, 255, 255}, kGray{128, 128, 128};
constexpr Rgb kFace{10, 200, 30}, kPicture{200, 20, 90};

Rgb Pattern(int x, int y) { return {uint8_t(x * 37), uint8_t(y * 53), uint8_t((x + y) * 11)}; }

TBitmap WholeDecode(const std::string& path) {
  TBitmap picture;
  PictureTarget whole(picture);
  TPictureDecoders().Decode(path, whole);
  return picture;
}

// "" when every pixel of image inside r is the picture stretched into r.
std::string StretchDifference(const QImage& image, const Rect& r, const TBitmap& picture) {
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      const Rgb want = picture.PixelAt(StretchSource(x - r.left, r.Width(), picture.Width()),
                                       StretchSource(y - r.top, r.Height(), picture.Height()));
      if (!(RgbAt(image, x, y) == want))
        return "differs at " + std::to_string(x) + "," + std::to_string(y);
    }
  return "";
}

class DoubleResolutionTest : public test::ButtonFaceTest {
 protected:
  DoubleResolutionTest() : ButtonFaceTest(kFace) {}
  void SetUp() override {
    ASSERT_EQ(qApp->devicePixelRatio(), 2.0) << "this program must run at a scale factor of 2";
    ButtonFaceTest::SetUp();
  }
};

TEST_F(DoubleResolutionTest, TilesAreDrawnInDevicePixelsWithTheFrameLinesDoubled) {
  std::string folder = Folder("tiles");
  int n = 0;
  for (const test::WorkedTile& c : test::kWorkedTiles)
    test::WriteSolidBmp(folder + "/t" + std::to_string(++n) + ".bmp", c.width, c.height, kPicture);
  StartWindow();
  ASSERT_EQ(form_->devicePixelRatioF(), 2.0);
  Pick("tiles");
  ASSERT_EQ(form_->ImageList1->Count(), int(std::size(test::kWorkedTiles)));
  for (int k = 0; k < form_->ImageList1->Count(); ++k) {
    const test::WorkedTile& c = test::kWorkedTiles[k];
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    const QPixmap tile = form_->ListView1->Tile(k);
    EXPECT_EQ(tile.size(), QSize(160, 160));
    EXPECT_EQ(tile.devicePixelRatio(), 2.0);
    EXPECT_EQ(tile.deviceIndependentSize(), QSizeF(80, 80));
    if (c.picture.Height() == 0) continue;  // at twice the resolution it has a row
    EXPECT_EQ(test::FirstDifference(
                  test::Pixels(PaintedTile(form_->ListView1, k)),
                  test::Doubled(test::ExpectedTile(c.frame, c.picture, kFace, kPicture), 80), 160),
              "");
  }
}

// A photo's tile against its whole decode stretched into the picture
// rectangle of the finer layout: every device pixel its own sample.
TEST_F(DoubleResolutionTest, APhotosTilePixelsAreTheStretchOfItsWholeDecode) {
  const std::string path = Folder("photo") + "/photo.jpg";
  corpus::WriteFile(path, corpus::PhotoJpeg({.width = 1001, .height = 667, .seed = 4}));
  // and a 7 x 3 pattern, whose scaled side (54) leaves an odd space: the
  // picture and its frame sit at the finer resolution's own places
  test::WriteBmp(Folder("photo") + "/pattern.bmp", 7, 3, Pattern);
  StartWindow();
  Pick("photo");
  ASSERT_EQ(form_->ImageList1->Count(), 2);
  const QImage pattern = PaintedTile(form_->ListView1, 0);
  const QImage photo = PaintedTile(form_->ListView1, 1);
  ASSERT_EQ(photo.size(), QSize(160, 160));
  EXPECT_EQ(StretchDifference(photo, LayoutTile(1001, 667, 2).picture, WholeDecode(path)), "");
  EXPECT_EQ(StretchDifference(pattern, {16, 53, 142, 107}, WholeDecode(ImageFiles->Path(0))), "");
  const struct {
    int x, y;
    Rgb c;
  } frame[] = {{14, 60, kGray},   {15, 60, kGray},   {13, 60, kFace},   {142, 60, kWhite},
               {143, 60, kWhite}, {144, 60, kFace},  {60, 51, kGray},   {60, 52, kGray},
               {60, 50, kFace},   {60, 107, kWhite}, {60, 108, kWhite}, {60, 109, kFace}};
  for (const auto& p : frame) EXPECT_EQ(RgbAt(pattern, p.x, p.y), p.c) << p.x << "," << p.y;
}

// What the list shows is the tile's own device pixels, not a copy scaled
// down and up again on the way.
TEST_F(DoubleResolutionTest, TheListPaintsTheTileAsItIs) {
  test::WriteBmp(Folder("pics") + "/p.bmp", 7, 3, Pattern);
  StartWindow();
  Pick("pics");
  ASSERT_EQ(form_->ListView1->count(), 1);
  ASSERT_EQ(form_->ListView1->viewport()->grab().devicePixelRatio(), 2.0);
  EXPECT_EQ(test::Pixels(PaintedTile(form_->ListView1, 0)),
            test::Pixels(form_->ListView1->Tile(0).toImage()));
}

// The preview keeps its logical placement and is stretched to twice its
// size in device pixels, a picture that fits included.
TEST_F(DoubleResolutionTest, ThePreviewIsStretchedToItsDevicePixels) {
  const QSize sizes[] = {{120, 90}, {800, 600}, {600, 800}};
  std::string folder = Folder("pics");
  for (size_t i = 0; i < std::size(sizes); ++i)
    test::WriteBmp(folder + "/p" + std::to_string(i + 1) + ".bmp", sizes[i].width(),
                   sizes[i].height(), Pattern);
  StartWindow();
  Pick("pics");
  ASSERT_EQ(form_->Panel1->size(), QSize(test::kPanelWidth, test::kPanelHeight));
  ListClicked = true;
  for (size_t i = 0; i < std::size(sizes); ++i) {
    SCOPED_TRACE(testing::Message() << sizes[i].width() << "x" << sizes[i].height());
    const PreviewPlacement placed =
        PlacePreview(sizes[i].width(), sizes[i].height(), test::kPanelWidth, test::kPanelHeight);
    form_->ListView1->clearSelection();
    form_->ListView1->item(int(i))->setSelected(true);
    ASSERT_EQ(form_->Image1->geometry(),
              QRect(placed.left, placed.top, placed.width, placed.height));
    const QImage shown = form_->Image1->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(2 * placed.width, 2 * placed.height));
    EXPECT_EQ(StretchDifference(shown, {0, 0, shown.width(), shown.height()},
                                WholeDecode(ImageFiles->Path(int(i)))),
              "");
  }
}

}  // namespace
}  // namespace pp
