#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/codecs/jpeg_decoder.h"
#include "platform/graphics/bitmap.h"

namespace pp {

// The JPEG image class: a load keeps the file and parses its header; the
// picture is decompressed when a bitmap takes it over, and the file is let
// go then.
class TJPEGImage {
 public:
  void LoadFromFile(const std::string& path);
  void LoadFromData(const uint8_t* data, size_t size);
  void AssignTo(TBitmap& bitmap);

  // Picture size from the header of the last load (0 x 0 when there is none).
  int Width() const { return size_.width; }
  int Height() const { return size_.height; }
  JpegDecoder& Decoder() { return decoder_; }

 private:
  void Load(std::vector<uint8_t> bytes);

  JpegDecoder decoder_;
  std::vector<uint8_t> data_;
  Size size_;
};

}  // namespace pp
