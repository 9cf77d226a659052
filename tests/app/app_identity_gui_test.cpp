/*
 * Checks the program's icon by its pixels and then the places a desktop takes it from. The first
 * test renders the icon at each size and looks for its colours; the second starts the window and
 * compares what it carries with a fresh rendering.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

#include "app/app_identity.h"
#include "app/window_fixture.h"

namespace pp {
namespace {

using test::WindowTest;

// The colours of the icon's picture: the sky, the sun and the pick's mark.
bool HasColourNear(const QImage& image, QRgb wanted) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb seen = image.pixel(x, y);
      // Only opaque pixels count, and each channel may be up to 11 off, which leaves room for
      // scaling: a wanted red of 0x4d (77) accepts 66 to 88.
      if (qAlpha(seen) == 255 && std::abs(qRed(seen) - qRed(wanted)) < 12 &&
          std::abs(qGreen(seen) - qGreen(wanted)) < 12 &&
          std::abs(qBlue(seen) - qBlue(wanted)) < 12)
        return true;
    }
  return false;
}

TEST(ProgramIconTest, IsDrawnAtEverySizeADesktopAsksForWithItsOwnColours) {
  const QIcon icon = ProgramIcon();
  ASSERT_FALSE(icon.isNull());
  for (int side : {16, 32, 48, 64, 128, 256}) {
    SCOPED_TRACE(side);
    EXPECT_TRUE(icon.availableSizes().contains(QSize(side, side)));
    const QImage drawn =
        icon.pixmap(QSize(side, side)).toImage().convertToFormat(QImage::Format_ARGB32);
    // QIcon may hand back a smaller pixmap than asked for, and the corner read below needs the
    // full side.
    ASSERT_EQ(drawn.size(), QSize(side, side));
    EXPECT_EQ(qAlpha(drawn.pixel(0, side - 1)), 0) << "the corners are see-through";
    if (side < 32) continue;
    for (QRgb colour : {qRgb(0x4d, 0x9d, 0xe0), qRgb(0xff, 0xd2, 0x3f), qRgb(0xe4, 0x57, 0x2e)})
      EXPECT_TRUE(HasColourNear(drawn, colour)) << std::hex << colour;
  }
}

TEST_F(WindowTest, TheWindowCarriesTheProgramIconAndTheDesktopKnowsItsEntry) {
  SetProgramIdentity();
  StartWindow();
  EXPECT_EQ(QGuiApplication::desktopFileName(), "org.photopick.photopick");
  const QImage expected = ProgramIcon().pixmap(QSize(32, 32)).toImage();
  EXPECT_EQ(form_->windowIcon().pixmap(QSize(32, 32)).toImage(), expected);
  // The QWindow beneath the widget holds an icon of its own, so it is compared separately.
  EXPECT_EQ(form_->windowHandle()->icon().pixmap(QSize(32, 32)).toImage(), expected);
}

}  // namespace
}  // namespace pp
