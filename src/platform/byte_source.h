#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace pp {

// The bytes of one picture file as a decoder reads them. Data() is the start
// of a region as large as the whole data; bytes [0, end) are there once
// Need(end) said so. A source over a file reads them only then, so what lies
// past the end of a picture is never read and takes no memory.
class ByteSource {
 public:
  virtual ~ByteSource() = default;

  // How many bytes the data holds: the file's size when it was opened, less
  // once reading finds the file shorter.
  uint64_t Size() const { return size_; }
  const uint8_t* Data() const { return data_; }
  // How many bytes are readable at Data() without reading more.
  uint64_t Ready() const { return ready_; }
  // Makes bytes [0, end) readable at Data(); false when the data ends first.
  bool Need(uint64_t end) { return end <= ready_ || Fill(end); }
  // Bytes [offset, offset + n) made readable, or nullptr when the data ends
  // before them.
  const uint8_t* At(uint64_t offset, uint64_t n) {
    return n <= size_ && offset <= size_ - n && Need(offset + n) ? data_ + offset : nullptr;
  }
  // Copies up to n bytes at offset into out without making them readable at
  // Data(), for data that is looked at once; returns how many there were.
  virtual size_t Copy(uint64_t offset, uint8_t* out, size_t n) = 0;
  // Bytes before offset will not be looked at again, so their memory may go.
  virtual void Drop(uint64_t /*before*/) {}
  // Throws the error that stopped reading, if there was one: a file that
  // could not be read fails with that, whatever was made of its first bytes.
  virtual void ThrowIfReadFailed() const {}

 protected:
  // Reads at least up to end, when the data holds that much.
  virtual bool Fill(uint64_t end) = 0;

  const uint8_t* data_ = nullptr;
  uint64_t size_ = 0, ready_ = 0;
};

// Bytes that are all in memory already.
class MemorySource final : public ByteSource {
 public:
  MemorySource(const uint8_t* data, size_t size) {
    static const uint8_t kNothing = 0;
    data_ = size ? data : &kNothing;
    size_ = ready_ = size;
  }
  size_t Copy(uint64_t offset, uint8_t* out, size_t n) override {
    if (offset >= size_) return 0;
    n = size_t(std::min<uint64_t>(n, size_ - offset));
    if (n) std::memcpy(out, data_ + offset, n);
    return n;
  }

 private:
  bool Fill(uint64_t) override { return false; }
};

// Another source's bytes, none of them ever dropped: for a header that is
// read again with the rest.
class KeepingSource final : public ByteSource {
 public:
  explicit KeepingSource(ByteSource& in) : in_(in) {
    data_ = in.Data();
    size_ = in.Size();
  }
  size_t Copy(uint64_t offset, uint8_t* out, size_t n) override { return in_.Copy(offset, out, n); }
  void ThrowIfReadFailed() const override { in_.ThrowIfReadFailed(); }

 private:
  bool Fill(uint64_t end) override {
    const bool held = in_.Need(end);
    size_ = in_.Size();
    ready_ = in_.Ready();
    return held;
  }
  ByteSource& in_;
};

}  // namespace pp
