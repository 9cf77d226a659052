#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/graphics/bitmap.h"

namespace pp::gif {

// The sizes the format fixes and every limit the decoder enforces, in one
// place (the limits of one decode are a DecodeLimits value).
struct Sizes {
  // "GIF" may follow a prefix of this many bytes instead of opening the file.
  static constexpr size_t kSignaturePrefix = 4;
  static constexpr size_t kHeaderBytes = 6;        // "GIF" and the version
  static constexpr size_t kScreenBytes = 7;        // logical screen descriptor
  static constexpr size_t kDescriptorBytes = 9;    // image descriptor after its 0x2C
  static constexpr size_t kApplicationBytes = 11;  // identifier and authentication code
  static constexpr size_t kLoopBlockBytes = 3;     // sub-block id and 16-bit loop count
  static constexpr int kMaxMinCodeSize = 11;       // 12 would put the clear code past the table
  static constexpr int kMaxCodeBits = 12;
  static constexpr int kMaxCodes = 1 << kMaxCodeBits;
  static constexpr size_t kMaxColors = 256;
};

// Why a decode failed; each maps to one message of the message table.
//
//   fault             raised when
//   kSignature        "GIF" is neither at offset 0 nor after the 4-byte prefix
//   kCutOff           the data ends inside the header, the logical screen descriptor, a
//                     colour table, an extension or an image descriptor. The image data
//                     of a frame (from its code size byte on) is exempt: a frame whose
//                     data stops early keeps what it decoded, the missing pixels stay at
//                     index 0, and reading ends without a message
//   kExtensionType    an extension label other than plain text, graphic control, comment
//                     and application
//   kApplicationSize  an application extension whose first block is not 11 bytes
//   kLoopBlock        a looping application extension whose first data block holds fewer
//                     than 3 bytes (none at all counts as too short)
//   kCorruptData      an LZW minimum code size above 11; a code beyond the decoder table,
//                     or a code that refers to itself (the next free code with no code
//                     before it since the last clear)
//   kNoColorTable     the first frame has neither a local nor a global colour table, or
//                     the file has no frame and no global colour table
//
// Codes after a frame is full, and codes of the first frame after the last row
// the screen shows, are not read, so damage there goes unreported.
// The picture-size cap of the bitmap raises its own "Picture too large" message.
enum class Fault {
  kSignature,
  kCutOff,
  kExtensionType,
  kApplicationSize,
  kLoopBlock,
  kCorruptData,
  kNoColorTable,
};

const char* Message(Fault fault);
[[noreturn]] void Fail(Fault fault);

enum Introducer : uint8_t {
  kExtension = 0x21,
  kImage = 0x2C,
  kTrailer = 0x3B,
};

enum Label : uint8_t {
  kPlainText = 0x01,
  kGraphicControl = 0xF9,
  kComment = 0xFE,
  kApplication = 0xFF,
};

inline uint16_t ReadLe16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

}  // namespace pp::gif
