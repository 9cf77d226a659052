#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace pp {

// A source lets go of the bytes a decoder has passed in steps of this size;
// a decoder that must walk all its data before it decodes any of it (a
// multi-scan JPEG file, for its scans) makes data of up to this size
// readable whole, so that it is read once.
inline constexpr uint64_t kSourceStepBytes = uint64_t(4) << 20;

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
  // The data is to be read again from its start, as a decode that follows a
  // look at the header does: bytes dropped since are read again when asked.
  virtual void Restart() {}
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

}  // namespace pp
