// Decodes arbitrary bytes as a PNG file; a refusal must be a pp::Error, and a
// picture that loads must be a well-formed bitmap.
#include <cstdint>
#include <cstdlib>

#include "bitmap_invariants.h"
#include "platform/codecs/png_object.h"
#include "platform/error.h"

namespace {

using pp::fuzz::Check;

void CheckFormat(const pp::TBitmap& b) {
  pp::fuzz::CheckBitmap(b);
  Check(b.Width() > 0 && b.Height() > 0 && b.Width() <= 65535 && b.Height() <= 65535);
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
  CheckFormat(bitmap);
  return 0;
}
