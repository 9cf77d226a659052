#include "platform/codecs/gif_lzw.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace pp::gif {
namespace {

// Codes are packed least significant bit first.
class BitReader {
 public:
  explicit BitReader(SubBlocks& data) : data_(data) {}

  bool Read(int bits, int& code) {
    if (count_ < bits) {
      data_.Refill(buffer_, count_);
      if (count_ < bits) return false;
    }
    code = int(buffer_ & ((uint64_t{1} << bits) - 1));
    buffer_ >>= bits;
    count_ -= bits;
    return true;
  }

 private:
  SubBlocks& data_;
  uint64_t buffer_ = 0;
  int count_ = 0;
};

// Lays the decoded strings into the rows of a shown frame. Only the part of
// a string that lands in the visible columns of a row the sink keeps is
// expanded; the rest only moves the position on.
class RowWriter {
 public:
  static constexpr bool kExpands = true;

  explicit RowWriter(FrameTarget& target)
      : t_(target),
        spare_(size_t(target.width)),
        shown_width_(target.visible_width),
        rows_left_(target.visible_width > 0 ? target.visible_height : 0) {
    EnterRow();
  }

  // Whether any pixel of the frame can be seen at all.
  bool Shows() const { return rows_left_ > 0; }

  // False once nothing more of the frame can be seen.
  bool Put(const LzwDecoder& lzw, int code) {
    const int length = lzw.Length(code);
    if (length <= t_.width - col_) {
      if (Shown()) lzw.ExpandFront(code, row_ + col_, std::min(length, shown_width_ - col_));
      col_ += length;
      return col_ < t_.width || NextRow();
    }
    uint8_t string[Sizes::kMaxCodes];
    bool expanded = false;
    for (int done = 0; done < length;) {
      const int n = std::min(length - done, t_.width - col_);
      if (Shown()) {
        if (!expanded) lzw.ExpandFront(code, string, length);
        expanded = true;
        std::memcpy(row_ + col_, string + done, size_t(std::min(n, shown_width_ - col_)));
      }
      done += n;
      col_ += n;
      if (col_ == t_.width && !NextRow()) return false;
    }
    return true;
  }

  // A row that the data left half done keeps index 0 in its missing pixels.
  void Finish() {
    if (finished_ || col_ == 0) return;
    if (Shown()) std::memset(row_ + col_, 0, size_t(shown_width_ - col_));
    Commit();
  }

 private:
  static constexpr int kPassStart[] = {0, 4, 2, 1};
  static constexpr int kPassStep[] = {8, 8, 4, 2};

  bool Visible() const { return y_ < t_.visible_height && shown_width_ > 0; }
  // Whether the pixels from col_ on reach the sink.
  bool Shown() const { return keep_ && col_ < shown_width_; }

  void EnterRow() {
    keep_ = Visible() && t_.sink->Keeps(y_);
    uint8_t* direct = keep_ && t_.visible_width == t_.width ? t_.sink->DirectRow(y_) : nullptr;
    row_ = direct ? direct : spare_.data();
  }

  // A visible row counts down whether kept or not, so that decoding still
  // ends at the last visible row.
  void Commit() {
    if (!Visible()) return;
    if (keep_) t_.sink->RowDone(y_, row_);
    --rows_left_;
  }

  bool NextRow() {
    Commit();
    if (++rows_ == t_.height || rows_left_ == 0) {
      finished_ = true;
      return false;
    }
    if (!t_.interlaced) {
      ++y_;
    } else {
      y_ += kPassStep[pass_];
      while (y_ >= t_.height && pass_ < 3) y_ = kPassStart[++pass_];
    }
    EnterRow();
    col_ = 0;
    return true;
  }

  FrameTarget& t_;
  std::vector<uint8_t> spare_;
  const int shown_width_;
  int rows_left_;  // visible rows not yet complete
  uint8_t* row_ = nullptr;
  int col_ = 0, y_ = 0, rows_ = 0, pass_ = 0;
  bool keep_ = false;  // the sink keeps row y_
  bool finished_ = false;
};

// Counts the pixels of a frame that is only walked: only the lengths of the
// strings are known, never their pixels.
class PixelCounter {
 public:
  static constexpr bool kExpands = false;

