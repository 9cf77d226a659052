#include "platform/widgets/image_list.h"

#include <utility>

#include "platform/widgets/bitmap_image.h"

namespace pp {

// Kept in the tile's own three bytes a pixel, not converted to the display's
// four: a folder of thousands of tiles is mostly these pixels, and painting
// converts them exactly.
int TImageList::Add(const TBitmap& tile, double ratio) {
  const int side = qRound(kSide * ratio);
  QImage image = ToQImage(tile, QImage::Format_RGB888);
  if (image.size() != QSize(side, side))
    image = image.copy(0, 0, side, side);  // pads or crops; a tile is always square
  QPixmap pixmap = QPixmap::fromImage(std::move(image), Qt::NoFormatConversion);
  pixmap.setDevicePixelRatio(ratio);
  images_.push_back(std::move(pixmap));
  return Count() - 1;
}

}  // namespace pp
