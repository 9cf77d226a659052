#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/byte_source.h"
#include "platform/codecs/gif_format.h"

namespace pp::gif {

// The image data of a frame: its sub-blocks, read one after another as one
// stream of bytes, as far as the decoder asks for them. Bytes already read
// are dropped from the source.
class SubBlocks {
 public:
  SubBlocks(ByteSource& in, uint64_t start) : in_(in), pos_(start) {}

  // Appends bytes of the stream to a bit buffer, least significant first,
  // until it holds more than 56 bits or the stream has ended.
  void Refill(uint64_t& buffer, int& count) {
    for (; count <= 56; count += 8, ++at_, --left_) {
      while (left_ == 0)
        if (!NextBlock()) return;
      buffer |= uint64_t(*at_) << count;
    }
  }
  // Walks past the blocks that were not read, to the terminator; false when
  // the data ends first.
  bool Finish();
  // Where the data goes on after what was walked.
  uint64_t Position() const { return pos_; }

 private:
  bool NextBlock();

  ByteSource& in_;
  uint64_t pos_;
  const uint8_t* at_ = nullptr;
  size_t left_ = 0;
  bool ended_ = false, terminated_ = false;
};

// Receives the rows of a shown frame that it keeps as they complete, in file
// order.
class FrameSink {
 public:
  // Whether visible row y is wanted, asked once as the row begins; a row
  // that is not is only counted, never expanded.
  virtual bool Keeps(int y) = 0;
  // Where kept row y (as wide as the frame) may be decoded in place, or
  // nullptr for a row of the decoder's own.
  virtual uint8_t* DirectRow(int y) = 0;
  // Kept row y is complete: its first visible_width indexes are shown.
  virtual void RowDone(int y, const uint8_t* row) = 0;

 protected:
  ~FrameSink() = default;
};

// Where the pixels of a shown frame go. Rows arrive in file order and are
// de-interlaced here; only the top-left visible_width x visible_height part
// of the frame reaches the sink. The strings of the rest are only counted,
// and decoding ends once the last visible row is complete.
struct FrameTarget {
  int width = 0, height = 0;
  bool interlaced = false;
  int visible_width = 0, visible_height = 0;
  FrameSink* sink = nullptr;
};

// How literal codes become stored indexes: those beyond the colour table
// all become one stand-in index.
struct LiteralMap {
  int table_size = Sizes::kMaxColors;
  uint8_t beyond_table = 0;
};

// Variable-length-code LZW decoding of one frame's image data. Decoding
// stops at the end code, at the end of the data or once nothing more of the
// frame can be seen; a corrupt code raises kCorruptData.
class LzwDecoder {
 public:
  void Decode(SubBlocks& data, int min_code_size, LiteralMap map, FrameTarget& target);
  // Walks the codes of a frame that is not shown, only counting its pixels.
  void Check(SubBlocks& data, int min_code_size, uint64_t pixels);

  // Writes the first n bytes of the string of a code (Length(code) bytes in
  // all).
  void ExpandFront(int code, uint8_t* out, int n) const;
  int Length(int code) const { return length_[code]; }
  // The length of a code's string while a frame is only walked, when the
  // literal entries are left unset.
  int WalkedLength(int code) const { return code < clear_code_ ? 1 : length_[code]; }
  // Codes read, and table entries set for a frame's start, by this decoder
  // since it was made: the work its files cost.
  uint64_t CodesRead() const { return codes_read_; }
  uint64_t TableEntriesSet() const { return entries_set_; }

 private:
  template <class Output>
  void Run(SubBlocks& data, int min_code_size, LiteralMap map, Output& out);
  void Start(int min_code_size, LiteralMap map, bool expands);
  void Clear();
  void Add(int prefix, uint8_t last);
  void AddLength(int prefix);

  uint16_t prefix_[Sizes::kMaxCodes];
  uint16_t length_[Sizes::kMaxCodes];
  uint8_t suffix_[Sizes::kMaxCodes];
  uint8_t first_[Sizes::kMaxCodes];
  int clear_code_ = 0, end_code_ = 0, next_ = 0, bits_ = 0, min_bits_ = 0;
  uint64_t codes_read_ = 0, entries_set_ = 0;
};

}  // namespace pp::gif