  explicit PixelCounter(uint64_t pixels) : left_(pixels) {}
  bool Put(const LzwDecoder& lzw, int code) {
    uint64_t n = uint64_t(lzw.WalkedLength(code));
    if (n >= left_) return false;
    left_ -= n;
    return true;
  }

 private:
  uint64_t left_;
};

}  // namespace

bool SubBlocks::NextBlock() {
  if (ended_) return false;
  in_.Drop(pos_);
  const uint8_t* length = in_.At(pos_, 1);
  if (!length) {
    ended_ = true;
    return false;
  }
  ++pos_;
  if (*length == 0) {
    ended_ = terminated_ = true;
    return false;
  }
  // A block cut off by the end of the data gives what there is of it.
  for (;;) {
    left_ = size_t(std::min<uint64_t>(*length, in_.Size() - pos_));
    if ((at_ = in_.At(pos_, left_))) break;
  }
  pos_ += left_;
  return true;
}

bool SubBlocks::Finish() {
  left_ = 0;
  while (NextBlock()) left_ = 0;
  return terminated_;
}

void LzwDecoder::Decode(SubBlocks& data, int min_code_size, LiteralMap map, FrameTarget& target) {
  if (target.width <= 0 || target.height <= 0) return;
  RowWriter out(target);
  if (!out.Shows()) return;
  Run(data, min_code_size, map, out);
  out.Finish();
}

void LzwDecoder::Check(SubBlocks& data, int min_code_size, uint64_t pixels) {
  if (pixels == 0) return;
  PixelCounter out(pixels);
  Run(data, min_code_size, LiteralMap{}, out);
}

void LzwDecoder::ExpandFront(int code, uint8_t* out, int n) const {
  int i = length_[code] - 1;
  for (; i >= n; --i) code = prefix_[code];
  for (; i > 0; --i) {
    out[i] = suffix_[code];
    code = prefix_[code];
  }
  if (n > 0) out[0] = suffix_[code];
}

template <class Output>
void LzwDecoder::Run(SubBlocks& data, int min_code_size, LiteralMap map, Output& out) {
  Start(min_code_size, map, Output::kExpands);
  BitReader in(data);
  int prev = -1, code = 0;
  while (in.Read(bits_, code)) {
    ++codes_read_;
    if (code == clear_code_) {
      Clear();
      prev = -1;
      continue;
    }
    if (code == end_code_) return;
    // Entries only ever extend an older code, so these are the only ways a
    // code can point at itself or past the table.
    if (code > next_ || (code == next_ && prev < 0)) Fail(Fault::kCorruptData);
    if (prev >= 0 && next_ < Sizes::kMaxCodes) {
      if constexpr (Output::kExpands)
        Add(prev, code == next_ ? first_[prev] : first_[code]);
      else
        AddLength(prev);
    }
    if (!out.Put(*this, code)) return;
    prev = code;
    if (next_ >= (1 << bits_) && bits_ < Sizes::kMaxCodeBits) ++bits_;
  }
}

// The literal entries are set only for a frame whose pixels are expanded: a
// frame that is only walked needs no more than their length, which is one,
// and a file may hold millions of such frames.
void LzwDecoder::Start(int min_code_size, LiteralMap map, bool expands) {
  if (min_code_size < 0 || min_code_size > Sizes::kMaxMinCodeSize) Fail(Fault::kCorruptData);
  min_bits_ = min_code_size + 1;
  clear_code_ = 1 << min_code_size;
  end_code_ = clear_code_ + 1;
  if (expands) entries_set_ += uint64_t(clear_code_);
  for (int i = 0; expands && i < clear_code_; ++i) {
    uint8_t index = i < map.table_size ? uint8_t(i) : map.beyond_table;
    prefix_[i] = 0;
    length_[i] = 1;
    suffix_[i] = first_[i] = index;
  }
  Clear();
}

void LzwDecoder::Clear() {
  next_ = clear_code_ + 2;
  bits_ = min_bits_;
}

void LzwDecoder::Add(int prefix, uint8_t last) {
  prefix_[next_] = uint16_t(prefix);
  suffix_[next_] = last;
  first_[next_] = first_[prefix];
  length_[next_] = uint16_t(length_[prefix] + 1);
  ++next_;
}

void LzwDecoder::AddLength(int prefix) {
  length_[next_] = uint16_t(WalkedLength(prefix) + 1);
  ++next_;
}

}  // namespace pp::gif
