#include "platform/codecs/bmp_reader.h"

#include "platform/error.h"
#include "platform/files/files.h"

namespace pp {

void LoadBitmapFile(const std::string& path, TBitmap& bitmap) {
  std::vector<uint8_t> data = ReadPictureFile(path);
  ReadBitmapData(data.data(), data.size(), bitmap);
}

void ReadBitmapData(const uint8_t*, size_t, TBitmap&) {
  throw Error("Bitmap files are not supported yet");
}

}  // namespace pp
