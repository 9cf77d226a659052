#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/byte_source.h"
#include "platform/graphics/bitmap.h"

namespace pp {

enum class BmpCompression : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

// What the headers of a bitmap file say, checked against the file: the
// colour table is read, and the pixel data starts right behind it.
struct BmpHeader {
  int width = 0, height = 0;
  bool top_down = false;
  int bpp = 0;
  BmpCompression compression = BmpCompression::kRgb;
  uint32_t masks[3] = {};    // red, green, blue, for 16 and 32 bits per pixel
  std::vector<Rgb> palette;  // 2^bpp entries for the indexed formats
  size_t pixel_offset = 0;
};

// Reads the file header, the info header, the bit-field masks and the colour
// table. Throws "Stream read error" when the file ends inside them and
// "Bitmap image is not valid" for a header that cannot be decoded.
BmpHeader ReadBmpHeader(ByteSource& in);

// The shared messages of the bitmap-file reader.
[[noreturn]] void FailBmpNotValid();
[[noreturn]] void FailBmpReadError();

}  // namespace pp
