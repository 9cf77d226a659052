#include "platform/widgets/bitmap_image.h"

#include <QGuiApplication>
#include <QPalette>

namespace pp {

// In the display's own 32-bit format, so that making a pixmap of it needs
// no second conversion; 24-bit rows are converted by Qt's own vector code.
QImage ToQImage(const TBitmap& bitmap) {
  if (bitmap.Bpp() == 24 && !bitmap.Empty() && bitmap.RowsContiguous()) {
    const QImage rows(bitmap.ScanLine(0), bitmap.Width(), bitmap.Height(),
                      qsizetype(bitmap.Stride()), QImage::Format_RGB888);
    return rows.convertToFormat(QImage::Format_RGB32);
  }
  QImage rows(bitmap.Width(), bitmap.Height(), QImage::Format_RGB888);
  for (int y = 0; y < bitmap.Height(); ++y) bitmap.RowToRgb(y, rows.scanLine(y));
  return rows.convertToFormat(QImage::Format_RGB32);
}

Rgb ButtonFaceColor() {
  QColor c = QGuiApplication::palette().color(QPalette::Button);
  return Rgb{uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue())};
}

}  // namespace pp
