// GIF decoder under the fuzzer: any input either fails with pp::Error or
// gives a bitmap that is whole and consistent.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "bitmap_invariants.h"
#include "platform/codecs/gif_image.h"
#include "platform/error.h"

namespace {

using pp::fuzz::Check;

// The first frame is 8-bit with its table or 24-bit over white, never marked.
void CheckFormat(const pp::TBitmap& b) {
  pp::fuzz::CheckBitmap(b);
  Check(b.Bpp() == 8 || b.Bpp() == 24);
  Check(!b.Transparent());
}

// Logical screens above this are skipped: a 33-byte file may rightly ask for
// a 2^28-pixel white picture, which takes seconds to allocate and fill under
// the sanitizers. The cap itself is covered by the unit tests.
constexpr int64_t kMaxFuzzedScreen = int64_t{1} << 22;

bool ScreenTooLargeToFuzz(const uint8_t* data, size_t size) {
  size_t at = size >= 3 && std::memcmp(data, "GIF", 3) == 0 ? 0 : 4;
  if (size < at + 10) return false;
  int64_t width = data[at + 6] | data[at + 7] << 8, height = data[at + 8] | data[at + 9] << 8;
  return width * height > kMaxFuzzedScreen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (ScreenTooLargeToFuzz(data, size)) return 0;
  pp::TGIFImage gif;
  pp::TBitmap bitmap;
  try {
    gif.LoadFromData(data, size);
  } catch (const pp::Error&) {
    return 0;
  }
  gif.AssignTo(bitmap);
  CheckFormat(bitmap);
  return 0;
}
