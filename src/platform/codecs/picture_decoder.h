#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/byte_source.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/picture_target.h"
#include "platform/memory/blocks.h"

namespace pp {

// What one decode may spend. The defaults are what the program uses; the
// fuzz targets set smaller ones.
struct DecodeLimits {
  // Largest picture, in pixels; "Picture too large" beyond it. It bounds
  // the JPEG library's coefficient buffer too: a multi-scan picture may hold
  // what a picture of max_pixels with its sampling needs (a sixty-fourth
  // more for padding), so any picture within the cap decodes but a thin one
  // whose padding to whole blocks would take far more does not.
  int64_t max_pixels = kMaxPixels;
  // Progressive and multi-scan JPEG pictures are decoded scan by scan over
  // the whole picture; scans times pixels (padded to whole blocks) is
  // bounded. A usual progressive file (10 scans) may have up to 214
  // megapixels, a 16-megapixel one 128 scans.
  int64_t max_scan_pixels = int64_t{1} << 31;
};

// What decoding one file will hold at once, as far as its header tells.
struct WorkingMemory {
  // What the picture takes while it is decoded whole: the decoded picture,
  // or the decoder's copy of it where that is larger (the coefficients of a
  // multi-scan JPEG picture with full-size colour or four components).
  int64_t picture_bytes = 0;
  int64_t working_bytes = 0;  // the decoder's own buffers beside it, when large
  // What reading the file holds of it at once, for a caller that counts it
  // (the decoders leave it at 0).
  int64_t file_bytes = 0;
};

// One picture format: the bytes of a file in, read as far as the picture
// needs them, the picture out through a target, within the limits. A
// decoder object may be reused for any number of files and keeps nothing of
// a picture between them. Failures throw pp::Error with the user's message;
// the target's bitmap is then left empty, never half a picture.
class PictureDecoder {
 public:
  virtual ~PictureDecoder() = default;

  void Decode(ByteSource& in, PictureTarget& target) {
    try {
      Run(in, target);
      in.ThrowIfReadFailed();
      target.Finish();
    } catch (...) {
      target.Bitmap().Clear();
      in.ThrowIfReadFailed();
      throw;
    }
  }
  void Decode(const uint8_t* data, size_t size, PictureTarget& target) {
    MemorySource in(data, size);
    Decode(in, target);
  }
  // Reads the header only, letting go of what it passes as a decode does,
  // and leaves `in` to be decoded from the start; a header that cannot be
  // read tells nothing (the decode says why).
  virtual WorkingMemory Estimate(ByteSource& /*in*/) { return {}; }
  // How much work decoding the picture is, judged from the first bytes of
  // its file (`ready` of them, of a file of file_size bytes) without reading
  // more: about the pixels a single-scan JPEG decode of the same cost makes,
  // or 0 when the bytes do not tell. For ordering work, never for limits.
  virtual int64_t Work(const uint8_t* /*head*/, size_t /*ready*/, uint64_t /*file_size*/) {
    return 0;
  }
  // Where a decoder that holds large buffers outside the heap takes them.
  virtual void SetBlockStore(BlockStore& /*store*/) {}
  void SetLimits(const DecodeLimits& limits) { limits_ = limits; }
  const DecodeLimits& Budget() const { return limits_; }

 protected:
  virtual void Run(ByteSource& in, PictureTarget& target) = 0;

 private:
  DecodeLimits limits_;
};

}  // namespace pp
