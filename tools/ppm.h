#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/graphics/bitmap.h"

namespace pp {

// Writes bitmap as binary PPM (P6, 8-bit RGB, palette applied, mark
// ignored). A picture without columns is its header alone: its rows hold
// no bytes, so none are written. False when writing failed.
inline bool WritePpm(std::FILE* f, const TBitmap& bitmap) {
  bool ok = std::fprintf(f, "P6\n%d %d\n255\n", bitmap.Width(), bitmap.Height()) > 0;
  if (bitmap.Width() == 0) return ok;
  std::vector<unsigned char> row(size_t(bitmap.Width()) * 3);
  for (int y = 0; y < bitmap.Height() && ok; ++y) {
    bitmap.RowToRgb(y, row.data());
    ok = std::fwrite(row.data(), 1, row.size(), f) == row.size();
  }
  return ok;
}

inline void WritePpm(const std::string& path, const TBitmap& bitmap) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw Error("Cannot create file \"" + path + "\"");
  const bool written = WritePpm(f, bitmap);
  if (std::fclose(f) != 0 || !written) throw Error("Cannot write file \"" + path + "\"");
}

}  // namespace pp
