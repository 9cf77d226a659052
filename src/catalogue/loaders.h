#pragma once

#include <string>

#include "catalogue/memory_gate.h"
#include "platform/codecs/bmp_reader.h"
#include "platform/codecs/gif_image.h"
#include "platform/codecs/jpeg_image.h"
#include "platform/codecs/picture_decoder.h"
#include "platform/codecs/png_object.h"
#include "platform/graphics/bitmap.h"

namespace pp {

// Each makes the decoder load path, then bitmap take over the picture.
// They create nothing and catch nothing.
void LoadJpeg(const std::string& path, TJPEGImage& decoder, TBitmap& bitmap);
void LoadGif(const std::string& path, TGIFImage& decoder, TBitmap& bitmap);
void LoadPng(const std::string& path, TPNGObject& decoder, TBitmap& bitmap);

enum class PictureKind { kJpeg, kGif, kPng, kBitmap };

// The decoder a file name asks for: JPEG, then GIF, then PNG by extension;
// any other name is read as a bitmap file.
PictureKind KindOf(const std::string& name);

// One picture file into bitmap, the decoder chosen by KindOf.
void DecodeByKind(const std::string& path, TJPEGImage& jpeg, TGIFImage& gif, TPNGObject& png,
                  TBitmap& bitmap);

// One decoder of each kind, reused from file to file: what one thread of a
// thumbnail pass decodes with. Each file is read only as far as its decoder
// asks, and nothing of it is kept afterwards.
class TPictureDecoders {
 public:
  explicit TPictureDecoders(const DecodeLimits& limits = {});

  // Reads the file at path and decodes it into target by KindOf, with the
  // same messages as DecodeByKind. With a gate, the decoder's working
  // memory is held in it while it decodes, and its large buffers come from
  // it. The target's stop signal, if any, stops the reading too; a decode
  // it stops, or a gate closed while waiting, throws Abandoned.
  void Decode(const std::string& path, PictureTarget& target, MemoryGate* gate = nullptr);
  PictureDecoder& For(PictureKind kind);

 private:
  JpegDecoder jpeg_;
  GifDecoder gif_;
  PngDecoder png_;
  BmpDecoder bmp_;
  ByteBuffer small_file_;  // what a small file is read into
};

}  // namespace pp
