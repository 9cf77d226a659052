#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/codecs/picture_decoder.h"
#include "platform/graphics/bitmap.h"

namespace pp {

// Bitmap files: the 12-byte and the longer Windows headers, 1 to 32 bits per
// pixel, bit fields and run-length coding. Rows the file does not hold are
// zero. An empty (0-byte) file gives an empty picture without a message.
class BmpDecoder : public PictureDecoder {
 public:
  // Run-length codes read and pixels written from them since the decoder
  // was made: the work its files cost.
  uint64_t RleSteps() const { return rle_steps_; }

 protected:
  void Run(ByteSource& in, PictureTarget& target) override;

 private:
  uint64_t rle_steps_ = 0;
};

}  // namespace pp
