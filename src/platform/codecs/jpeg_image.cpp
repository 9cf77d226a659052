#include "platform/codecs/jpeg_image.h"

#include <utility>

#include "platform/files/files.h"

namespace pp {

void TJPEGImage::LoadFromFile(const std::string& path) {
  source_.reset();
  copy_.clear();
  size_ = {};
  Load(std::make_unique<FileSource>(path));
}

void TJPEGImage::LoadFromData(const uint8_t* data, size_t size) {
  copy_.assign(data, data + size);
  Load(std::make_unique<MemorySource>(copy_.data(), copy_.size()));
}

// An empty file loads without complaint: libjpeg refuses it only when the
// picture is taken over, as the library reports empty input at that point.
// A load that fails leaves nothing behind to take over.
void TJPEGImage::Load(std::unique_ptr<ByteSource> source) {
  source_.reset();
  size_ = {};
  if (source->Size() > 0) size_ = ReadJpegSize(*source);
  source_ = std::move(source);
}

void TJPEGImage::AssignTo(TBitmap& bitmap) {
  std::unique_ptr<ByteSource> source = std::move(source_);
  std::vector<uint8_t> copy = std::move(copy_);
  copy_.clear();
  MemorySource nothing(nullptr, 0);
  PictureTarget target(bitmap);
  decoder_.Decode(source ? *source : nothing, target);
}

}  // namespace pp
