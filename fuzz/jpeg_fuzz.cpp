// Decodes arbitrary bytes as a JPEG file, whole and sampled for a tile (see
// decode_harness.h), and reads its Exif orientation and its size from the
// header alone.
#include <cstdint>

#include "decode_harness.h"
#include "platform/codecs/jpeg_decoder.h"
#include "platform/codecs/jpeg_exif.h"

namespace {

using pp::fuzz::Check;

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
  // The size the header alone tells, turned as the Exif says, is the picture's.
  pp::fuzz::DecodeBothWays<pp::JpegDecoder>(data, size, [&](const pp::TBitmap& b) {
    CheckFormat(b);
    pp::MemorySource in(data, size);
    const pp::Size shown = pp::ReadJpegSize(in);
    Check(shown.width == b.Width() && shown.height == b.Height());
  });
  return 0;
}
