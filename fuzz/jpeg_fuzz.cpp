// Decodes arbitrary bytes as a JPEG file; a refusal must be a pp::Error that
// leaves the bitmap as it was, and a picture that decodes must be a
// well-formed bitmap.
#include <cstdint>
#include <cstdlib>

#include "bitmap_invariants.h"
#include "platform/codecs/jpeg_exif.h"
#include "platform/codecs/jpeg_image.h"
#include "platform/error.h"

namespace {

using pp::fuzz::Check;

// Pictures above this only spend the fuzzer's time on zero-filling rows of a
// tiny file; the pixel cap itself is covered by the unit tests.
constexpr int64_t kMaxFuzzPixels = int64_t{1} << 22;

// JPEG gives colour at 24 bits or grey at 8 through a palette, never marked.
void CheckFormat(const pp::TBitmap& b) {
  pp::fuzz::CheckBitmap(b);
  Check(b.Width() > 0 && b.Height() > 0);
  Check(b.Bpp() == 24 || (b.Bpp() == 8 && !b.Palette().empty()));
  Check(!b.Transparent());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int orientation = pp::ReadExifOrientation(data, size);
  Check(orientation >= 1 && orientation <= 8);
  pp::TJPEGImage jpeg;
  pp::TBitmap bitmap;
  bitmap.SetSize(3, 2, 24);
  bitmap.SetTransparent({1, 2, 3});
  try {
    jpeg.LoadFromData(data, size);
    if (int64_t(jpeg.Width()) * jpeg.Height() > kMaxFuzzPixels) return 0;
    jpeg.AssignTo(bitmap);
  } catch (const pp::Error&) {
    Check(bitmap.Width() == 3 && bitmap.Height() == 2 && bitmap.Transparent());
    return 0;
  }
  CheckFormat(bitmap);
  return 0;
}
