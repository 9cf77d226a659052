// Hand-made PNG files for what the suite does not reach: every message, the
// limits, transparency and the reuse of one bitmap across pictures.
#include "platform/codecs/png_decoder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "corpus/writers.h"
#include "platform/codecs/png_format.h"
#include "platform/error.h"
#include "support/messages.h"
#include "support/piece_source.h"
#include "support/test_support.h"
#include "support/whole_decode.h"

namespace pp {
namespace {

using Bytes = std::vector<uint8_t>;

using corpus::Put32Be;

// Gives a zlib stream of the raw bytes. compressBound sets the largest size the stream can have,
// so compress cannot run out of room; it then writes the true length into size, and the buffer is
// cut to it.
Bytes Deflate(const Bytes& raw) {
  uLongf size = compressBound(uLong(raw.size()));
  Bytes out(size);
  EXPECT_EQ(compress(out.data(), &size, raw.data(), uLong(raw.size())), Z_OK);
  out.resize(size);
  return out;
}

// The eight bytes that open each PNG file. Png starts with them, so a file without a full
// signature is made by cutting or changing a finished one.
const uint8_t kSignature[] = {137, 80, 78, 71, 13, 10, 26, 10};

// Builds a PNG file chunk by chunk. Each method appends to bytes and returns the object, so calls
// chain in file order and nothing checks that order: a header after another chunk, or a missing
// end chunk, is written as asked.
struct Png {
  Bytes bytes = Bytes(std::begin(kSignature), std::end(kSignature));

