#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/codecs/gif_lzw.h"
#include "platform/codecs/picture_decoder.h"

namespace pp {

// GIF: every block of the file is read and every frame's data checked; the
// picture is the first frame at the logical screen size, as an 8-bit
// picture with its colour table when the frame fills the screen exactly,
// else painted opaque on white. Transparency is not honoured.
class GifDecoder : public PictureDecoder {
 protected:
  void Run(ByteSource& in, PictureTarget& target) override;

 public:
  // LZW codes read since the decoder was made.
  uint64_t CodesRead() const { return lzw_.CodesRead(); }

 private:
  gif::LzwDecoder lzw_;
};

}  // namespace pp
