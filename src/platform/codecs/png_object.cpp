#include "platform/codecs/png_object.h"

#include "platform/error.h"
#include "platform/files/files.h"

namespace pp {

void TPNGObject::LoadFromFile(const std::string& path) {
  std::vector<uint8_t> data = ReadPictureFile(path);
  LoadFromData(data.data(), data.size());
}

void TPNGObject::LoadFromData(const uint8_t*, size_t) {
  throw Error("PNG pictures are not supported yet");
}

void TPNGObject::AssignTo(TBitmap&) const { throw Error("PNG pictures are not supported yet"); }

}  // namespace pp
