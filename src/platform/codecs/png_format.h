#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/bitmap.h"

namespace pp::png {

// The sizes the format fixes and every limit the decoder enforces, in one
// place (the limits of one decode are a DecodeLimits value).
struct Sizes {
  static constexpr uint32_t kMaxSide = 65535;
  static constexpr uint32_t kHeaderLength = 13;
  static constexpr uint32_t kMaxChunkLength = 0x7FFFFFFF;
  static constexpr size_t kMaxPaletteEntries = 256;
  static constexpr size_t kMaxTransparencyBytes = 256;
  static constexpr uint32_t kGammaLength = 4;
  // Deflate cannot expand data by more than 258 bytes per 2 bits (1032:1), so
  // image data that is smaller than the rows divided by this can never fill
  // them and is refused before the picture is allocated.
  static constexpr uint64_t kMaxInflateRatio = 1032;
};

// Why a decode failed; each maps to one message of the message table.
//
//   fault               raised when
//   kInvalidHeader      the data is shorter than the signature or the signature differs
//   kUnexpectedEnd      a chunk's length, type or checksum runs past the data, or the
//                       data ends before the end chunk
//   kHeaderNotFirst     the first chunk is not the header chunk
//   kUnknownCritical    a critical chunk of an unknown type; a row filter type above 4
//   kCrcError           a chunk's checksum does not match
//   kHeaderCorrupt      header chunk shorter than 13 bytes; width or height 0; a bit
//                       depth and colour type that do not go together; filter method
//                       not 0
//   kTooLarge           width or height above 65535
//   kUnknownCompression compression method not 0
//   kUnknownInterlace   interlace method not 0 or 1
//   kInvalidPalette     palette length 0, above 256 entries or not a multiple of 3;
//                       a palette picture without a palette before its image data
//   kMissingParts       the compressed data ends, or the image data chunks end, while
//                       rows are still missing; less image data than could ever hold
//                       the rows
//   kInflateError       the inflater reports an error (its name is appended)
//   kNoData             the end chunk arrives before any image data chunk
//
// The picture-size cap of the bitmap raises its own "Picture too large" message.
enum class Fault {
  kInvalidHeader,
  kUnexpectedEnd,
  kHeaderNotFirst,
  kUnknownCritical,
  kCrcError,
  kHeaderCorrupt,
  kTooLarge,
  kUnknownCompression,
  kUnknownInterlace,
  kInvalidPalette,
  kMissingParts,
  kInflateError,
  kNoData,
};

// The user's message for a fault.
const char* Message(Fault fault);
[[noreturn]] void Fail(Fault fault);
// Decompression failure, with the inflater's error name built from its code.
[[noreturn]] void FailInflate(int zlib_code);
// "data error (-3)" for Z_DATA_ERROR, and so on.
std::string InflateErrorName(int zlib_code);

enum ColourType : uint8_t {
  kGray = 0,
  kRgb = 2,
  kPalette = 3,
  kGrayAlpha = 4,
  kRgba = 6,
};

struct Header {
  uint32_t width = 0, height = 0;
  uint8_t depth = 0, colour_type = 0, interlace = 0;

  int Channels() const;
  int BitsPerPixel() const { return Channels() * depth; }
  // Bytes of one row of `pixels` pixels, without the filter byte.
  size_t RowBytes(uint32_t pixels) const { return (size_t(pixels) * BitsPerPixel() + 7) / 8; }
};

// Checks the raw IHDR fields (at least 13 bytes) and returns the header.
Header ParseHeader(const uint8_t* data, uint32_t length);

// What the chunks before the image data said about how to show the pixels.
struct Extras {
  std::vector<Rgb> palette;
  bool has_transparency = false;
  std::vector<uint8_t> transparency;  // raw tRNS content
  uint32_t gamma = 0;                 // raw gAMA value; 0 when absent
};

inline uint32_t ReadBe32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
inline uint16_t ReadBe16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

}  // namespace pp::png
