#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/bitmap.h"

namespace pp {

// The JPEG decoder on libjpeg: a load keeps the file and parses its header;
// the picture is decompressed when a bitmap takes it over. Fatal library
// errors raise "JPEG error #<code>"; warnings are ignored.
class TJPEGImage {
 public:
  void LoadFromFile(const std::string& path);
  void LoadFromData(const uint8_t* data, size_t size);
  void AssignTo(TBitmap& bitmap) const;

  // Picture size from the header of the last load (0 x 0 when there is none).
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  void Load(std::vector<uint8_t> bytes);

  std::vector<uint8_t> data_;
  int width_ = 0, height_ = 0;
};

}  // namespace pp
