#include "platform/widgets/bitmap_image.h"

#include <QGuiApplication>
#include <QPalette>

namespace pp {

// 24-bit rows are converted by Qt's own vector code, or copied as they are
// when RGB888 is asked for.
QImage ToQImage(const TBitmap& bitmap, QImage::Format format) {
  if (bitmap.Bpp() == 24 && !bitmap.Empty() && bitmap.RowsContiguous()) {
    const QImage rows(bitmap.ScanLine(0), bitmap.Width(), bitmap.Height(),
                      qsizetype(bitmap.Stride()), QImage::Format_RGB888);
    return format == QImage::Format_RGB888 ? rows.copy() : rows.convertToFormat(format);
  }
  QImage rows(bitmap.Width(), bitmap.Height(), QImage::Format_RGB888);
  for (int y = 0; y < bitmap.Height(); ++y) bitmap.RowToRgb(y, rows.scanLine(y));
  return rows.convertToFormat(format);
}

Rgb ButtonFaceColor() {
  QColor c = QGuiApplication::palette().color(QPalette::Button);
  return Rgb{uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue())};
}

}  // namespace pp
