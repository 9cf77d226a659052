#include "platform/codecs/gif_lzw.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace pp::gif {
namespace {

// Codes are packed least significant bit first.
class BitReader {
 public:
  BitReader(const uint8_t* data, size_t size)
      : data_(data), size_(size), end_(uint64_t(size) * 8) {}

  bool Read(int bits, int& code) {
    if (pos_ + uint64_t(bits) > end_) return false;
    size_t i = size_t(pos_ >> 3);
    uint32_t v = i + 3 <= size_ ? Load(i, 3) : Load(i, size_ - i);
    code = int((v >> (pos_ & 7)) & ((1u << bits) - 1));
    pos_ += uint64_t(bits);
    return true;
  }

 private:
  uint32_t Load(size_t i, size_t n) const {
    uint32_t v = 0;
    for (size_t k = 0; k < n; ++k) v |= uint32_t(data_[i + k]) << (8 * k);
    return v;
  }

  const uint8_t* data_;
  size_t size_;
  uint64_t end_, pos_ = 0;
};

// Lays the decoded strings into the rows of a shown frame.
class RowWriter {
 public:
  explicit RowWriter(FrameTarget& target) : t_(target), spare_(size_t(target.width)) {
    row_ = RowAt(0);
  }

  // False once the frame is full.
  bool Put(const LzwDecoder& lzw, int code) {
    int length = lzw.Length(code);
    if (length <= t_.width - col_) {
      lzw.Expand(code, row_ + col_);
      col_ += length;
      return col_ < t_.width || NextRow();
    }
    uint8_t string[Limits::kMaxCodes];
    lzw.Expand(code, string);
    for (int done = 0; done < length;) {
      int n = std::min(length - done, t_.width - col_);
      std::memcpy(row_ + col_, string + done, size_t(n));
      done += n;
      col_ += n;
      if (col_ == t_.width && !NextRow()) return false;
    }
    return true;
  }

  // A row that the data left half done keeps index 0 in its missing pixels.
  void Finish() {
    if (col_ == 0 || rows_ == t_.height) return;
    std::memset(row_ + col_, 0, size_t(t_.width - col_));
    Commit();
  }

 private:
  static constexpr int kPassStart[] = {0, 4, 2, 1};
  static constexpr int kPassStep[] = {8, 8, 4, 2};

  uint8_t* RowAt(int y) {
    bool visible = y < t_.visible_height && t_.visible_width == t_.width;
    uint8_t* direct = visible ? t_.sink->DirectRow(y) : nullptr;
    return direct ? direct : spare_.data();
  }

  void Commit() {
    if (y_ < t_.visible_height && t_.visible_width > 0) t_.sink->RowDone(y_, row_);
  }

  bool NextRow() {
    Commit();
    if (++rows_ == t_.height) return false;
    if (!t_.interlaced) {
      ++y_;
    } else {
      y_ += kPassStep[pass_];
      while (y_ >= t_.height && pass_ < 3) y_ = kPassStart[++pass_];
    }
    row_ = RowAt(y_);
    col_ = 0;
    return true;
  }

  FrameTarget& t_;
  std::vector<uint8_t> spare_;
  uint8_t* row_ = nullptr;
  int col_ = 0, y_ = 0, rows_ = 0, pass_ = 0;
};

class PixelCounter {
 public:
  explicit PixelCounter(uint64_t pixels) : left_(pixels) {}
  bool Put(const LzwDecoder& lzw, int code) {
    uint64_t n = uint64_t(lzw.Length(code));
    if (n >= left_) return false;
    left_ -= n;
    return true;
  }

 private:
  uint64_t left_;
};

}  // namespace

void LzwDecoder::Decode(const uint8_t* data, size_t size, int min_code_size, LiteralMap map,
                        FrameTarget& target) {
  if (target.width <= 0 || target.height <= 0) return;
  RowWriter out(target);
  Run(data, size, min_code_size, map, out);
  out.Finish();
}

void LzwDecoder::Check(const uint8_t* data, size_t size, int min_code_size, uint64_t pixels) {
  if (pixels == 0) return;
  PixelCounter out(pixels);
  Run(data, size, min_code_size, LiteralMap{}, out);
}

void LzwDecoder::Expand(int code, uint8_t* out) const {
  for (int i = length_[code] - 1; i > 0; --i) {
    out[i] = suffix_[code];
    code = prefix_[code];
  }
  out[0] = suffix_[code];
}

template <class Output>
void LzwDecoder::Run(const uint8_t* data, size_t size, int min_code_size, LiteralMap map,
                     Output& out) {
  Start(min_code_size, map);
  BitReader in(data, size);
  int prev = -1, code = 0;
  while (in.Read(bits_, code)) {
    if (code == clear_code_) {
      Clear();
      prev = -1;
      continue;
    }
    if (code == end_code_) return;
    // Entries only ever extend an older code, so these are the only ways a
    // code can point at itself or past the table.
    if (code > next_ || (code == next_ && prev < 0)) Fail(Fault::kCorruptData);
    if (prev >= 0 && next_ < Limits::kMaxCodes)
      Add(prev, code == next_ ? first_[prev] : first_[code]);
    if (!out.Put(*this, code)) return;
    prev = code;
    if (next_ >= (1 << bits_) && bits_ < Limits::kMaxCodeBits) ++bits_;
  }
}

void LzwDecoder::Start(int min_code_size, LiteralMap map) {
  if (min_code_size < 0 || min_code_size > Limits::kMaxMinCodeSize) Fail(Fault::kCorruptData);
  min_bits_ = min_code_size + 1;
  clear_code_ = 1 << min_code_size;
  end_code_ = clear_code_ + 1;
  for (int i = 0; i < clear_code_; ++i) {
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

}  // namespace pp::gif
