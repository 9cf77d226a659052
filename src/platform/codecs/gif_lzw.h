#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/codecs/gif_format.h"

namespace pp::gif {

// Where the pixels of a shown frame go. Rows arrive in file order and are
// de-interlaced here; only the top-left visible_width x visible_height part
// of the frame reaches the raster, the rest is decoded and dropped.
struct FrameTarget {
  int width = 0, height = 0;
  bool interlaced = false;
  int visible_width = 0, visible_height = 0;
  uint8_t* raster = nullptr;
  size_t stride = 0;
};

// How literal codes become stored indexes: those beyond the colour table
// all become one stand-in index.
struct LiteralMap {
  int table_size = Limits::kMaxColors;
  uint8_t beyond_table = 0;
};

// Variable-length-code LZW decoding of one frame's image data (the
// concatenated sub-blocks). Decoding stops at the end code, at the end of the
// data or once the frame is full; a corrupt code raises kCorruptData.
class LzwDecoder {
 public:
  void Decode(const uint8_t* data, size_t size, int min_code_size, LiteralMap map,
              FrameTarget& target);
  // Walks the codes of a frame that is not shown, only counting its pixels.
  void Check(const uint8_t* data, size_t size, int min_code_size, uint64_t pixels);

  // Writes the string of a code (Length(code) bytes) to out.
  void Expand(int code, uint8_t* out) const;
  int Length(int code) const { return length_[code]; }

 private:
  template <class Output>
  void Run(const uint8_t* data, size_t size, int min_code_size, LiteralMap map, Output& out);
  void Start(int min_code_size, LiteralMap map);
  void Clear();
  void Add(int prefix, uint8_t last);

  uint16_t prefix_[Limits::kMaxCodes];
  uint16_t length_[Limits::kMaxCodes];
  uint8_t suffix_[Limits::kMaxCodes];
  uint8_t first_[Limits::kMaxCodes];
  int clear_code_ = 0, end_code_ = 0, next_ = 0, bits_ = 0, min_bits_ = 0;
};

}  // namespace pp::gif
