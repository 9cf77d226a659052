#include "platform/codecs/gif_image.h"

#include "platform/error.h"
#include "platform/files/files.h"

namespace pp {

void TGIFImage::LoadFromFile(const std::string& path) {
  std::vector<uint8_t> data = ReadPictureFile(path);
  LoadFromData(data.data(), data.size());
}

void TGIFImage::LoadFromData(const uint8_t*, size_t) {
  throw Error("GIF pictures are not supported yet");
}

void TGIFImage::AssignTo(TBitmap&) const { throw Error("GIF pictures are not supported yet"); }

}  // namespace pp
