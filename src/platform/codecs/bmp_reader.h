#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/graphics/bitmap.h"

namespace pp {

// Reads a bitmap file into bitmap. On failure bitmap is left as it was.
// An empty (0-byte) file gives an empty bitmap without a message.
void LoadBitmapFile(const std::string& path, TBitmap& bitmap);
void ReadBitmapData(const uint8_t* data, size_t size, TBitmap& bitmap);

}  // namespace pp
