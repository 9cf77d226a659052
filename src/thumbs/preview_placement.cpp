/*
 * Computes where a picture sits in the preview panel, and uses the same placement to tell the
 * decoder what size to sample for, so that the two agree.
 */
#include "thumbs/preview_placement.h"

#include <cstdint>
#include <utility>

namespace pp {

PreviewPlacement PlacePreview(int gw, int gh, int pw, int ph) {
  if (gh <= ph && gw <= pw) return {true, (pw - gw) / 2, (ph - gh) / 2, gw, gh};
  int side = ph < pw ? ph : pw;
  int width, height;
  if (gh < gw) {
    width = side;
    // The product is taken in 64 bits so that large sides don't overflow. A 4000 x 3000 picture in
    // a 300 x 200 panel becomes 200 x 150, at left 50 and top 25.
    height = int(int64_t(gh) * width / gw);
  } else {
    height = side;
    width = int(int64_t(gw) * height / gh);
  }
  return {false, (pw - width) / 2, (ph - height) / 2, width, height};
}

StretchSize PreviewStretch(int pw, int ph, DeviceSize device) {
  return [pw, ph, device = std::move(device)](int width, int height) {
    const PreviewPlacement placed = PlacePreview(width, height, pw, ph);
    if (placed.fits) return Size{width, height};
    return device(placed.width, placed.height);
  };
}

void DecodeForPreview(TPictureDecoders& decoders, const std::string& path, PictureTarget& target,
                      LastPictureBlocks& blocks) {
  // The destructor ends the picture even when Open or Decode throws.
  struct EndPicture {
    LastPictureBlocks& blocks;
    ~EndPicture() { blocks.EndPicture(); }
  } end{blocks};
  decoders.Open(path, target, blocks);
  decoders.Decode(target);
}

}  // namespace pp