  Png& Chunk(const std::string& type, const Bytes& data, bool good_crc = true) {
    corpus::PngChunk(bytes, type.c_str(), data);
    // The checksum is the last field of a chunk, so flipping one bit of the last byte spoils the
    // checksum and leaves length, type and data as they were.
    if (!good_crc) bytes.back() ^= 1;
    return *this;
  }
  // The arguments are not in file order: interlace comes first here but last in the 13 header
  // bytes. Header(2, 2, 8, 0, 0, 0, 1) therefore means no interlace, compression 0 and filter
  // method 1. No value is checked, which lets tests write impossible headers.
  Png& Header(uint32_t w, uint32_t h, uint8_t depth, uint8_t colour, uint8_t interlace = 0,
              uint8_t compression = 0, uint8_t filter = 0) {
    Bytes d;
    Put32Be(d, w);
    Put32Be(d, h);
    d.insert(d.end(), {depth, colour, compression, filter, interlace});
    return Chunk("IHDR", d);
  }
  // Raw rows, filter bytes included, compressed and split into chunks of `piece` bytes.
  Png& Data(const Bytes& rows, size_t piece = 0) { return Compressed(Deflate(rows), piece); }
  // Splits a finished zlib stream over image data chunks, wherever the cuts fall. A piece of 0
  // means one chunk for everything; an empty stream then gives no chunk, because the loop ends
  // before its first step.
  Png& Compressed(const Bytes& z, size_t piece = 0) {
    if (piece == 0) piece = z.size();
    // The last chunk takes what is left: 10 bytes with a piece of 4 give chunks of 4, 4 and 2.
    for (size_t i = 0; i < z.size(); i += piece)
      Chunk("IDAT", Bytes(z.begin() + long(i), z.begin() + long(std::min(z.size(), i + piece))));
    return *this;
  }
  Png& End() { return Chunk("IEND", {}); }
};

// Works on the caller's decoder and bitmap, so state left by one picture can show up in the next;
// Decode below takes neither and serves tests of a single picture.
void Load(PngDecoder& png, const Bytes& b, TBitmap& out) { test::DecodeWhole(png, b, out); }

TBitmap Decode(const Bytes& b) { return test::DecodeWhole<PngDecoder>(b); }

std::string ErrorOf(const Bytes& b) {
  return test::MessageOf([&] { Decode(b); });
}

// The quotation marks are part of the text. This string must stay above the messages, which are
// built from it when the program starts, in the order they are defined. Comparisons are exact, so
// spelling, spaces and line breaks count.
const std::string kPng = "\"Portable Network Graphics\"";
const std::string kInvalidHeader = "The file being readed is not a valid " + kPng +
                                   " image because it contains an invalid header. This file may "
                                   "be corruped, try obtaining it again.";
const std::string kUnexpectedEnd =
    "This " + kPng + " image is invalid because the decoder found an unexpected end of the file.";
const std::string kNotFirst =
    "This " + kPng +
    " image is not supported or it might be invalid.\n(IHDR chunk is not the first)";
const std::string kUnknownCritical =
    "This " + kPng + " image contains an unknown critical part which could not be decoded.";
const std::string kCrc =
    "This " + kPng + " image is not valid because it contains invalid pieces of data (crc error)";
const std::string kIhdr = "The " + kPng +
                          " image could not be loaded because one of its main piece of data "
                          "(ihdr) might be corrupted";
const std::string kTooLarge = "This " + kPng +
                              " image is not supported because either it's width or height "
                              "exceeds the maximum size, which is 65535 pixels length.";
const std::string kCompression = "This " + kPng +
                                 " image is encoded with an unknown compression scheme which "
                                 "could not be decoded.";
const std::string kInterlace =
    "This " + kPng + " image uses an unknown interlace scheme which could not be decoded.";
const std::string kPalette = "The " + kPng + " image contains an invalid palette.";
const std::string kMissing =
    "This " + kPng + " image is invalid because it has missing image parts.";
const std::string kInflate =
    "Could not decompress the image because it contains invalid compressed data.\n Description: ";
const std::string kNoData = "This " + kPng + " image contains no data.";

// Each message above next to its fault; other tests compare with the
// decoder's own table.
const std::pair<png::Fault, const std::string&> kMessages[] = {
    {png::Fault::kInvalidHeader, kInvalidHeader},
    {png::Fault::kUnexpectedEnd, kUnexpectedEnd},
    {png::Fault::kHeaderNotFirst, kNotFirst},
    {png::Fault::kUnknownCritical, kUnknownCritical},
    {png::Fault::kCrcError, kCrc},
    {png::Fault::kHeaderCorrupt, kIhdr},
    {png::Fault::kTooLarge, kTooLarge},
    {png::Fault::kUnknownCompression, kCompression},
    {png::Fault::kUnknownInterlace, kInterlace},
    {png::Fault::kInvalidPalette, kPalette},
    {png::Fault::kMissingParts, kMissing},
    {png::Fault::kInflateError, kInflate},
    {png::Fault::kNoData, kNoData},
};

// A 2x2 8-bit gray picture: rows 10 20 / 30 40, no filter.
const Bytes kGrayRows = {0, 10, 20, 0, 30, 40};

// Header returns a reference to the temporary Png, which dies at the end of the statement; the
// move carries its bytes into the returned object. The result holds only signature and header, and
// callers add the chunks they need.
Png Gray2x2() { return std::move(Png().Header(2, 2, 8, 0)); }

struct Case {
  const char* what;
  Bytes file;
  std::string message;
};

// drop must not exceed the size, or the subtraction wraps round. An end chunk is 12 bytes (length,
// type, checksum), so dropping 12 removes exactly that chunk and dropping 13 also cuts the
// checksum of the chunk before it.
Bytes Truncated(Bytes b, size_t drop) {
  b.resize(b.size() - drop);
  return b;
}

Bytes WithDictionary() {
  Bytes z = Deflate(kGrayRows);
  // A zlib header that asks for a preset dictionary (FDICT) and still checks out.
  z[0] = 0x78;
  // Bit 5 of the second header byte is the dictionary flag.
  z[1] = 0x20;
  // The two header bytes, read as one number, must be a multiple of 31. 0x7820 is 30752 = 31 *
  // 992, so 31 is added and the byte becomes 0x3F, giving 31 * 993. The sum never passes 0x3F, so
  // the dictionary flag stays set.
  z[1] = uint8_t(z[1] + (31 - ((z[0] << 8) + z[1]) % 31));
  return Png(Gray2x2()).Compressed(z).End().bytes;
}

Bytes CorruptStream() {
  Bytes z = Deflate(kGrayRows);
  // Byte 2 is the first after the two-byte zlib header. Its low three bits hold the final-block
  // flag and the block type, so 0xFF gives type 3 while the header still checks out.
  z[2] = 0xFF;  // block type 3 does not exist
  return Png(Gray2x2()).Compressed(z).End().bytes;
}

// The stream itself is complete and valid, but it inflates to 3 bytes where two rows of 1 filter
// byte and 2 samples need 6.
Bytes StreamEndingEarly() { return Png(Gray2x2()).Data({0, 10, 20}).End().bytes; }

// Longer than a chunk that is read whole: such a chunk is checked in pieces.
constexpr size_t kLong = (size_t(1) << 20) + 5;

// Only the start is corrupt; resize fills the rest with zeros up to kLong. The fault thus lies in
// the first bytes of the chunk, long before its checksum can be known.
Bytes LongCorruptStream() {
  Bytes z = Deflate(kGrayRows);
  z[2] = 0xFF;
  z.resize(kLong);
  return z;
}

// The first 13 bytes are a normal header and the rest is 0xEE filler, so the result can stand for
// a good header or a bad one depending on the arguments.
Bytes LongHeader(uint32_t w, uint32_t h, uint8_t depth, uint8_t colour) {
  Bytes d;
  Put32Be(d, w);
  Put32Be(d, h);
  d.insert(d.end(), {depth, colour, 0, 0, 0});
  d.resize(kLong, 0xEE);
  return d;
}

// Pairs each broken file with the full message it must raise. Many files stop right after the
// faulty chunk, so the decoder has to report that fault before it notices the missing end. The
// palettes fail by size: 4 bytes and kLong + 1 bytes are no multiple of 3, and 771 bytes are 257
// entries, one more than 256.
std::vector<Case> Cases() {
  const Bytes gray = Png(Gray2x2()).Data(kGrayRows).End().bytes;
  Bytes bad_palette = Png().Header(2, 2, 8, 3).Chunk("PLTE", {1, 2, 3, 4}).bytes;
  return {
      {"empty file", {}, kInvalidHeader},
      {"signature cut short", Bytes(gray.begin(), gray.begin() + 7), kInvalidHeader},
      {"signature byte changed",
       [&] {
         // Changes a copy, since the cases below still cut their files from gray.
         Bytes b = gray;
         b[1] = 'p';
         return b;
       }(),
       kInvalidHeader},
      {"signature alone", Bytes(gray.begin(), gray.begin() + 8), kUnexpectedEnd},
      {"no end chunk", Truncated(gray, 12), kUnexpectedEnd},
      {"chunk runs past the file", Truncated(gray, 13), kUnexpectedEnd},
      {"header not first", Png().Chunk("gAMA", {0, 1, 0, 0}).Header(2, 2, 8, 0).bytes, kNotFirst},
      {"unknown critical chunk", Png(Gray2x2()).Chunk("ABCD", {}).bytes, kUnknownCritical},
      {"bad checksum, ancillary chunk", Png(Gray2x2()).Chunk("teXt", {1}, false).bytes, kCrc},
      {"header of 12 bytes", Png().Chunk("IHDR", Bytes(12)).bytes, kIhdr},
      {"width 0", Png().Header(0, 2, 8, 0).bytes, kIhdr},
      {"colour type 3 at 16 bits", Png().Header(2, 2, 16, 3).bytes, kIhdr},
      {"RGB at 4 bits", Png().Header(2, 2, 4, 2).bytes, kIhdr},
      {"filter method 1", Png().Header(2, 2, 8, 0, 0, 0, 1).bytes, kIhdr},
      {"width 65536", Png().Header(65536, 1, 8, 0).bytes, kTooLarge},
      {"height 2^31", Png().Header(1, 0x80000000u, 8, 0).bytes, kTooLarge},
      {"compression method 1", Png().Header(2, 2, 8, 0, 0, 1).bytes, kCompression},
      {"interlace method 2", Png().Header(2, 2, 8, 0, 2).bytes, kInterlace},
      {"palette of 4 bytes", bad_palette, kPalette},
      {"empty palette", Png().Header(2, 2, 8, 3).Chunk("PLTE", {}).bytes, kPalette},
      {"palette of 257 entries", Png().Header(2, 2, 8, 3).Chunk("PLTE", Bytes(771)).bytes,
       kPalette},
      {"palette picture without palette", Png().Header(2, 2, 8, 3).Data(kGrayRows).End().bytes,
       kPalette},
      {"corrupt deflate data", CorruptStream(), kInflate + png::InflateErrorName(Z_DATA_ERROR)},
      {"preset dictionary", WithDictionary(), kInflate + png::InflateErrorName(Z_NEED_DICT)},
      {"stream ends with rows missing", StreamEndingEarly(), kMissing},
      {"image data chunks end with rows missing",
       Png(Gray2x2()).Compressed(Truncated(Deflate(kGrayRows), 8)).End().bytes, kMissing},
      {"end chunk before image data", Png(Gray2x2()).End().bytes, kNoData},
      {"row filter type 5", Png(Gray2x2()).Data({5, 10, 20, 0, 30, 40}).End().bytes,
       kUnknownCritical},
      // Chunks too long to be read whole: the checksum still comes first,
      // and the first bytes are what a header or palette is read from.
      {"long ancillary chunk, bad checksum",
       Png(Gray2x2()).Chunk("teXt", Bytes(kLong), false).bytes, kCrc},
      {"long image data, corrupt and a bad checksum",
       Png(Gray2x2()).Chunk("IDAT", LongCorruptStream(), false).End().bytes, kCrc},
      {"long image data, corrupt", Png(Gray2x2()).Chunk("IDAT", LongCorruptStream()).End().bytes,
       kInflate + png::InflateErrorName(Z_DATA_ERROR)},
      {"long chunk runs past the file",
       Truncated(Png(Gray2x2()).Chunk("teXt", Bytes(kLong)).End().bytes, 13), kUnexpectedEnd},
      {"long header, width 0", Png().Chunk("IHDR", LongHeader(0, 2, 8, 0)).bytes, kIhdr},
      {"long palette", Png().Header(2, 2, 8, 3).Chunk("PLTE", Bytes(kLong + 1)).bytes, kPalette},
  };
}

TEST(PngDecoderTest, EveryFaultRaisesItsMessage) {
  // Holds only while the faults count up from 0 and kNoData is the last: 13 rows for values 0 to
  // 12. A fault added before kNoData stops the build until it gets a row here.
  static_assert(std::size(kMessages) == size_t(png::Fault::kNoData) + 1);
  for (const auto& [fault, text] : kMessages) EXPECT_EQ(png::Message(fault), text);
  // The table check above covers the texts; this loop covers which fault a file leads to. For
  // corrupt compressed data the whole message is the kInflate text with the inflater's error name
  // after it.
  for (const Case& c : Cases()) EXPECT_EQ(ErrorOf(c.file), c.message) << c.what;
}

// The broken files above reach only the data error and the dictionary request, so the remaining
// names are checked by calling the function directly.
TEST(PngDecoderTest, InflaterErrorNames) {
  const std::pair<int, const char*> names[] = {
      {Z_DATA_ERROR, "data error (-3)"},         {Z_BUF_ERROR, "buffer error (-5)"},
      {Z_MEM_ERROR, "insufficient memory (-4)"}, {Z_STREAM_ERROR, "stream error (-2)"},
      {Z_NEED_DICT, "need dictionary (2)"},      {Z_VERSION_ERROR, "incompatible version (-6)"},
  };
  for (const auto& [code, name] : names) EXPECT_EQ(png::InflateErrorName(code), name);
}

TEST(PngDecoderTest, ImageDataThatCannotFillThePictureFailsBeforeAllocation) {
  // 65535 x 4000 at 8 bits would need 262 MB; a few bytes of data can never hold it.
  Bytes file = Png().Header(65535, 4000, 8, 0).Data({0, 1, 2, 3}).End().bytes;
  // The message must be the one for missing parts, not the one for size: 65535 * 4000 is
  // 262,140,000 pixels, still under 2^28 = 268,435,456.
  EXPECT_EQ(ErrorOf(file), kMissing);
}

TEST(PngDecoderTest, PictureCapIsCheckedBeforeAllocation) {
  // 65535 x 4097 pixels is past the 2^28 cap, with enough data to pass for it.
  const uint32_t w = 65535, h = 4097;
  // A row is 65535 bits, rounded up to 8192 bytes, plus a filter byte: 8193, which is w / 8 + 2.
  // With all rows present, only the pixel count can be at fault: 65535 * 4097 = 268,496,895, while
  // 4096 rows would still fit under the cap.
  Bytes rows(size_t(h) * (w / 8 + 2));
  Bytes file = Png().Header(w, h, 1, 0).Data(rows).End().bytes;
  EXPECT_EQ(ErrorOf(file), test::TooLarge(65535, 4097));
}

TEST(PngDecoderTest, ImageDataInOneByteChunksAndTrailingDataDecode) {
  Bytes z = Deflate(kGrayRows);
  z.insert(z.end(), {1, 2, 3});  // after the end of the stream
  // Two kinds of surplus. The first file has 3 bytes behind the zlib stream, each in its own
  // chunk; the second has a third row inside the stream, which the header's height of 2 leaves no
  // place for.
  for (const Bytes& file : {Png(Gray2x2()).Compressed(z, 1).End().bytes,
                            Png(Gray2x2()).Data({0, 10, 20, 0, 30, 40, 0, 99, 99}).End().bytes}) {
    TBitmap b = Decode(file);
    EXPECT_EQ(test::Pixels(b),
              (std::vector<Rgb>{{10, 10, 10}, {20, 20, 20}, {30, 30, 30}, {40, 40, 40}}));
  }
}

TEST(PngDecoderTest, AncillaryChunksAreIgnoredAndChecked) {
  // The lower-case first letter of abCd marks a chunk a decoder may skip without knowing it; ABCD,
  // in the broken files, has a capital there and is refused.
  Bytes file = Png(Gray2x2())
                   .Chunk("cHRM", Bytes(32))
                   .Chunk("abCd", Bytes(5000, 7))
                   .Data(kGrayRows)
                   .Chunk("tEXt", {'a', 0, 'b'})
                   .End()
                   .bytes;
  EXPECT_EQ(Decode(file).Width(), 2);
}

// Chunks too long to be read whole are checked piece by piece and let go:
// decoded from a source that scrambles what was let go, the picture is the
// same as from short chunks, and only about a piece is held at a time.
TEST(PngDecoderTest, LongChunksAreCheckedInPiecesAndLetGo) {
  const uint32_t w = 1024, h = 1100;
  Bytes rows;
  // The samples must be noise, or the stream would shrink below kLong and its chunk would be
  // short. The product wraps at 32 bits, and bits 23 to 30 are used because the low bits of such a
  // generator repeat after few steps.
  uint32_t noise = 1;
  for (uint32_t y = 0; y < h; ++y) {
    rows.push_back(0);
    for (uint32_t x = 0; x < w; ++x, noise = noise * 1103515245u + 12345u)
      rows.push_back(uint8_t(noise >> 23));
  }
  const Bytes z = Deflate(rows);
  // Without this the test could pass while proving nothing, as the image data might fit in a chunk
  // that is read whole.
  ASSERT_GT(z.size(), kLong);
  Bytes data_and_more = z;
  data_and_more.resize(z.size() + 3 * kLong, 0x55);  // after the end of the stream
  const Bytes long_chunks = Png()
                                .Chunk("IHDR", LongHeader(w, h, 8, 0))
                                .Chunk("abCd", Bytes(kLong, 7))
                                .Compressed(data_and_more)
                                .Chunk("tEXt", Bytes(kLong, 'x'))
                                .End()
                                .bytes;
  // The reference has the same compressed rows behind a 13-byte header, in chunks of at most 65536
  // bytes and without the extra chunks.
  const TBitmap expected = Decode(Png().Header(w, h, 8, 0).Compressed(z, 65536).End().bytes);

  test::PieceSource in(long_chunks, 4096);
  PngDecoder decoder;
  TBitmap b;
  PictureTarget target(b);
  decoder.Decode(in, target);
  EXPECT_EQ(test::Pixels(b), test::Pixels(expected));
  // The image data chunk alone is longer than four times kLong, so holding it whole would break
  // this bound.
  EXPECT_LT(in.MostHeld(), 2 * kLong);
}

// Writes each value high byte first, as PNG stores 16-bit samples: 0x1234 becomes 0x12, 0x34.
Bytes Be16s(std::initializer_list<unsigned> values) {
  Bytes b;
  for (unsigned v : values) b.insert(b.end(), {uint8_t(v >> 8), uint8_t(v)});
  return b;
}

// Puts filter type 0 in front, so the samples stand in the row as they are.
Bytes Row(Bytes samples) {
  samples.insert(samples.begin(), 0);
  return samples;
}

TEST(PngDecoderTest, SixteenBitKeyMatchesAllSixteenBits) {
  // Both pixels have the high bytes of the key; only the first is the key.
  Bytes file = Png()
                   .Header(2, 1, 16, 2)
                   .Chunk("tRNS", Be16s({0x1234, 0x5678, 0x9ABC}))
                   .Data(Row(Be16s({0x1234, 0x5678, 0x9ABC, 0x1200, 0x5600, 0x9A00})))
                   .End()
                   .bytes;
  TBitmap b = Decode(file);
  EXPECT_EQ(b.Bpp(), 24);
  // The key pixel turns white, while the other keeps its colour, reduced to high bytes. That
  // colour equals the transparent colour checked below, so comparing after the reduction would
  // wrongly match both pixels.
  EXPECT_EQ(test::Pixels(b), (std::vector<Rgb>{{255, 255, 255}, {0x12, 0x56, 0x9A}}));
  EXPECT_TRUE(b.Transparent());
  EXPECT_EQ(b.TransparentColor(), (Rgb{0x12, 0x56, 0x9A}));
}

Bytes Gamma(uint32_t value) {
  Bytes b;
  Put32Be(b, value);
  return b;
}

// The correction for a gAMA value of 100000, which stands for a file gamma of 1. For example 20
// becomes 255 * (20 / 255)^(1 / 2.2) = 80.2, rounded to 80.
uint8_t Gamma1(unsigned v) { return uint8_t(std::lround(255 * std::pow(v / 255.0, 1 / 2.2))); }

TEST(PngDecoderTest, GrayKeyShowsWhiteAndMarksTheGammaCorrectedColour) {
  Bytes file = Png(Gray2x2())
                   .Chunk("gAMA", Gamma(100000))
                   .Chunk("tRNS", {0, 20})
                   .Data(kGrayRows)
                   .End()
                   .bytes;
  TBitmap b = Decode(file);
  // The key 20 is matched against the raw sample, but the colour marked on the bitmap is the
  // corrected one, g(20), which is 80 in each channel.
  auto g = [](unsigned v) { return Rgb{Gamma1(v), Gamma1(v), Gamma1(v)}; };
  EXPECT_EQ(test::Pixels(b), (std::vector<Rgb>{g(10), {255, 255, 255}, g(30), g(40)}));
  EXPECT_TRUE(b.Transparent());
  EXPECT_EQ(b.TransparentColor(), g(20));
}

TEST(PngDecoderTest, KeyOutsideTheSampleRangeMakesNothingTransparent) {
  // The key bytes 1, 10 make 266, which no 8-bit sample can equal. The low byte alone is 10, the
  // value of the first pixel, so a comparison of low bytes would fail here.
  Bytes file = Png(Gray2x2()).Chunk("tRNS", {1, 10}).Data(kGrayRows).End().bytes;
  TBitmap b = Decode(file);
  EXPECT_FALSE(b.Transparent());
  EXPECT_EQ(b.PixelAt(0, 0), (Rgb{10, 10, 10}));
}

struct PaletteCase {
  const char* what;
  Bytes alphas;
  int bpp;
  bool marked;
  Rgb first, second;  // shown colours of pixels 0 and 1
};

TEST(PngDecoderTest, PaletteTransparencyDecidesFormatAndMark) {
  const Rgb white{255, 255, 255}, c0{100, 50, 0}, c1{0, 60, 200};
  // Blends half-transparent c0 over white: (100 * 128 + 127 * 255 + 255) / 256 = 177, and likewise
  // 152 and 127. Adding 255 before the division keeps the ends exact: alpha 255 returns the colour
  // itself and alpha 0 returns 255.
  const Rgb c0_half{uint8_t((100 * 128 + 127 * 255 + 255) / 256),
                    uint8_t((50 * 128 + 127 * 255 + 255) / 256), uint8_t((127 * 255 + 255) / 256)};
  // One fully transparent entry can be kept as a mark on an 8-bit bitmap; two of them, or a
  // translucent one, force 24 bits with the blend already done. Entries without an alpha are
  // opaque, and alphas beyond the two entries count for nothing.
  const PaletteCase cases[] = {
      {"no transparency", {255, 255}, 8, false, c0, c1},
      {"one transparent entry", {255, 0}, 8, true, c0, white},
      {"two transparent entries", {0, 0}, 24, false, white, white},
      {"a translucent entry", {128}, 24, false, c0_half, c1},
      {"more alphas than entries", {255, 255, 255, 0}, 8, false, c0, c1},
  };
  for (const PaletteCase& c : cases) {
    Bytes file = Png()
                     .Header(2, 1, 8, 3)
                     .Chunk("PLTE", {100, 50, 0, 0, 60, 200})
                     .Chunk("tRNS", c.alphas)
                     .Data({0, 0, 1})
                     .End()
                     .bytes;
    TBitmap b = Decode(file);
    EXPECT_EQ(b.Bpp(), c.bpp) << c.what;
    EXPECT_EQ(b.Transparent(), c.marked) << c.what;
    if (c.marked) {
      // The mark keeps the entry's own colour from the file, although the pixel is shown white.
      EXPECT_EQ(b.TransparentColor(), c1) << c.what;
    }
    EXPECT_EQ(test::Pixels(b), (std::vector<Rgb>{c.first, c.second})) << c.what;
  }
}

TEST(PngDecoderTest, IndexPastThePaletteShowsBlackAndStaysInsideTheBitmapPalette) {
  Bytes file =
      Png().Header(2, 1, 4, 3).Chunk("PLTE", {9, 9, 9, 8, 8, 8}).Data({0, 0x1F}).End().bytes;
  TBitmap b = Decode(file);
  ASSERT_EQ(b.Bpp(), 4);
  // 0x1F holds two 4-bit indices, 1 and 15. Index 1 is the last of the two palette entries; 15 has
  // none and shows black.
  EXPECT_EQ(test::Pixels(b), (std::vector<Rgb>{{8, 8, 8}, {0, 0, 0}}));
  EXPECT_LT(size_t(b.IndexAt(1, 0)), b.Palette().size());
}

TEST(PngDecoderTest, NothingOfAnEarlierPictureSurvives) {
  PngDecoder png;
  TBitmap bitmap;
  // Starts from a red 24-bit bitmap without a mark, so that leftovers of size, format or pixels
  // would show in the loads below. All of them share this bitmap and one decoder.
  bitmap.SetSize(2, 1, 24);
  bitmap.SetPixel24(0, 0, {255, 0, 0});
  bitmap.SetPixel24(1, 0, {255, 0, 0});
  Load(png, Png(Gray2x2()).Chunk("tRNS", {0, 10}).Data(kGrayRows).End().bytes, bitmap);
  ASSERT_TRUE(bitmap.Transparent());

  // Fully transparent RGBA: white where the picture is transparent, and no mark.
  Load(png, Png().Header(2, 1, 8, 6).Data({0, 1, 2, 3, 0, 4, 5, 6, 255}).End().bytes, bitmap);
  EXPECT_FALSE(bitmap.Transparent());
  EXPECT_EQ(test::Pixels(bitmap), (std::vector<Rgb>{{255, 255, 255}, {4, 5, 6}}));

  // A failed load hands over nothing of the picture before it.
  EXPECT_THROW(Load(png, {}, bitmap), Error);
  EXPECT_TRUE(bitmap.Empty());
  EXPECT_FALSE(bitmap.Transparent());
}

TEST(PngDecoderTest, EveryRowFilterAgainstTheRowAbove) {
  // Two RGB rows of 2 pixels: the second row is written with each filter in
  // turn, its raw bytes computed from the decoded values it must give.
  const Bytes top = {10, 20, 30, 200, 100, 50}, want = {40, 30, 20, 10, 250, 5};
  // The nearest of left, above and corner to left + above - corner wins. Ties go to left, then
  // above, so the order of the comparisons matters.
  auto paeth = [](int a, int b, int c) {
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
  };
  for (uint8_t filter = 0; filter <= 4; ++filter) {
    Bytes rows = {0};
    rows.insert(rows.end(), top.begin(), top.end());
    rows.push_back(filter);
    for (size_t i = 0; i < want.size(); ++i) {
      // In 8-bit RGB the same channel of the pixel to the left is 3 bytes back; the first pixel
      // has no left neighbour and uses 0 for left and corner.
      int left = i >= 3 ? want[i - 3] : 0, up = top[i], corner = i >= 3 ? top[i - 3] : 0;
      int predicted[] = {0, left, up, (left + up) / 2, paeth(left, up, corner)};
      // The difference wraps modulo 256, as the decoder's addition does. For i = 3 and filter 4,
      // left 40, above 200 and corner 10 predict 200, and 10 - 200 is stored as 66.
      rows.push_back(uint8_t(want[i] - predicted[filter]));
    }
    TBitmap b = Decode(Png().Header(2, 2, 8, 2).Data(rows).End().bytes);
    EXPECT_EQ(b.PixelAt(0, 1), (Rgb{40, 30, 20})) << int(filter);
    EXPECT_EQ(b.PixelAt(1, 1), (Rgb{10, 250, 5})) << int(filter);
  }
}

// The work told from a header orders the pass's decodes: ten times the
// inflated bytes; nothing for a header the decode refuses at once, whose
// sides up to 2^32 - 1 at any depth would overflow the product.
TEST(PngDecoderTest, WorkIsToldFromTheHeaderAndNothingForSidesPastTheLimit) {
  struct Case {
    const char* what;
    Bytes head;
    int64_t work;
  };
  // Each head ends after its first chunk, so the work must come from the header alone. A 2 x 2
  // gray picture inflates to 2 rows of 3 bytes, giving 60. The largest product is 343,587,553,350,
  // so it is computed in 64 bits from its first factor. The gAMA chunk has a header's length, and
  // only its type tells them apart.
  const Case cases[] = {
      {"grey 2 x 2", Png().Header(2, 2, 8, 0).bytes, 10 * 3 * 2},
      {"RGBA 65535 x 65535 at 16 bits", Png().Header(65535, 65535, 16, 6).bytes,
       int64_t{10} * (1 + 65535 * 8) * 65535},
      {"width 2^32 - 1", Png().Header(0xFFFFFFFFu, 2, 8, 0).bytes, 0},
      {"both sides past the limit at depth 255",
       Png().Header(0xFFFFFFFFu, 0xFF00FFFFu, 255, 0).bytes, 0},
      {"first chunk not the header", Png().Chunk("gAMA", Bytes(13)).bytes, 0},
  };
  PngDecoder decoder;
  for (const Case& c : cases)
    EXPECT_EQ(decoder.Work(c.head.data(), c.head.size(), c.head.size()), c.work) << c.what;
}

}  // namespace
}  // namespace pp
