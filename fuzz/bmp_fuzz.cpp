// Decodes arbitrary bytes as a bitmap file, whole and sampled for a tile (see
// decode_harness.h).
#include <cstdint>

#include "decode_harness.h"
#include "platform/codecs/bmp_reader.h"

namespace {

using pp::fuzz::Check;

// Bitmap files keep indexed depths with a full 2^bpp palette and never mark.
void CheckFormat(const pp::TBitmap& b) {
  pp::fuzz::CheckBitmap(b);
  Check(!b.Transparent());
  if (b.Bpp() != 24) Check(b.Palette().size() == size_t(1) << b.Bpp());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pp::fuzz::DecodeBothWays<pp::BmpDecoder>(data, size, CheckFormat);
  return 0;
}
