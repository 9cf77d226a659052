#pragma once

#include <cstdint>

#include "platform/byte_source.h"

namespace pp {

// How many scans JPEG data holds, counted from its markers without decoding
// any: the start-of-scan markers up to the end-of-image marker or the end of
// the data, read through the source without keeping it. Counting stops at
// at_most + 1, so a file with more scans than its decode may take is known
// for one before any is decoded. Throws nothing, for libjpeg's callbacks.
uint64_t CountJpegScans(ByteSource& in, uint64_t at_most);

}  // namespace pp
