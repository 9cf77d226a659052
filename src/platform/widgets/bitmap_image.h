#pragma once

#include <QImage>

#include "platform/graphics/bitmap.h"

namespace pp {

// The picture as a Qt image, palette applied; the transparent mark is not.
QImage ToQImage(const TBitmap& bitmap);

// The button-face colour of the application palette, asked afresh each time
// so that a changed palette shows in the next tile.
Rgb ButtonFaceColor();

}  // namespace pp
