#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/codecs/png_decoder.h"
#include "platform/graphics/bitmap.h"

namespace pp {

// The PNG image class: decodes the whole picture at load; the bitmap that
// takes it over gets the pixels themselves, not a copy. Every load replaces
// all that an earlier load left behind.
class TPNGObject {
 public:
  // Reads the file as far as the picture goes (see FileSource) and loads
  // it; throws pp::Error.
  void LoadFromFile(const std::string& path);
  void LoadFromData(const uint8_t* data, size_t size);
  // The bitmap takes over the decoded picture as a whole; the object keeps
  // nothing of it.
  void AssignTo(TBitmap& bitmap);
  PngDecoder& Decoder() { return decoder_; }

 private:
  PngDecoder decoder_;
  TBitmap picture_;
};

}  // namespace pp
