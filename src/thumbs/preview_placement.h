#pragma once

#include <functional>
#include <string>

#include "catalogue/picture_decoders.h"
#include "platform/graphics/picture_target.h"
#include "thumbs/last_picture_blocks.h"

namespace pp {

struct PreviewPlacement {
  bool fits;  // natural size (auto-size); otherwise stretched to width x height
  int left, top, width, height;
  friend bool operator==(const PreviewPlacement&, const PreviewPlacement&) = default;
};

// Where a picture of gw x gh goes in a panel of pw x ph: at natural size and
// centred when it fits (equal counts as fitting), else scaled into the
// centred square of the panel's shorter side. Integer division throughout;
// the second side is derived from the first as just set.
PreviewPlacement PlacePreview(int gw, int gh, int pw, int ph);

// The device pixels that the preview control paints over a placed size of
// width x height: the control's own rounding at the screen's ratio.
using DeviceSize = std::function<Size(int width, int height)>;

// What the preview keeps of a picture, decided once the decoder knows its
// size: a picture that fits the panel whole (it is painted at its natural
// size), any other only the pixels that the stretch into its placement's
// device pixels reads, so that painting them is that stretch of the whole
// picture, pixel for pixel.
StretchSize PreviewStretch(int pw, int ph, DeviceSize device);

// Decodes the picture at path into target with the preview's decoders, into
// the buffers the picture before left in blocks; those this picture did not
// take go back to the system afterwards, whether it failed or not.
void DecodeForPreview(TPictureDecoders& decoders, const std::string& path, PictureTarget& target,
                      LastPictureBlocks& blocks);

}  // namespace pp
