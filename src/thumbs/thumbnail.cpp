/*
 * Draws a tile from the stored sample, and counts its memory by reserved capacity, not used
 * length.
 */
#include "thumbs/thumbnail.h"

#include "thumbs/tile.h"

namespace pp {

void TThumbnail::Draw(TBitmap& tile, Rgb face) const {
  DrawSampledTile(tile, sampled_, picture_, face, scale_);
}

size_t TThumbnail::Bytes() const {
  return sampled_.Pixels().capacity() + sampled_.Palette().capacity() * sizeof(Rgb);
}

}  // namespace pp
