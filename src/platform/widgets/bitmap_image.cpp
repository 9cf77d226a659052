#include "platform/widgets/bitmap_image.h"

#include <QGuiApplication>
#include <QPalette>

namespace pp {

QImage ToQImage(const TBitmap& bitmap) {
  QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB888);
  for (int y = 0; y < bitmap.Height(); ++y) bitmap.RowToRgb(y, image.scanLine(y));
  return image;
}

Rgb ButtonFaceColor() {
  QColor c = QGuiApplication::palette().color(QPalette::Button);
  return Rgb{uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue())};
}

}  // namespace pp
