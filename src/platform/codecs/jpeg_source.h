#pragma once

#include "platform/byte_source.h"
#include "platform/codecs/jpeg_session.h"

namespace pp {

// Makes libjpeg read its input from a byte source as the source reads it, with
// the bytes libjpeg sees the same as from the whole file in memory: empty
// data is refused with JERR_INPUT_EMPTY, and the end of the data reads as an
// end-of-image marker (with a warning), as often as it is asked for. Bytes
// libjpeg has moved past are dropped, and bytes it skips past all that was
// read are never read. Runs inside a session step.
void UseByteSource(j_decompress_ptr cinfo, ByteSource& in);

}  // namespace pp
