#pragma once

#include <string>

#include "catalogue/picture_decoders.h"
#include "catalogue/picture_kinds.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/picture_target.h"

namespace pp {

// A decoder of one kind, by the name the window gives the preview's
// decoders. It is only a view: the file goes the one road every picture
// takes, through a set of decoders that the window keeps for the preview,
// apart from the thumbnail pass's.
template <PictureKind Kind>
class TKindDecoder {
 public:
  explicit TKindDecoder(TPictureDecoders& decoders) : decoders_(decoders) {}

  // Reads the file at path with this kind's decoder, whatever its name
  // says, into target.
  void Load(const std::string& path, PictureTarget& target) {
    decoders_.Decode(path, Kind, target);
  }

 private:
  TPictureDecoders& decoders_;
};

using TJPEGImage = TKindDecoder<PictureKind::kJpeg>;
using TGIFImage = TKindDecoder<PictureKind::kGif>;
using TPNGObject = TKindDecoder<PictureKind::kPng>;

// Makes decoder load the file at path and bitmap hold the whole picture.
// They create nothing and catch nothing: a failure leaves the bitmap as a
// failed decode does and goes on to the caller.
template <PictureKind Kind>
void LoadPicture(const std::string& path, TKindDecoder<Kind>& decoder, TBitmap& bitmap) {
  PictureTarget whole(bitmap);
  decoder.Load(path, whole);
}

inline void LoadJpeg(const std::string& path, TJPEGImage& decoder, TBitmap& bitmap) {
  LoadPicture(path, decoder, bitmap);
}
inline void LoadGif(const std::string& path, TGIFImage& decoder, TBitmap& bitmap) {
  LoadPicture(path, decoder, bitmap);
}
inline void LoadPng(const std::string& path, TPNGObject& decoder, TBitmap& bitmap) {
  LoadPicture(path, decoder, bitmap);
}

}  // namespace pp
