#pragma once

// GIF files built byte by byte in tests: a header with its global colour
// table, extensions, frames from LZW codes or from pixels, the trailer.

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/graphics/bitmap.h"

namespace pp::test {

using Bytes = std::vector<uint8_t>;

inline void Le16(Bytes& out, int v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

// Packs codes least significant bit first, each with its own width.
class CodeWriter {
 public:
  void Put(int code, int bits) {
    acc_ |= uint32_t(code) << used_;
    used_ += bits;
    while (used_ >= 8) Flush();
  }
  Bytes Done() {
    if (used_ > 0) Flush();
    return bytes_;
  }

 private:
  void Flush() {
    bytes_.push_back(uint8_t(acc_));
    acc_ >>= 8;
    used_ = used_ >= 8 ? used_ - 8 : 0;
  }
  Bytes bytes_;
  uint32_t acc_ = 0;
  int used_ = 0;
};

// Every pixel as a literal code: the table still grows behind each code, so
// the widths follow it; a clear code comes before the table would overflow.
inline Bytes EncodeLiterals(const std::vector<int>& pixels, int min_code_size,
                            bool end_code = true) {
  CodeWriter w;
  const int clear = 1 << min_code_size;
  int bits = min_code_size + 1, next = clear + 2;
  bool first = true;
  w.Put(clear, bits);
  for (int p : pixels) {
    w.Put(p, bits);
    if (!first) ++next;
    first = false;
    if (next >= (1 << bits) && bits < 12) ++bits;
    if (next == 4096) {
      w.Put(clear, bits);
      bits = min_code_size + 1;
      next = clear + 2;
      first = true;
    }
  }
  if (end_code) w.Put(clear + 1, bits);
  return w.Done();
}

inline Bytes Table(const std::vector<Rgb>& colors) {
  Bytes out;
  for (const Rgb& c : colors) out.insert(out.end(), {c.r, c.g, c.b});
  return out;
}

// log2(entries) - 1, the size field of a colour table of 2..256 entries.
inline uint8_t SizeField(size_t entries) {
  uint8_t f = 0;
  while ((size_t(2) << f) < entries) ++f;
  return f;
}

class GifFile {
 public:
  GifFile(int width, int height, const std::vector<Rgb>& global = {}) {
    bytes_ = {'G', 'I', 'F', '8', '9', 'a'};
    Le16(bytes_, width);
    Le16(bytes_, height);
    bytes_.push_back(global.empty() ? 0 : uint8_t(0x80 | SizeField(global.size())));
    bytes_.insert(bytes_.end(), {0, 0});
    Append(Table(global));
  }

  GifFile& Append(const Bytes& b) {
    bytes_.insert(bytes_.end(), b.begin(), b.end());
    return *this;
  }
  GifFile& Extension(uint8_t label, const std::vector<Bytes>& blocks) {
    Append({0x21, label});
    for (const Bytes& b : blocks) Append(SubBlock(b));
    return Append({0});
  }
  struct Frame {
    Frame(int l, int t, int w, int h, std::vector<Rgb> table = {}, bool interlace = false,
          int code_size = 2)
        : left(l),
          top(t),
          width(w),
          height(h),
          local(std::move(table)),
          interlaced(interlace),
          min_code_size(code_size) {}
    int left, top, width, height;
    std::vector<Rgb> local;
    bool interlaced;
    int min_code_size;
  };
  GifFile& ImageData(const Frame& f, const Bytes& lzw, bool terminated = true) {
    Append({0x2C});
    for (int v : {f.left, f.top, f.width, f.height}) Le16(bytes_, v);
    uint8_t flags = uint8_t((f.interlaced ? 0x40 : 0) |
                            (f.local.empty() ? 0 : 0x80 | SizeField(f.local.size())));
    Append({flags});
    Append(Table(f.local));
    Append({uint8_t(f.min_code_size)});
    for (size_t at = 0; at < lzw.size(); at += 255)
      Append(SubBlock(
          Bytes(lzw.begin() + long(at), lzw.begin() + long(std::min(at + 255, lzw.size())))));
    return terminated ? Append({0}) : *this;
  }
  GifFile& Image(const Frame& f, const std::vector<int>& pixels) {
    return ImageData(f, EncodeLiterals(pixels, f.min_code_size));
  }
  GifFile& Trailer() { return Append({0x3B}); }
  const Bytes& bytes() const { return bytes_; }

 private:
  static Bytes SubBlock(const Bytes& b) {
    Bytes out{uint8_t(b.size())};
    out.insert(out.end(), b.begin(), b.end());
    return out;
  }
  Bytes bytes_;
};

}  // namespace pp::test
