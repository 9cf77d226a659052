// What the preview paints, grabbed from the window, against the picture
// decoded whole and stretched into the control's device pixels. This file
// runs on a screen of 96 dpi and again, as preview_pixels_2x, on one of
// twice the resolution; the preview decodes only what it paints, and the
// two must not differ by a pixel.
#include <gtest/gtest.h>

#include <QApplication>

#include "app/window_fixture.h"
#include "catalogue/picture_decoders.h"
#include "corpus/picture_corpus.h"
#include "platform/graphics/canvas.h"
#include "support/preview_placements.h"

namespace pp {
namespace {

using test::RgbAt;

TBitmap WholeDecode(const std::string& path) {
  TBitmap picture;
  PictureTarget whole(picture);
  TPictureDecoders().Decode(path, whole);
  return picture;
}

// "" when the image is the picture stretched over all of it, to the pixel.
std::string StretchDifference(const QImage& image, const TBitmap& picture) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const Rgb want = picture.PixelAt(StretchSource(x, image.width(), picture.Width()),
                                       StretchSource(y, image.height(), picture.Height()));
      if (!(RgbAt(image, x, y) == want))
        return "differs at " + std::to_string(x) + "," + std::to_string(y);
    }
  return "";
}

class PreviewPixelsTest : public test::WindowTest {};

// Every kind, every way through its decoder that samples differently, and
// the shapes that place differently.
TEST_F(PreviewPixelsTest, EveryPictureIsPaintedAsItsWholeDecodeStretched) {
  using namespace corpus;
  const std::pair<const char*, Bytes> files[] = {
      {"a-photo.jpg", PhotoJpeg({.width = 1600, .height = 1200})},
      {"b-portrait.jpg", PhotoJpeg({.width = 1200, .height = 900, .orientation = 6})},
      {"c-turned.jpg", PhotoJpeg({.width = 700, .height = 1000, .orientation = 3, .seed = 2})},
      {"d-mirrored.jpg", PhotoJpeg({.width = 1000, .height = 700, .orientation = 7, .seed = 3})},
      {"e-progressive.jpg", PhotoJpeg({.width = 900, .height = 1200, .progressive = true})},
      {"f-gray.jpg", PhotoJpeg({.width = 800, .height = 800, .gray = true})},
      {"g-column.jpg", PhotoJpeg({.width = 1, .height = 3000})},
      {"h-adam7.png", PhotoPng({.width = 1001, .height = 733, .interlaced = true})},
      {"i-palette.png",
       PhotoPng({.width = 333, .height = 970, .interlaced = true, .palette = true})},
      {"j-fits.png", PhotoPng({.width = 120, .height = 90})},
      {"k-inset.gif", PhotoGif({.width = 640, .height = 480, .inset_frame = true})},
      {"l-photo.bmp", PhotoBmp(1920, 1080, 3)},
      {"m-panel.bmp", PhotoBmp(test::kPanelWidth, test::kPanelHeight, 4)},
      {"n-wider.bmp", PhotoBmp(test::kPanelWidth + 1, test::kPanelHeight, 5)},
  };
  const std::string folder = Folder("pics");
  for (const auto& [name, bytes] : files) WriteFile(folder + "/" + name, bytes);
  StartWindow();
  Pick("pics");
  ASSERT_EQ(form_->ListView1->count(), int(std::size(files)));
  ASSERT_EQ(form_->Panel1->size(), QSize(test::kPanelWidth, test::kPanelHeight));
  const qreal ratio = form_->Image1->devicePixelRatioF();
  ListClicked = true;
  for (int i = 0; i < form_->ListView1->count(); ++i) {
    const std::string path = ImageFiles->Path(i);
    SCOPED_TRACE(path);
    const TBitmap whole = WholeDecode(path);
    const PreviewPlacement placed =
        PlacePreview(whole.Width(), whole.Height(), test::kPanelWidth, test::kPanelHeight);
    form_->ListView1->clearSelection();
    form_->ListView1->item(i)->setSelected(true);
    ASSERT_TRUE(form_->Image1->isVisible());
    ASSERT_EQ(form_->Image1->geometry(),
              QRect(placed.left, placed.top, placed.width, placed.height));
    const QSize device = (QSizeF(placed.width, placed.height) * ratio).toSize();
    const QSize held(form_->Image1->Picture().Width(), form_->Image1->Picture().Height());
    if (device.isEmpty()) {
      EXPECT_EQ(held, QSize(0, 0)) << "a side rounds to nothing: nothing is painted";
      continue;
    }
    if (!placed.fits) {
      EXPECT_EQ(held, device) << "holds more than it paints";
    }
    const QImage shown = form_->Image1->grab().toImage();
    ASSERT_EQ(shown.size(), device);
    EXPECT_EQ(StretchDifference(shown, whole), "");
  }
  EXPECT_TRUE(box_.shown.empty());
}

}  // namespace
}  // namespace pp
