// Decodes arbitrary bytes as a PNG file, whole and sampled for a tile (see
// decode_harness.h).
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
