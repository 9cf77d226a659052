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
 public:
  // Every row is inflated and unfiltered: about ten for each byte the
  // header says the rows inflate to.
  int64_t Work(const uint8_t* head, size_t ready, uint64_t file_size) override;

 protected:
  void Run(ByteSource& in, PictureTarget& target) override;
};

}  // namespace pp
