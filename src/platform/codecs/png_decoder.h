#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/graphics/bitmap.h"

namespace pp::png {

// Decodes a whole PNG file held in memory into `out`, replacing all of it;
// throws pp::Error with the user's message.
void Decode(const uint8_t* data, size_t size, TBitmap& out);

}  // namespace pp::png
