// Reads arbitrary bytes as a bitmap file; a refusal must be a pp::Error that
// leaves the bitmap as it was, and a picture that loads must be a
// well-formed bitmap whose every index names a palette entry.
#include <cstdint>
#include <cstdlib>

#include "platform/codecs/bmp_header.h"
#include "platform/codecs/bmp_reader.h"
#include "platform/error.h"

namespace {

// Larger pictures are skipped: a small file may declare a picture of up to
// the pixel cap, and zero-filling it only spends the fuzzer's time (the rows
// read are bounded by the data either way; the cap is covered by the tests).
constexpr int64_t kMaxFuzzPixels = int64_t{1} << 22;

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckBitmap(const pp::TBitmap& b) {
  Check(int64_t(b.Width()) * b.Height() <= pp::kMaxPixels);
  Check(b.Stride() == (size_t(b.Width()) * size_t(b.Bpp()) + 7) / 8);
  Check(b.Pixels().size() == b.Stride() * size_t(b.Height()));
  Check(!b.Transparent());
  if (b.Bpp() == 24) {
    Check(b.Palette().empty());
    return;
  }
  Check(b.Bpp() == 1 || b.Bpp() == 4 || b.Bpp() == 8);
  Check(b.Palette().size() == size_t(1) << b.Bpp());
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) Check(size_t(b.IndexAt(x, y)) < b.Palette().size());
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
  CheckBitmap(bitmap);
  return 0;
}
