#include "platform/widgets/image_list.h"

#include <utility>

#include "platform/widgets/bitmap_image.h"

namespace pp {

int TImageList::Add(const TBitmap& tile) {
  QImage image = ToQImage(tile);
  if (image.size() != QSize(kSide, kSide))
    image = image.copy(0, 0, kSide, kSide);  // pads or crops; a tile is always 80x80
  images_.push_back(QPixmap::fromImage(std::move(image)));
  return Count() - 1;
}

}  // namespace pp
