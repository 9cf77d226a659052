// GIF decoder under the fuzzer: any input either fails with pp::Error or
// gives a bitmap that is whole and consistent.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/codecs/gif_image.h"
#include "platform/error.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckBitmap(const pp::TBitmap& b) {
  Check(b.Width() >= 0 && b.Height() >= 0);
  Check(int64_t(b.Width()) * b.Height() <= pp::kMaxPixels);
  Check(b.Bpp() == 8 || b.Bpp() == 24);
  Check(b.Pixels().size() == b.Stride() * size_t(b.Height()));
  Check(b.Stride() == size_t(b.Width()) * size_t(b.Bpp() / 8));
  Check(!b.Transparent());
  if (b.Bpp() == 24) {
    Check(b.Palette().empty());
    return;
  }
  Check(b.Palette().size() <= 256);
  for (uint8_t index : b.Pixels()) Check(index < b.Palette().size());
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
  CheckBitmap(bitmap);
  return 0;
}
