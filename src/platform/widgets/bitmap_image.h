#pragma once

#include <QImage>

#include "platform/graphics/bitmap.h"

namespace pp {

// The picture as a Qt image, palette applied; the transparent mark is not.
// By default in the display's own 32-bit format, so that making a pixmap of
// it needs no second conversion.
QImage ToQImage(const TBitmap& bitmap, QImage::Format format = QImage::Format_RGB32);

// The button-face colour of the application palette, asked afresh each time
// so that a changed palette shows in the next tile.
Rgb ButtonFaceColor();

}  // namespace pp
