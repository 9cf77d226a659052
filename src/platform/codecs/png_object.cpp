#include "platform/codecs/png_object.h"

#include <utility>

#include "platform/files/files.h"

namespace pp {

void TPNGObject::LoadFromFile(const std::string& path) {
  FileSource in(path);
  PictureTarget target(picture_);
  decoder_.Decode(in, target);
}

// A failed load leaves no picture behind for AssignTo.
void TPNGObject::LoadFromData(const uint8_t* data, size_t size) {
  PictureTarget target(picture_);
  decoder_.Decode(data, size, target);
}

void TPNGObject::AssignTo(TBitmap& bitmap) {
  bitmap = std::move(picture_);
  picture_.Clear();
}

}  // namespace pp
