#pragma once

#include <cstdint>
#include <vector>

#include "platform/codecs/picture_decoder.h"
#include "platform/graphics/bitmap.h"

namespace pp::test {

// The bytes of one file decoded whole into bitmap, as the preview does.
inline void DecodeWhole(PictureDecoder& decoder, const std::vector<uint8_t>& file,
                        TBitmap& bitmap) {
  PictureTarget whole(bitmap);
  decoder.Decode(file.data(), file.size(), whole);
}

template <class Decoder>
TBitmap DecodeWhole(const std::vector<uint8_t>& file) {
  Decoder decoder;
  TBitmap bitmap;
  DecodeWhole(decoder, file, bitmap);
  return bitmap;
}

}  // namespace pp::test
