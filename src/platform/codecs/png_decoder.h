#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/codecs/picture_decoder.h"

namespace pp {

// PNG: every chunk's checksum, all colour types and depths, Adam7, gamma,
// transparency composited over white (a single transparent colour also
// marks the bitmap). Image data is inflated and unfiltered whole; only the
// rows a target keeps are converted.
class PngDecoder : public PictureDecoder {
 protected:
  void Run(ByteSource& in, PictureTarget& target) override;
};

}  // namespace pp
