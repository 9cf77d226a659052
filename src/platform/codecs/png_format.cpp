/*
 * Checks the header fields of a PNG picture and turns failures into exceptions that carry the
 * user's message. ParseHeader either returns a Header whose fields have all passed its checks or
 * leaves through Fail. Fail and FailInflate both take their text from Message and throw Error; no
 * state is kept between calls.
 */
#include "platform/codecs/png_format.h"

#include <zlib.h>

#include <iterator>

#include "platform/error.h"

namespace pp::png {
namespace {

// In the order of Fault.
constexpr const char* kMessages[] = {
    "The file being readed is not a valid \"Portable Network Graphics\" image because it "
    "contains an invalid header. This file may be corruped, try obtaining it again.",
    "This \"Portable Network Graphics\" image is invalid because the decoder found an "
    "unexpected end of the file.",
    "This \"Portable Network Graphics\" image is not supported or it might be invalid.\n"
    "(IHDR chunk is not the first)",
    "This \"Portable Network Graphics\" image contains an unknown critical part which could "
    "not be decoded.",
    "This \"Portable Network Graphics\" image is not valid because it contains invalid pieces "
    "of data (crc error)",
    "The \"Portable Network Graphics\" image could not be loaded because one of its main piece "
    "of data (ihdr) might be corrupted",
    "This \"Portable Network Graphics\" image is not supported because either it's width or "
    "height exceeds the maximum size, which is 65535 pixels length.",
    "This \"Portable Network Graphics\" image is encoded with an unknown compression scheme "
    "which could not be decoded.",
    "This \"Portable Network Graphics\" image uses an unknown interlace scheme which could not "
    "be decoded.",
    "The \"Portable Network Graphics\" image contains an invalid palette.",
    "This \"Portable Network Graphics\" image is invalid because it has missing image parts.",
    "Could not decompress the image because it contains invalid compressed data.\n"
    " Description: ",
    "This \"Portable Network Graphics\" image contains no data.",
};
// Message indexes the table by the enum's value, so kNoData must stay the last fault. The check
// compares counts only: two texts in swapped order would still compile.
static_assert(std::size(kMessages) == size_t(Fault::kNoData) + 1);

// Depths below 8 go only with one sample per pixel, and a palette index stops at 8 bits, enough
// for 256 entries. Colour types 1, 5 and anything above 6 fall to the default.
bool LegalDepth(uint8_t colour_type, uint8_t depth) {
  switch (colour_type) {
    case kGray:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case kPalette:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case kRgb:
    case kGrayAlpha:
    case kRgba:
      return depth == 8 || depth == 16;
    default:
      return false;
  }
}

}  // namespace

const char* Message(Fault fault) { return kMessages[size_t(fault)]; }

void Fail(Fault fault) { throw Error(Message(fault)); }

std::string InflateErrorName(int zlib_code) {
  // Kept for a code the switch does not list; the number appended below still identifies it.
  const char* name = "unknown error";
  switch (zlib_code) {
    case Z_DATA_ERROR:
      name = "data error";
      break;
    case Z_BUF_ERROR:
      name = "buffer error";
      break;
    case Z_MEM_ERROR:
      name = "insufficient memory";
      break;
    case Z_STREAM_ERROR:
      name = "stream error";
      break;
    case Z_NEED_DICT:
      name = "need dictionary";
      break;
    case Z_VERSION_ERROR:
      name = "incompatible version";
      break;
  }
  return std::string(name) + " (" + std::to_string(zlib_code) + ")";
}

void FailInflate(int zlib_code) {
  // This fault's text ends in "Description: ", so the name follows it directly.
  throw Error(Message(Fault::kInflateError) + InflateErrorName(zlib_code));
}

int Header::Channels() const {
  switch (colour_type) {
    case kRgb:
      return 3;
    case kGrayAlpha:
      return 2;
    case kRgba:
      return 4;
    // Gray and palette pixels are one sample each, so ten palette pixels of depth 4 take 40 bits,
    // or 5 bytes.
    default:
      return 1;
  }
}

Header ParseHeader(const uint8_t* data, uint32_t length) {
  // Must come before the reads below, which reach data[12]; bytes past the thirteenth are ignored.
  if (length < Sizes::kHeaderLength) Fail(Fault::kHeaderCorrupt);
  Header h;
  h.width = ReadBe32(data);
  h.height = ReadBe32(data + 4);
  h.depth = data[8];
  h.colour_type = data[9];
  h.interlace = data[12];
  // With both sides at most 65535, their product still fits in 32 unsigned bits.
  if (h.width > Sizes::kMaxSide || h.height > Sizes::kMaxSide) Fail(Fault::kTooLarge);
  if (h.width == 0 || h.height == 0 || !LegalDepth(h.colour_type, h.depth) || data[11] != 0)
    Fail(Fault::kHeaderCorrupt);
  if (data[10] != 0) Fail(Fault::kUnknownCompression);
  if (h.interlace > 1) Fail(Fault::kUnknownInterlace);
  return h;
}

}  // namespace pp::png
