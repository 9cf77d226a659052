#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/byte_source.h"

namespace pp::test {

// Reads a piece at a time and scrambles what is dropped, so a decoder that
// looked back at dropped bytes, in the data or by a copy, would see garbage.
// A restart reads everything again from the start, as a file source does.
class PieceSource final : public ByteSource {
 public:
  PieceSource(const std::vector<uint8_t>& bytes, size_t piece)
      : original_(bytes), bytes_(bytes), piece_(piece) {
    static const uint8_t kNothing = 0;
    data_ = bytes_.empty() ? &kNothing : bytes_.data();
    size_ = bytes_.size();
  }
  size_t Copy(uint64_t offset, uint8_t* out, size_t n) override {
    MemorySource whole(bytes_.data(), bytes_.size());
    return whole.Copy(offset, out, n);
  }
  void Drop(uint64_t before) override {
    before = std::min<uint64_t>(before, size_);
    for (uint64_t i = dropped_; i < before; ++i) bytes_[size_t(i)] = uint8_t(i * 31 + 7);
    dropped_ = std::max(dropped_, before);
  }
  void Restart() override {
    std::copy(original_.begin(), original_.begin() + long(dropped_), bytes_.begin());
    ready_ = dropped_ = 0;
  }
  // The most bytes that were readable at Data() at once, dropped ones left out.
  uint64_t MostHeld() const { return most_held_; }

 private:
  bool Fill(uint64_t end) override {
    if (end > size_) return false;
    ready_ = std::min<uint64_t>(size_, std::max<uint64_t>(end, ready_ + piece_));
    most_held_ = std::max(most_held_, ready_ - std::min(dropped_, ready_));
    return true;
  }
  const std::vector<uint8_t> original_;
  std::vector<uint8_t> bytes_;
  size_t piece_;
  uint64_t dropped_ = 0, most_held_ = 0;
};

}  // namespace pp::test
