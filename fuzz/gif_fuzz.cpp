// Decodes arbitrary bytes as a GIF file, whole and sampled for a tile (see
// decode_harness.h).
#include <cstdint>

#include "decode_harness.h"
#include "platform/codecs/gif_decoder.h"

namespace {

using pp::fuzz::Check;

// The first frame is 8-bit with its table or 24-bit over white, never marked.
void CheckFormat(const pp::TBitmap& b) {
  pp::fuzz::CheckBitmap(b);
  Check(b.Bpp() == 8 || b.Bpp() == 24);
  Check(!b.Transparent());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pp::fuzz::DecodeBothWays<pp::GifDecoder>(data, size, CheckFormat);
  return 0;
}
