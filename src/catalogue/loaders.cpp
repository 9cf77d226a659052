#include "catalogue/loaders.h"

#include "catalogue/image_file_list.h"
#include "platform/codecs/bmp_reader.h"

namespace pp {

void LoadJpeg(const std::string& path, TJPEGImage& decoder, TBitmap& bitmap) {
  decoder.LoadFromFile(path);
  decoder.AssignTo(bitmap);
}

void LoadGif(const std::string& path, TGIFImage& decoder, TBitmap& bitmap) {
  decoder.LoadFromFile(path);
  decoder.AssignTo(bitmap);
}

void LoadPng(const std::string& path, TPNGObject& decoder, TBitmap& bitmap) {
  decoder.LoadFromFile(path);
  decoder.AssignTo(bitmap);
}

void DecodeByKind(const std::string& path, TJPEGImage& jpeg, TGIFImage& gif, TPNGObject& png,
                  TBitmap& bitmap) {
  if (IsJpegFile(path))
    LoadJpeg(path, jpeg, bitmap);
  else if (IsGifFile(path))
    LoadGif(path, gif, bitmap);
  else if (IsPngFile(path))
    LoadPng(path, png, bitmap);
  else
    LoadBitmapFile(path, bitmap);
}

}  // namespace pp
