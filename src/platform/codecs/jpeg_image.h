#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/byte_source.h"
#include "platform/codecs/jpeg_decoder.h"
#include "platform/graphics/bitmap.h"

namespace pp {

// The JPEG image class: a load opens the file and parses its header; the
// picture is decompressed, reading the rest of the file as far as the
// picture goes, when a bitmap takes it over, and the file is let go then.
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
  void Load(std::unique_ptr<ByteSource> source);

  JpegDecoder decoder_;
  std::unique_ptr<ByteSource> source_;
  std::vector<uint8_t> copy_;  // what LoadFromData was given
  Size size_;
};

}  // namespace pp
