#include <gtest/gtest.h>

#include <QApplication>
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

// A sample holds the pixels of one device size. Painted over that size it
// is shown one to one; over any other (the window went to a screen of
// another ratio) it is stretched meanwhile, and its owner is asked once,
// after the paint, for the pixels of the new size.
TEST(ImageControl, ASampleIsPaintedAsItIsAndAsksForOtherPixelsWhenItDoesNotFit) {
  TImage image;
  int asked = 0;
  image.SetResample([&] { ++asked; });
  image.SetStretch(true);
  image.resize(5, 3);
  TBitmap sample = Pattern();
  image.SwapPicture(sample, true);
  QImage shown = image.grab().toImage();
  QApplication::processEvents();
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(RgbAt(shown, 4, 2), Pattern().PixelAt(4, 2));
  image.resize(13, 7);
  shown = image.grab().toImage();
  EXPECT_EQ(asked, 0) << "asked from inside the paint";
  QApplication::processEvents();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(RgbAt(shown, 12, 6), Pattern().PixelAt(4, 2));
  image.grab();
  QApplication::processEvents();
  EXPECT_EQ(asked, 1);
  // The whole picture is stretched as it is: nothing to ask.
  image.SetPicture(Pattern());
  image.resize(17, 9);
  image.grab();
  QApplication::processEvents();
  EXPECT_EQ(asked, 1);
}

// The picture shown before comes back with its storage, for the next
// picture to be decoded into without fresh memory.
TEST(ImageControl, SwappingPicturesHandsBackTheStorageOfTheOneBefore) {
  TImage image;
  TBitmap first = Pattern(), second = Pattern();
  const uint8_t* first_pixels = first.Pixels().data();
  image.SwapPicture(first, true);
  image.SwapPicture(second, true);
  EXPECT_EQ(second.Pixels().data(), first_pixels);
  EXPECT_EQ(second.Width(), 5);
}

}  // namespace
}  // namespace pp
