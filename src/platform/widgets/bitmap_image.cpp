#include "platform/widgets/bitmap_image.h"

#include <QGuiApplication>
#include <QPalette>
#include <vector>

namespace pp {

// In the display's own 32-bit format, so that making a pixmap of it needs
// no second conversion; 24-bit rows are converted by Qt's own vector code.
QImage ToQImage(const TBitmap& bitmap) {
  if (bitmap.Bpp() == 24 && !bitmap.Empty() && bitmap.RowsContiguous()) {
    const QImage rows(bitmap.ScanLine(0), bitmap.Width(), bitmap.Height(),
                      qsizetype(bitmap.Stride()), QImage::Format_RGB888);
    return rows.convertToFormat(QImage::Format_RGB32);
  }
  QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
  std::vector<uint8_t> rgb(size_t(bitmap.Width()) * 3);
  for (int y = 0; y < bitmap.Height(); ++y) {
    bitmap.RowToRgb(y, rgb.data());
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < bitmap.Width(); ++x)
      out[x] = qRgb(rgb[3 * x], rgb[3 * x + 1], rgb[3 * x + 2]);
  }
  return image;
}

Rgb ButtonFaceColor() {
  QColor c = QGuiApplication::palette().color(QPalette::Button);
  return Rgb{uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue())};
}

}  // namespace pp
