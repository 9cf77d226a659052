#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/codecs/gif_decoder.h"
#include "platform/graphics/bitmap.h"

namespace pp {

// The GIF image class: parses every frame at load and keeps the first; the
// bitmap that takes it over gets the pixels themselves, not a copy. Every
// load replaces all that an earlier load left behind.
class TGIFImage {
 public:
  // Reads the file as far as the picture goes (see FileSource) and loads
  // it; throws pp::Error.
  void LoadFromFile(const std::string& path);
  void LoadFromData(const uint8_t* data, size_t size);
  // The bitmap takes over the decoded picture as a whole: the first frame at
  // the logical screen size, as an 8-bit picture with its colour table when
  // the frame fills the screen exactly, else painted opaque on white. The
  // object keeps nothing of it.
  void AssignTo(TBitmap& bitmap);
  GifDecoder& Decoder() { return decoder_; }

 private:
  GifDecoder decoder_;
  TBitmap picture_;
};

}  // namespace pp
