#pragma once

#include <string>

#include "platform/codecs/gif_image.h"
#include "platform/codecs/jpeg_image.h"
#include "platform/codecs/png_object.h"
#include "platform/graphics/bitmap.h"

namespace pp {

// Each makes the decoder load path, then bitmap take over the picture.
// They create nothing and catch nothing.
void LoadJpeg(const std::string& path, TJPEGImage& decoder, TBitmap& bitmap);
void LoadGif(const std::string& path, TGIFImage& decoder, TBitmap& bitmap);
void LoadPng(const std::string& path, TPNGObject& decoder, TBitmap& bitmap);

// One picture file into bitmap, the decoder chosen by the extension: JPEG,
// then GIF, then PNG; any other name is read as a bitmap file.
void DecodeByKind(const std::string& path, TJPEGImage& jpeg, TGIFImage& gif, TPNGObject& png,
                  TBitmap& bitmap);

}  // namespace pp
