#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/graphics/bitmap.h"

namespace pp::fuzz {

inline void Check(bool ok) {
  if (!ok) std::abort();
}

// What every decoded picture must be, whatever the input: within the cap,
// its buffer exactly its rows, and every index naming a palette entry.
inline void CheckBitmap(const TBitmap& b) {
  Check(b.Width() >= 0 && b.Height() >= 0);
  Check(int64_t(b.Width()) * b.Height() <= kMaxPixels);
  Check(b.Stride() == (size_t(b.Width()) * size_t(b.Bpp()) + 7) / 8);
  Check(b.Pixels().size() == b.Stride() * size_t(b.Height()));
  if (b.Bpp() == 24) {
    Check(b.Palette().empty());
    return;
  }
  Check(b.Bpp() == 1 || b.Bpp() == 4 || b.Bpp() == 8);
  Check(b.Palette().size() <= 256);
  // Row by row: the largest index of each row against the palette.
  const int bpp = b.Bpp(), mask = (1 << bpp) - 1;
  for (int y = 0; y < b.Height(); ++y) {
    const uint8_t* row = b.ScanLine(y);
    int largest = 0;
    for (int x = 0; x < b.Width(); ++x) {
      const size_t bit = size_t(x) * size_t(bpp);
      largest = std::max(largest, (row[bit >> 3] >> (8 - bpp - int(bit & 7))) & mask);
    }
    Check(size_t(largest) < b.Palette().size());
  }
}

}  // namespace pp::fuzz
