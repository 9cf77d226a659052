#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/codecs/gif_format.h"
#include "platform/codecs/gif_lzw.h"
#include "platform/codecs/picture_decoder.h"

namespace pp::gif {

// Reads a whole GIF file block by block, checking every frame's data, and
// puts the logical screen with the visible part of the first frame into the
// target. A whole picture leaves the rows that show nothing but the white
// screen (or index 0 of a frame that fills it) unwritten.
class Parser {
 public:
  Parser(ByteSource& in, LzwDecoder& lzw, PictureTarget& target, const DecodeLimits& limits);
  void Parse();

 private:
  enum class State { kBlock, kExtension, kImage, kDone };

  void ReadHeader();
  State ReadBlock();
  State ReadExtension();
  void ReadApplication();
  State ReadImage();
  void ShowFirstFrame(const uint8_t* descriptor, const std::vector<Rgb>& table, int min_code_size,
                      SubBlocks& data);

  uint8_t Byte();
  const uint8_t* Take(size_t n);
  std::vector<Rgb> ReadColorTable(uint8_t flags);
  void SkipSubBlocks();

  ByteSource& in_;
  uint64_t pos_ = 0;
  LzwDecoder& lzw_;
  PictureTarget& target_;
  const DecodeLimits& limits_;
  std::vector<Rgb> global_;
  int screen_width_ = 0, screen_height_ = 0;
  bool has_frame_ = false;
};

}  // namespace pp::gif
