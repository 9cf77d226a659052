// Decodes arbitrary bytes as a PNG file, whole and sampled for a tile (see
// decode_harness.h).
#include <zlib.h>

#include <cstdint>

#include "decode_harness.h"
#include "platform/codecs/png_decoder.h"

namespace {

using pp::fuzz::Check;

void CheckFormat(const pp::TBitmap& b) {
  pp::fuzz::CheckBitmap(b);
  Check(b.Width() > 0 && b.Height() > 0 && b.Width() <= 65535 && b.Height() <= 65535);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pp::fuzz::DecodeBothWays<pp::PngDecoder>(data, size, CheckFormat);
  return 0;
}

#ifdef PP_LIBFUZZER
extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t max_size);

// A mutation nearly always breaks the checksum of the chunk it lands in, and
// the decoder reads no further: three mutants in four have their chunks'
// checksums mended, so that the fuzzer gets past them; the rest keep theirs.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t max_size,
                                          unsigned seed) {
  size = LLVMFuzzerMutate(data, size, max_size);
  if (seed % 4 == 0) return size;
  auto be32 = [](const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
  };
  for (size_t at = 8; at + 12 <= size;) {
    const uint32_t length = be32(data + at);
    if (length > size - at - 12) break;
    uint8_t* stored = data + at + 8 + length;
    const uint32_t crc = uint32_t(crc32(0, data + at + 4, uInt(length) + 4));
    for (int i = 0; i < 4; ++i) stored[i] = uint8_t(crc >> (24 - 8 * i));
    at += size_t(length) + 12;
  }
  return size;
}
#endif
