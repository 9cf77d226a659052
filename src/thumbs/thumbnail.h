#pragma once

#include <cstddef>
#include <memory>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/picture_target.h"
#include "platform/lists/image_list.h"

namespace pp {

// What a file's tile is drawn from once the file is decoded: the pixels of
// its picture that the tile shows, sampled for tiles at `scale`, and the
// size of the whole picture, which places them on the tile. Made once for a
// file and never changed: the lists' items, the image list and the kept
// pictures share it, and it goes when the last of them lets it go.
class TThumbnail final : public TListImage {
 public:
  TThumbnail(TBitmap sampled, Size picture, double scale)
      : sampled_(std::move(sampled)), picture_(picture), scale_(scale) {}

  const TBitmap& Sampled() const { return sampled_; }
  Size Picture() const { return picture_; }
  double Scale() const override { return scale_; }
  // The whole tile: face, frames and picture, as DrawSampledTile draws it.
  void Draw(TBitmap& tile, Rgb face) const override;
  // What its pixels and palette take.
  size_t Bytes() const;

 private:
  TBitmap sampled_;
  Size picture_;
  double scale_;
};

using TThumbnailRef = std::shared_ptr<const TThumbnail>;

}  // namespace pp
