// Decodes arbitrary bytes as a PNG file; a refusal must be a pp::Error, and a
// picture that loads must be a well-formed bitmap.
#include <cstdint>
#include <cstdlib>

#include "platform/codecs/png_object.h"
#include "platform/error.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckBitmap(const pp::TBitmap& b) {
  Check(b.Width() > 0 && b.Height() > 0 && b.Width() <= 65535 && b.Height() <= 65535);
  Check(int64_t(b.Width()) * b.Height() <= pp::kMaxPixels);
  Check(b.Stride() == (size_t(b.Width()) * size_t(b.Bpp()) + 7) / 8);
  Check(b.Pixels().size() == b.Stride() * size_t(b.Height()));
  if (b.Bpp() == 24) {
    Check(b.Palette().empty());
    return;
  }
  Check(b.Bpp() == 1 || b.Bpp() == 4 || b.Bpp() == 8);
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) Check(size_t(b.IndexAt(x, y)) < b.Palette().size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pp::TPNGObject png;
  pp::TBitmap bitmap;
  try {
    png.LoadFromData(data, size);
  } catch (const pp::Error&) {
    return 0;
  }
  png.AssignTo(bitmap);
  CheckBitmap(bitmap);
  return 0;
}
