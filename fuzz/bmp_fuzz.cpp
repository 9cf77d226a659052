// Reads arbitrary bytes as a bitmap file; a refusal must be a pp::Error that
// leaves the bitmap as it was, and a picture that loads must be a
// well-formed bitmap whose every index names a palette entry.
#include <cstdint>
#include <cstdlib>

#include "bitmap_invariants.h"
#include "platform/codecs/bmp_header.h"
#include "platform/codecs/bmp_reader.h"
#include "platform/error.h"

namespace {

using pp::fuzz::Check;

// Larger pictures are skipped: a small file may declare a picture of up to
// the pixel cap, and zero-filling it only spends the fuzzer's time (the rows
// read are bounded by the data either way; the cap is covered by the tests).
constexpr int64_t kMaxFuzzPixels = int64_t{1} << 22;

// Bitmap files keep indexed depths with a full 2^bpp palette and never mark.
void CheckFormat(const pp::TBitmap& b) {
  pp::fuzz::CheckBitmap(b);
  Check(!b.Transparent());
  if (b.Bpp() != 24) Check(b.Palette().size() == size_t(1) << b.Bpp());
}

bool TooLargeToFuzz(const uint8_t* data, size_t size) {
  try {
    pp::BmpHeader h = pp::ReadBmpHeader(data, size);
    return int64_t(h.width) * h.height > kMaxFuzzPixels;
  } catch (const pp::Error&) {
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (TooLargeToFuzz(data, size)) return 0;
  pp::TBitmap bitmap;
  bitmap.SetSize(3, 2, 24);
  bitmap.SetTransparent({1, 2, 3});
  try {
    pp::ReadBitmapData(data, size, bitmap);
  } catch (const pp::Error&) {
    Check(bitmap.Width() == 3 && bitmap.Height() == 2 && bitmap.Transparent());
    return 0;
  }
  CheckFormat(bitmap);
  return 0;
}
