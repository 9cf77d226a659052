#include <gtest/gtest.h>

#include <QImage>

#include "platform/graphics/canvas.h"
#include "platform/widgets/image_control.h"
#include "support/qimage_pixels.h"

namespace pp {
namespace {

using test::RgbAt;

// 5 x 3, every pixel its own colour; the first one is marked transparent.
TBitmap Pattern() {
  TBitmap bitmap;
  bitmap.SetSize(5, 3, 24);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) bitmap.SetPixel24(x, y, {uint8_t(40 * x), uint8_t(70 * y), 9});
  bitmap.SetTransparent(bitmap.PixelAt(0, 0));
  return bitmap;
}

TEST(ImageControl, StretchSamplesLikeEveryOtherStretchAndDrawsOpaque) {
  TImage image;
  TBitmap picture = Pattern();
  image.SetPicture(picture);
  image.SetStretch(true);
  image.resize(13, 7);
  QImage shown = image.grab().toImage();
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 13; ++x)
      ASSERT_EQ(RgbAt(shown, x, y),
                picture.PixelAt(StretchSource(x, 13, 5), StretchSource(y, 7, 3)))
          << x << "," << y;
}

TEST(ImageControl, AutoSizeTakesThePictureSizeAndKeepsItsOwnCopy) {
  TImage image;
  image.resize(50, 50);
  image.SetAutoSize(true);
  TBitmap picture = Pattern();
  image.SetPicture(picture);
  EXPECT_EQ(image.size(), QSize(5, 3));
  picture.SetSize(2, 2, 24);
  EXPECT_EQ(image.Picture().Width(), 5);
  QImage shown = image.grab().toImage();
  EXPECT_EQ(RgbAt(shown, 4, 2), Pattern().PixelAt(4, 2));
  EXPECT_EQ(RgbAt(shown, 0, 0), Pattern().PixelAt(0, 0));
}

}  // namespace
}  // namespace pp
