// GIF decoder under the fuzzer: any input either fails with pp::Error or
// gives a bitmap that is whole and consistent.
#include <cstdint>
#include <cstdlib>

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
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
