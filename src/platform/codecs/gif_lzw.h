#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/codecs/gif_format.h"

namespace pp::gif {

// Receives the rows of a shown frame as they complete, in file order.
class FrameSink {
 public:
  // Where row y (visible and as wide as the frame) may be decoded in place,
  // or nullptr for a row of the decoder's own.
  virtual uint8_t* DirectRow(int y) = 0;
  // Visible row y is complete: its first visible_width indexes are shown.
  virtual void RowDone(int y, const uint8_t* row) = 0;

 protected:
  ~FrameSink() = default;
};

// Where the pixels of a shown frame go. Rows arrive in file order and are
// de-interlaced here; only the top-left visible_width x visible_height part
// of the frame reaches the sink, the rest is decoded and dropped.
struct FrameTarget {
  int width = 0, height = 0;
  bool interlaced = false;
  int visible_width = 0, visible_height = 0;
  FrameSink* sink = nullptr;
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
