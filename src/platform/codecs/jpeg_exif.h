#pragma once

#include <cstddef>
#include <cstdint>

namespace pp {

// The Exif orientation (1..8, see platform/graphics/orientation.h) of a JPEG
// file: tag 0x0112 of IFD0 in the first APP1 segment whose payload starts with
// "Exif\0\0", looked for among the segments between SOI and the first SOS.
// Anything else reads as 1, the picture as stored:
//
//   no Exif     the data does not start with SOI, or no such APP1 comes before
//               SOS, EOI or the end of the data
//   damaged     a marker walk that meets something other than a marker, a
//               segment length below 2 or running past the data; a TIFF header
//               of neither byte order; IFD0 inside the header or not within the
//               segment with all its entries
//   tag         absent from IFD0, not one SHORT, or a value outside 1..8
//
// Only IFD0 is read, so no offset is ever followed twice; nothing outside the
// Exif segment is read, and nothing throws.
int ReadExifOrientation(const uint8_t* data, size_t size) noexcept;

}  // namespace pp
