#include "platform/codecs/png_object.h"

#include <utility>

#include "platform/codecs/png_decoder.h"
#include "platform/files/files.h"

namespace pp {

void TPNGObject::LoadFromFile(const std::string& path) {
  std::vector<uint8_t> data = ReadPictureFile(path);
  LoadFromData(data.data(), data.size());
}

void TPNGObject::LoadFromData(const uint8_t* data, size_t size) {
  // A failed load must not leave the previous picture behind for AssignTo.
  picture_.Clear();
  TBitmap decoded;
  png::Decode(data, size, decoded);
  picture_ = std::move(decoded);
}

void TPNGObject::AssignTo(TBitmap& bitmap) const { bitmap.Assign(picture_); }

}  // namespace pp
