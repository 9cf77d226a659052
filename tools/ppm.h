#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/graphics/bitmap.h"

namespace pp {

// Writes bitmap as binary PPM (P6, 8-bit RGB, palette applied, mark ignored).
inline void WritePpm(const std::string& path, const TBitmap& bitmap) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw Error("Cannot create file \"" + path + "\"");
  std::fprintf(f, "P6\n%d %d\n255\n", bitmap.Width(), bitmap.Height());
  std::vector<unsigned char> row(size_t(bitmap.Width()) * 3);
  for (int y = 0; y < bitmap.Height(); ++y) {
    bitmap.RowToRgb(y, row.data());
    std::fwrite(row.data(), 1, row.size(), f);
  }
  if (std::fclose(f) != 0) throw Error("Cannot write file \"" + path + "\"");
}

}  // namespace pp
