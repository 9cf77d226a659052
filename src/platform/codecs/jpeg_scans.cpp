#include "platform/codecs/jpeg_scans.h"

#include <cstring>

namespace pp {

namespace {

constexpr int kSoi = 0xD8, kEoi = 0xD9, kSos = 0xDA, kTem = 0x01;
constexpr int kRst0 = 0xD0, kRst7 = 0xD7;

// Reads forward through the data a window at a time, copied out of the
// source so that the source keeps none of it. It owns nothing that needs
// destroying: libjpeg may jump out past it.
class Walk {
 public:
  Walk(ByteSource& in, uint64_t at) : in_(in), pos_(at) {}

  // The next byte, or -1 at the end of the data.
  int Next() {
    if (!Cover()) return -1;
    return window_[size_t(pos_++ - start_)];
  }
  // Moves past the next 0xFF byte; false at the end of the data.
  bool PastNextFF() {
    while (Cover()) {
      const uint8_t* from = window_ + (pos_ - start_);
      const size_t left = size_t(start_ + length_ - pos_);
      if (const void* ff = std::memchr(from, 0xFF, left)) {
        pos_ += uint64_t(static_cast<const uint8_t*>(ff) - from) + 1;
        return true;
      }
      pos_ += left;
    }
    return false;
  }
  void Skip(uint64_t n) { pos_ += n; }

 private:
  bool Cover() {
    if (pos_ >= start_ && pos_ < start_ + length_) return true;
    start_ = pos_;
    length_ = in_.Copy(pos_, window_, sizeof window_);
    return length_ > 0;
  }

  ByteSource& in_;
  uint64_t pos_, start_ = 0;
  size_t length_ = 0;
  uint8_t window_[16 * 1024];
};

// Markers that stand alone: in entropy-coded data a zero stuffs a data byte
// of 0xFF, and restart markers separate its intervals.
bool StandsAlone(int marker) {
  return marker == 0 || marker == kTem || marker == kSoi || (marker >= kRst0 && marker <= kRst7);
}

}  // namespace

uint64_t CountJpegScans(ByteSource& in, uint64_t at_most) {
  Walk walk(in, 2);
  uint64_t scans = 0;
  while (walk.PastNextFF()) {
    int marker = walk.Next();
    while (marker == 0xFF) marker = walk.Next();  // fill bytes
    if (marker < 0 || marker == kEoi) break;
    if (StandsAlone(marker)) continue;
    if (marker == kSos && ++scans > at_most) break;
    const int high = walk.Next(), low = walk.Next();
    if (low < 0) break;
    // A scan's header is skipped; its entropy-coded data is walked for the
    // marker that ends it.
    const int length = high << 8 | low;
    walk.Skip(length >= 2 ? uint64_t(length - 2) : 0);
  }
  return scans;
}

}  // namespace pp
