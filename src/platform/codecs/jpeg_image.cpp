#include "platform/codecs/jpeg_image.h"

#include "platform/error.h"
#include "platform/files/files.h"

namespace pp {

void TJPEGImage::LoadFromFile(const std::string& path) {
  std::vector<uint8_t> data = ReadPictureFile(path);
  LoadFromData(data.data(), data.size());
}

void TJPEGImage::LoadFromData(const uint8_t*, size_t) {
  throw Error("JPEG pictures are not supported yet");
}

void TJPEGImage::AssignTo(TBitmap&) const { throw Error("JPEG pictures are not supported yet"); }

}  // namespace pp
