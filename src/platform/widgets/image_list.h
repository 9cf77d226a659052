#pragma once

#include <QPixmap>
#include <vector>

#include "platform/graphics/bitmap.h"

namespace pp {

// The thumbnails both list views draw from: pixmaps of 80x80 logical pixels,
// drawn at the resolution of the screen they were made for. Adding copies
// the tile, so the tile can be redrawn at once.
class TImageList {
 public:
  static constexpr int kSide = 80;

  // Appends a copy of a tile drawn at ratio device pixels to the logical
  // pixel and returns its index.
  int Add(const TBitmap& tile, double ratio = 1);
  // Removes every image; the next one added gets index 0.
  void Clear() { images_.clear(); }
  int Count() const { return int(images_.size()); }
  const QPixmap& At(int index) const { return images_.at(size_t(index)); }

 private:
  std::vector<QPixmap> images_;
};

}  // namespace pp
