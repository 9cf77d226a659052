#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/codecs/gif_lzw.h"
#include "platform/codecs/picture_decoder.h"

namespace pp {

// GIF: every block of the file is read and the data of every later frame
// checked; the first frame's data is decoded only as far as the screen shows
// it. The picture is the first frame at the logical screen size, as an
// 8-bit picture with its colour table when the frame fills the screen
// exactly, else painted opaque on white. Transparency is not honoured.
class GifDecoder : public PictureDecoder {
 public:
  // About four for each pixel of the screen.
  int64_t Work(const uint8_t* head, size_t ready, uint64_t file_size) override;
  // LZW codes read, and table entries set, since the decoder was made.
  uint64_t CodesRead() const { return lzw_.CodesRead(); }
  uint64_t TableEntriesSet() const { return lzw_.TableEntriesSet(); }

 protected:
  void Run(ByteSource& in, PictureTarget& target) override;

 private:
  gif::LzwDecoder lzw_;
};

}  // namespace pp
