#include "platform/codecs/jpeg_image.h"

#include <utility>

#include "platform/files/files.h"

namespace pp {

void TJPEGImage::LoadFromFile(const std::string& path) { Load(ReadPictureFile(path)); }

void TJPEGImage::LoadFromData(const uint8_t* data, size_t size) {
  Load(std::vector<uint8_t>(data, data + size));
}

// An empty file loads without complaint: libjpeg refuses it only when the
// picture is taken over, as the library reports empty input at that point.
// A load that fails leaves nothing behind to take over.
void TJPEGImage::Load(std::vector<uint8_t> bytes) {
  data_.clear();
  size_ = {};
  if (bytes.empty()) return;
  size_ = ReadJpegSize(bytes.data(), bytes.size());
  data_ = std::move(bytes);
}

void TJPEGImage::AssignTo(TBitmap& bitmap) {
  std::vector<uint8_t> data = std::move(data_);
  data_.clear();
  PictureTarget target(bitmap);
  decoder_.Decode(data.data(), data.size(), target);
}

}  // namespace pp
