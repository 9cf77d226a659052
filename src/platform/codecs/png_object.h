#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/graphics/bitmap.h"

namespace pp {

// The PNG decoder: decodes the whole picture at load.
// Every load replaces all that an earlier load left behind.
class TPNGObject {
 public:
  // Reads the file (see ReadPictureFile) and loads it; throws pp::Error.
  void LoadFromFile(const std::string& path);
  void LoadFromData(const uint8_t* data, size_t size);
  // The bitmap takes over the decoded picture as a whole.
  void AssignTo(TBitmap& bitmap) const;

 private:
  TBitmap picture_;
};

}  // namespace pp
