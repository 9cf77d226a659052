#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/codecs/gif_format.h"
#include "platform/codecs/gif_lzw.h"
#include "platform/graphics/bitmap.h"

namespace pp {

// The GIF decoder: parses every frame at load and keeps the first.
// Every load replaces all that an earlier load left behind.
class TGIFImage {
 public:
  // Reads the file (see ReadPictureFile) and loads it; throws pp::Error.
  void LoadFromFile(const std::string& path);
  void LoadFromData(const uint8_t* data, size_t size);
  // The bitmap takes over the decoded picture as a whole: the first frame at
  // the logical screen size, as an 8-bit picture with its colour table when
  // the frame fills the screen exactly, else painted opaque on white.
  void AssignTo(TBitmap& bitmap) const;

 private:
  void AssignWholeScreen(TBitmap& bitmap) const;
  void AssignOnWhite(TBitmap& bitmap) const;

  gif::Picture picture_;
  gif::LzwDecoder lzw_;
  std::vector<uint8_t> image_data_;
};

}  // namespace pp
