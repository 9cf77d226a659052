// Bitmap-file reading on small files built here, one feature at a time.
#include "platform/codecs/bmp_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/error.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/picture_target.h"
#include "support/messages.h"
#include "support/piece_source.h"
#include "support/test_support.h"
#include "support/whole_decode.h"

namespace pp {
namespace {

using test::Indexes;
using test::kBmpNotValid;
using test::kBmpReadError;
using test::MessageOf;

// The defaults describe a 4 by 2, 8-bit, uncompressed picture with a 40-byte header, so a test
// sets only the fields it is about. MakeBmp writes the values as they stand and never checks them
// against each other, which is what lets tests build contradictory files.
struct BmpFields {
  uint32_t header_size = 40;
  int32_t width = 4, height = 2;
  uint16_t planes = 1, bpp = 8;
  uint32_t compression = 0;
  uint32_t colors = 0;          // the header's colour count
  std::vector<uint32_t> masks;  // written after a 40-byte header
  std::vector<Rgb> palette;     // written as the colour table
  std::vector<uint8_t> pixels;
  int32_t extra_offset = 0;  // added to the file header's pixel offset
};

// Appends the low bytes of v, lowest first, as the BMP format stores its numbers: Put(out, 0x0102,
// 2) adds 02 and then 01. At most 8 bytes may be asked for, since a shift by 64 or more is
// undefined.
void Put(std::vector<uint8_t>& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// Builds everything between the file header and the pixels first, because the file header has to
// state where the pixels start. With a 40-byte header and four colours that part is 40 + 16 = 56
// bytes, so the pixels start at 14 + 56 = 70.
std::vector<uint8_t> MakeBmp(const BmpFields& s) {
  std::vector<uint8_t> info;
  Put(info, s.header_size, 4);
  if (s.header_size == 12) {
    Put(info, uint32_t(s.width), 2), Put(info, uint32_t(s.height), 2);
    Put(info, s.planes, 2), Put(info, s.bpp, 2);
  } else {
    // A negative height goes out as its two's-complement bytes: -2 becomes FE FF FF FF, which
    // marks a top-down file.
    Put(info, uint32_t(s.width), 4), Put(info, uint32_t(s.height), 4);
    Put(info, s.planes, 2), Put(info, s.bpp, 2);
    // The zeros fill the image size and the two resolutions, so a decode here can't depend on
    // them.
    Put(info, s.compression, 4), Put(info, 0, 4), Put(info, 0, 8);
    // This completes the 40 bytes of the basic header. The loop after it fills longer headers with
    // zeros, so a 56-byte header ends in 16 zero bytes, which DirectColourBecomes24Bit overwrites
    // with masks.
    Put(info, s.colors, 4), Put(info, 0, 4);
    while (info.size() < s.header_size) info.push_back(0);
  }
  // Masks and colours count towards info.size(), so the pixel offset written below moves along
  // with them.
  for (uint32_t m : s.masks) Put(info, m, 4);
  for (Rgb c : s.palette) {
    // Colours are stored blue first. With the 12-byte header an entry ends after three bytes;
    // otherwise a fourth, unused byte follows.
    info.insert(info.end(), {c.b, c.g, c.r});
    if (s.header_size != 12) info.push_back(0);
  }
  std::vector<uint8_t> file = {'B', 'M'};
  Put(file, 14 + info.size() + s.pixels.size(), 4);
  Put(file, 0, 4);
  // The sum is taken as signed so that extra_offset could also be negative.
  Put(file, uint32_t(int32_t(14 + info.size()) + s.extra_offset), 4);
  file.insert(file.end(), info.begin(), info.end());
  file.insert(file.end(), s.pixels.begin(), s.pixels.end());
  return file;
}

TBitmap Read(const std::vector<uint8_t>& file) { return test::DecodeWhole<BmpDecoder>(file); }

const std::vector<Rgb> kGrays4 = {{0, 0, 0}, {85, 85, 85}, {170, 170, 170}, {255, 255, 255}};

// The width stays 4, so each row is exactly four bytes and needs no padding: eight pixel bytes
// make two rows. A negative height gives a top-down file.
BmpFields Pal8(std::vector<uint8_t> pixels, int32_t height = 2) {
  BmpFields s;
  s.height = height;
  s.colors = 4;
  s.palette = kGrays4;
  s.pixels = std::move(pixels);
  return s;
}

// Takes the file by value, so the caller's copy stays whole. Callers write the size as 14 + 40 + n
// to show which part of the file is cut.
std::vector<uint8_t> Truncated(std::vector<uint8_t> file, size_t size) {
  file.resize(size);
  return file;
}

struct FailCase {
  const char* what;
  std::vector<uint8_t> file;
  std::string message;
};

// A file that ends too early must give kBmpReadError, while one whose fields are refused gives
// kBmpNotValid. Apart from the two-byte file, the cases start from the same good file and alter it
// only as far as the case needs, so the message can be traced to that change.
TEST(BmpReader, RefusesBrokenFilesWithTheirMessage) {
  auto with = [](auto change) {
    BmpFields s = Pal8(std::vector<uint8_t>(8, 1));
    change(s);
    return MakeBmp(s);
  };
  std::vector<uint8_t> good = MakeBmp(Pal8(std::vector<uint8_t>(8, 1)));
  std::vector<uint8_t> no_signature = good;
  no_signature[1] = 'A';
  // Some numbers sit on purpose at an edge. A cut at 14 + 40 + 10 leaves two and a half of the
  // four colours, and one at 14 + 40 + 8 leaves two of the three masks. A count of 0x40000000
  // colours at 4 bytes each is 2^32 bytes, which would wrap to 0 in 32-bit arithmetic. 70000 *
  // 70000 pixels is 4.9 billion, also more than 32 bits hold.
  const FailCase cases[] = {
      {"signature only", {'B', 'M'}, kBmpReadError},
      {"file header cut", Truncated(good, 13), kBmpReadError},
      {"info header cut", Truncated(good, 14 + 20), kBmpReadError},
      {"colour table cut", Truncated(good, 14 + 40 + 10), kBmpReadError},
      {"masks cut",
       Truncated(with([](BmpFields& s) {
                   // The colours are removed so that the bytes after the header are the masks and
                   // nothing else.
                   s.bpp = 16, s.compression = 3, s.colors = 0, s.palette = {};
                   s.masks = {0xF800, 0x07E0, 0x001F};
                 }),
                 14 + 40 + 8),
       kBmpReadError},
      {"colour count beyond the file", with([](BmpFields& s) { s.colors = 0x40000000; }),
       kBmpReadError},
      {"no BM", no_signature, kBmpNotValid},
      {"two planes", with([](BmpFields& s) { s.planes = 2; }), kBmpNotValid},
      {"64-byte header", with([](BmpFields& s) { s.header_size = 64; }), kBmpNotValid},
      {"2 bits per pixel", with([](BmpFields& s) { s.bpp = 2; }), kBmpNotValid},
      {"64 bits per pixel", with([](BmpFields& s) { s.bpp = 64, s.palette = {}, s.colors = 0; }),
       kBmpNotValid},
      {"embedded JPEG", with([](BmpFields& s) { s.compression = 4; }), kBmpNotValid},
      {"RLE8 at 4 bits", with([](BmpFields& s) { s.compression = 1, s.bpp = 4; }), kBmpNotValid},
      {"RLE top-down", with([](BmpFields& s) { s.compression = 1, s.height = -2; }), kBmpNotValid},
      {"bit fields at 8 bits", with([](BmpFields& s) { s.compression = 3; }), kBmpNotValid},
      {"negative width", with([](BmpFields& s) { s.width = -4; }), kBmpNotValid},
      {"over the pixel cap", with([](BmpFields& s) { s.width = 70000, s.height = 70000; }),
       test::TooLarge(70000, 70000)},
  };
  for (const FailCase& c : cases) EXPECT_EQ(MessageOf([&] { Read(c.file); }), c.message) << c.what;
}

// The bitmap is decoded into in place, so a failure cannot leave the old
// picture; it leaves none at all rather than part of either.
TEST(BmpReader, FailureLeavesAnEmptyBitmap) {
  // Size, palette and transparent colour are all set beforehand, so that each is seen to be
  // cleared.
  TBitmap bitmap;
  bitmap.SetSize(5, 3, 8);
  bitmap.Palette().push_back({9, 8, 7});
  bitmap.SetTransparent({9, 8, 7});
  // 30 bytes hold the file header and only 16 bytes of the info header, so the decode fails before
  // it knows the whole layout.
  std::vector<uint8_t> cut = Truncated(MakeBmp(Pal8({})), 30);
  BmpDecoder decoder;
  EXPECT_THROW(test::DecodeWhole(decoder, cut, bitmap), Error);
  EXPECT_TRUE(bitmap.Empty());
  EXPECT_TRUE(bitmap.Palette().empty());
  EXPECT_FALSE(bitmap.Transparent());
}

// A file of no bytes is not an error, unlike the two-byte file above, which throws. The previous
// picture, its palette and its transparent colour must be gone all the same.
TEST(BmpReader, EmptyFileGivesAnEmptyBitmapWithoutMessage) {
  TBitmap bitmap;
  bitmap.SetSize(5, 3, 8);
  bitmap.Palette().push_back({1, 1, 1});
  bitmap.SetTransparent({1, 1, 1});
  BmpDecoder decoder;
  ASSERT_NO_THROW(test::DecodeWhole(decoder, {}, bitmap));
  EXPECT_TRUE(bitmap.Empty());
  EXPECT_TRUE(bitmap.Palette().empty());
  EXPECT_FALSE(bitmap.Transparent());
}

// A bitmap decoded after a marked picture carries no mark, and its palette
// is its own.
TEST(BmpReader, ReplacesEverythingOfThePreviousPicture) {
  TBitmap bitmap;
  bitmap.SetSize(9, 9, 8);
  bitmap.Palette().assign(256, {7, 7, 7});
  bitmap.SetTransparent({7, 7, 7});
  std::vector<uint8_t> file = MakeBmp(Pal8({0, 1, 2, 3, 0, 0, 0, 0, 3, 2, 1, 0, 0, 0, 0, 0}));
  BmpDecoder decoder;
  test::DecodeWhole(decoder, file, bitmap);
  EXPECT_EQ(bitmap.Width(), 4);
  EXPECT_FALSE(bitmap.Transparent());
  // The file has four colours, but the palette is filled up to the 256 an 8-bit index can name.
  // Entry 3 comes from the file, and entry 4 must be the black filler, not the {7, 7, 7} left from
  // before.
  ASSERT_EQ(bitmap.Palette().size(), 256u);
  EXPECT_EQ(bitmap.Palette()[3], (Rgb{255, 255, 255}));
  EXPECT_EQ(bitmap.Palette()[4], (Rgb{}));
}

// Rows are stored bottom-up with a positive height, top-down with a
// negative one, each padded to 4 bytes; rows the file lacks stay zero.
TEST(BmpReader, RowOrderPaddingAndMissingRows) {
  struct Case {
    const char* what;
    int32_t height;
    std::vector<uint8_t> pixels;
    std::vector<int> indexes;
  };
  // Which row is missing depends on the stored order. Four bytes of a bottom-up file are its
  // bottom row, so the top one stays zero. In the top-down case the cut row keeps the two bytes it
  // has and only the rest is zero.
  const Case cases[] = {
      {"bottom-up", 2, {1, 1, 1, 1, 2, 3, 2, 3}, {2, 3, 2, 3, 1, 1, 1, 1}},
      {"top-down", -2, {1, 1, 1, 1, 2, 3, 2, 3}, {1, 1, 1, 1, 2, 3, 2, 3}},
      {"bottom-up, top row missing", 2, {1, 2, 3, 1}, {0, 0, 0, 0, 1, 2, 3, 1}},
      {"top-down, bottom row cut", -2, {1, 2, 3, 1, 3, 3}, {1, 2, 3, 1, 3, 3, 0, 0}},
      {"no pixels at all", 2, {}, {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TBitmap b = Read(MakeBmp(Pal8(c.pixels, c.height)));
    EXPECT_EQ(b.Height(), 2);
    EXPECT_EQ(Indexes(b), c.indexes);
  }
}

// A zero size is accepted, where a negative width is refused. The other dimension and the depth
// are still reported as the header gives them.
TEST(BmpReader, ZeroWidthOrHeightGivesAnEmptyPicture) {
  for (auto [w, h] : {std::pair{0, 2}, std::pair{4, 0}}) {
    BmpFields s = Pal8({1, 2, 3, 4, 5, 6, 7, 8});
    s.width = w, s.height = h;
    TBitmap b = Read(MakeBmp(s));
    EXPECT_EQ(b.Width(), w);
    EXPECT_EQ(b.Height(), h);
    EXPECT_TRUE(b.Empty());
    EXPECT_EQ(b.Bpp(), 8);
  }
}

// The header's pixel offset is not followed. If it were, the first row would be skipped and the
// result would be 3, 3, 3, 3 over 2, 2, 2, 2.
TEST(BmpReader, PixelsStartRightAfterTheColourTable) {
  BmpFields s = Pal8({1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3});
  s.extra_offset = 4;  // the offset field points one row further
  EXPECT_EQ(Indexes(Read(MakeBmp(s))), (std::vector<int>{2, 2, 2, 2, 1, 1, 1, 1}));
}

TEST(BmpReader, IndexedDepthsKeepTheirPackingAndPadThePalette) {
  BmpFields one;
  one.width = 10, one.height = 1, one.bpp = 1, one.colors = 1;
  one.palette = {{10, 20, 30}};
  // The leftmost pixel is the highest bit. Ten pixels use the first byte and the top two bits of
  // the second; the last two bytes pad the row to four.
  one.pixels = {0b10110000, 0b01000000, 0, 0};
  TBitmap b1 = Read(MakeBmp(one));
  EXPECT_EQ(b1.Bpp(), 1);
  EXPECT_EQ(Indexes(b1), (std::vector<int>{1, 0, 1, 1, 0, 0, 0, 0, 0, 1}));
  // The single stored colour is filled up to the two that one bit can name, so index 1 shows as
  // black.
  ASSERT_EQ(b1.Palette().size(), 2u);
  EXPECT_EQ(b1.PixelAt(1, 0), (Rgb{10, 20, 30}));
  EXPECT_EQ(b1.PixelAt(0, 0), (Rgb{}));

  BmpFields four;
  four.width = 3, four.height = 1, four.bpp = 4, four.colors = 3;
  four.palette = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
  // The high nibble comes first: 0x2F gives 2 and 15, 0x10 gives 1, and its low nibble lies past
  // the width of 3. Index 15 is kept although the file has only three colours, which is why the
  // palette must reach 16 entries.
  four.pixels = {0x2F, 0x10, 0, 0};
  TBitmap b4 = Read(MakeBmp(four));
  EXPECT_EQ(b4.Bpp(), 4);
  EXPECT_EQ(Indexes(b4), (std::vector<int>{2, 15, 1}));
  EXPECT_EQ(b4.Palette().size(), 16u);
}

// The 12-byte header has 16-bit sizes, 3-byte colour entries and 2^bpp of them.
TEST(BmpReader, CoreHeader) {
  BmpFields s;
  s.header_size = 12, s.width = 2, s.height = 1, s.bpp = 1;
  s.palette = {{255, 0, 0}, {0, 0, 255}};
  // This header has no colour count, so the table size follows from the depth: 2^1 = 2 entries.
  // The top two bits, 0 and 1, then pick red and blue.
  s.pixels = {0b01000000, 0, 0, 0};
  TBitmap b = Read(MakeBmp(s));
  EXPECT_EQ(test::Pixels(b), (std::vector<Rgb>{{255, 0, 0}, {0, 0, 255}}));
}

struct DirectCase {
  const char* what;
  uint32_t header_size;
  uint16_t bpp;
  uint32_t compression;
  std::vector<uint32_t> masks;
  std::vector<uint8_t> pixels;  // one row of two pixels
  // Empty stands for {1, 2, 3}, {4, 5, 6}, filled in by the loop for the case whose masks are
  // patched into the header.
  std::vector<Rgb> expected;
};

// Channels of other widths are scaled to 0..255. In the 5-5-5 case the second pixel is 0x0010, a
// blue of 16 out of 31, which becomes 132 where a plain shift would give 128. In the 5-6-5 case
// 0x0020 is a green of 1 out of 63 and becomes 4. The alpha case has alpha 0 in one pixel and 255
// in the other, and neither changes the colour.
TEST(BmpReader, DirectColourBecomes24Bit) {
  const DirectCase cases[] = {
      {"24-bit BGR", 40, 24, 0, {}, {1, 2, 3, 4, 5, 6, 0, 0}, {{3, 2, 1}, {6, 5, 4}}},
      {"32-bit BGRX", 40, 32, 0, {}, {1, 2, 3, 99, 4, 5, 6, 99}, {{3, 2, 1}, {6, 5, 4}}},
      {"16-bit default 5-5-5",
       40,
       16,
       0,
       {},
       {0xFF, 0x7F, 0x10, 0x00},
       {{255, 255, 255}, {0, 0, 132}}},
      {"16-bit 5-6-5 masks",
       40,
       16,
       3,
       {0xF800, 0x07E0, 0x001F},
       {0x00, 0xF8, 0x20, 0x00},
       {{255, 0, 0}, {0, 4, 0}}},
      {"32-bit masks, 10-bit red",
       40,
       32,
       3,
       {0x3FF00000, 0x000FFC00, 0x000003FF},
       {0, 0, 0xF0, 0x3F, 0xFF, 0x03, 0, 0},
       {{255, 0, 0}, {0, 0, 255}}},
      {"alpha bit fields",
       40,
       32,
       6,
       {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
       {1, 2, 3, 0, 4, 5, 6, 255},
       {{3, 2, 1}, {6, 5, 4}}},
      {"masks inside a 56-byte header", 56, 32, 3, {}, {1, 2, 3, 0, 4, 5, 6, 0}, {}},
      {"masks ignored without bit fields",
       124,
       16,
       0,
       {},
       {0x00, 0x7C, 0xE0, 0x03},
       {{255, 0, 0}, {0, 255, 0}}},
  };
  for (const DirectCase& c : cases) {
    SCOPED_TRACE(c.what);
    BmpFields s;
    s.header_size = c.header_size, s.width = 2, s.height = 1, s.bpp = c.bpp;
    s.compression = c.compression, s.masks = c.masks, s.pixels = c.pixels;
    std::vector<uint8_t> file = MakeBmp(s);
    // The masks take bytes 40 to 55 of the header, which MakeBmp left zero. They swap red and blue
    // against the usual order, so the stored bytes 1, 2, 3 must read as {1, 2, 3}; {3, 2, 1} would
    // mean the masks went unused.
    if (c.header_size == 56) {
      // masks in the header: blue in the top byte, red in the low one
      const uint32_t masks[4] = {0x000000FF, 0x0000FF00, 0x00FF0000, 0};
      for (int m = 0; m < 4; ++m)
        for (int i = 0; i < 4; ++i) file[14 + 40 + m * 4 + i] = uint8_t(masks[m] >> (8 * i));
    }
    TBitmap b = Read(file);
    EXPECT_EQ(b.Bpp(), 24);
    EXPECT_TRUE(b.Palette().empty());
    std::vector<Rgb> expected = c.expected;
    if (expected.empty()) expected = {{1, 2, 3}, {4, 5, 6}};
    EXPECT_EQ(test::Pixels(b), expected);
  }
}

struct RleCase {
  const char* what;
  int width, height;
  std::vector<uint8_t> data;
  std::vector<int> indexes;  // top row first
};

// A pair (n, v) repeats v n times; after a 0 comes end of line (0), end of picture (1), a move (2)
// or a count of literal indexes. In the delta case, 1 1 sets the bottom left pixel, 0 2 2 1 moves
// two right and one row up, and 1 2 sets the last pixel of the top row. Pixels past the right edge
// are dropped and never wrap into the next row, yet their bytes are still consumed so that the
// next code is found.
TEST(BmpReader, RunLengthEncoding8) {
  const RleCase cases[] = {
      {"runs and end of line", 4, 2, {2, 1, 2, 2, 0, 0, 4, 3, 0, 1}, {3, 3, 3, 3, 1, 1, 2, 2}},
      {"absolute run padded to a word", 4, 1, {0, 3, 1, 2, 3, 0, 1, 3, 0, 1}, {1, 2, 3, 3}},
      {"delta skips pixels", 4, 2, {1, 1, 0, 2, 2, 1, 1, 2, 0, 1}, {0, 0, 0, 2, 1, 0, 0, 0}},
      {"run past the edge is dropped", 3, 2, {5, 1, 0, 0, 1, 2, 0, 1}, {2, 0, 0, 1, 1, 1}},
      {"runs past the edge, then the next row",
       3,
       2,
       {2, 1, 255, 2, 255, 3, 0, 0, 1, 3, 0, 1},
       {3, 0, 0, 1, 1, 2}},
      {"absolute run past the edge is dropped", 3, 1, {0, 5, 1, 2, 3, 1, 2, 0, 0, 1}, {1, 2, 3}},
      {"absolute run cut by the end of the data", 4, 1, {0, 5, 1, 2}, {1, 2, 0, 0}},
      {"data ends early", 4, 2, {2, 1}, {0, 0, 0, 0, 1, 1, 0, 0}},
      {"rows past the top are ignored", 2, 1, {2, 1, 0, 0, 2, 2, 0, 0, 2, 3}, {1, 1}},
      {"huge deltas stay inside", 2, 2, {0, 2, 255, 0, 1, 3, 0, 2, 0, 255, 1, 3}, {0, 0, 0, 0}},
  };
  for (const RleCase& c : cases) {
    SCOPED_TRACE(c.what);
    BmpFields s;
    s.width = c.width, s.height = c.height, s.compression = 1, s.colors = 4, s.palette = kGrays4;
    s.pixels = c.data;
    EXPECT_EQ(Indexes(Read(MakeBmp(s))), c.indexes);
  }
}

TEST(BmpReader, RunLengthEncoding4) {
  // Literal runs are padded to an even number of bytes, not of nibbles. Three nibbles fill two
  // bytes and need no padding; five fill three bytes and get one more. A repeated run begins with
  // its high nibble whatever the column, so after the 7 in column 0 the run of 0x12 gives 1 and 2.
  const RleCase cases[] = {
      {"runs alternate two nibbles", 5, 1, {5, 0x12, 0, 1}, {1, 2, 1, 2, 1}},
      {"odd absolute run", 4, 1, {0, 3, 0x34, 0x50, 1, 0x66, 0, 1}, {3, 4, 5, 6}},
      {"run past the edge is dropped", 2, 2, {4, 0x12, 0, 0, 1, 0x70}, {7, 0, 1, 2}},
      {"run from an odd column past the edge", 3, 1, {1, 0x70, 255, 0x12, 0, 1}, {7, 1, 2}},
      {"absolute run past the edge is dropped", 3, 1, {0, 5, 0x12, 0x34, 0x50, 0, 0, 1}, {1, 2, 3}},
  };
  for (const RleCase& c : cases) {
    SCOPED_TRACE(c.what);
    BmpFields s;
    s.width = c.width, s.height = c.height, s.bpp = 4, s.compression = 2, s.colors = 16;
    // Only indexes are compared, so black entries will do.
    s.palette.assign(16, Rgb{});
    s.pixels = c.data;
    EXPECT_EQ(Indexes(Read(MakeBmp(s))), c.indexes);
  }
}

// The codes are read a window at a time: a run that straddles the edge
// between two windows decodes as any other.
TEST(BmpReader, RunLengthCodesLongerThanOneRead) {
  const int width = 255, height = 300;
  // The index changes along the row and from row to row, so losing or repeating a byte at the edge
  // of a window shows up as wrong pixels.
  auto index = [](int x, int file_row) { return (x * 7 + file_row * 3) & 0xFF; };
  BmpFields s;
  s.width = width, s.height = height, s.compression = 1, s.colors = 4, s.palette = kGrays4;
  for (int row = 0; row < height; ++row) {
    // 255 is the longest literal run a count byte can express, so each row is one run. Being odd,
    // it needs one padding byte, which makes a row 2 + 255 + 1 + 2 = 260 bytes.
    s.pixels.insert(s.pixels.end(), {0, uint8_t(width)});
    for (int x = 0; x < width; ++x) s.pixels.push_back(uint8_t(index(x, row)));
    s.pixels.insert(s.pixels.end(), {0, 0, 0});  // pad to a word, end of line
  }
  s.pixels.insert(s.pixels.end(), {0, 1});
  // Guards the premise of the test: 300 rows of 260 bytes plus the end code are 78002 bytes, more
  // than 65536. Smaller dimensions could let the data fit in a single read.
  ASSERT_GT(s.pixels.size(), size_t(64) << 10);
  const TBitmap b = Read(MakeBmp(s));
  // Mismatches are counted so that a fault gives one failure, not one for each of 76500 pixels.
  // The first row in the file is the bottom one, hence height - 1 - y.
  int wrong = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) wrong += b.IndexAt(x, y) != index(x, height - 1 - y);
  EXPECT_EQ(wrong, 0);
}

// Reads a file's bytes as a file source does (at least 256 KB at a time
// into memory, or copied out where they are not in memory yet), counting
// the reads and the bytes.
class CountedSource final : public ByteSource {
 public:
  // data_ and size_ cover the whole file from the start; ready_ alone tells how much of it counts
  // as read.
  explicit CountedSource(const std::vector<uint8_t>& bytes) : in_(bytes.data(), bytes.size()) {
    data_ = in_.Data();
    size_ = in_.Size();
  }
  size_t Copy(uint64_t offset, uint8_t* out, size_t n) override {
    const size_t got = in_.Copy(offset, out, n);
    // Both counters depend on the condition. A range that reaches past ready_ is counted in full,
    // even if its beginning was already in memory, and ready_ does not move.
    if (offset + n > ready_) ++reads, bytes += got;  // else copied from memory
    return got;
  }
  int reads = 0;
  uint64_t bytes = 0;

 private:
  // Makes the first end bytes ready, or returns false if the file is shorter. From ready_ = 0, a
  // request for 54 bytes of a large file advances to 262144 and adds that many to the count; near
  // the end of the file the step stops at size_.
  bool Fill(uint64_t end) override {
    if (end > size_) return false;
    ++reads;
    const uint64_t until = std::min<uint64_t>(size_, std::max<uint64_t>(end, ready_ + (256 << 10)));
    bytes += until - ready_;
    ready_ = until;
    return true;
  }
  MemorySource in_;
};

// Uncompressed rows close together are read a window at a time, whichever
// way the file stores them: a whole picture or a tile's sample costs a few
// reads, not one a row. Rows far apart are read alone, so a tile of a large
// picture reads little more than its rows. What is kept is the whole
// picture's pixels either way.
TEST(BmpReader, RowsAreReadAWindowAtATime) {
  struct Case {
    const char* what;
    int width, height, bpp;
    Size stretch;  // {} for the whole picture
    // Upper limits, so a decoder that reads less still passes.
    int most_reads;
    uint64_t most_bytes;
  };
  // 3 << 19 is 1.5 MB, a little above the files of about 0.9 and 1 MB, which leaves room for
  // windows that overlap but not for reading a file twice. The last file is about 12 MB: 48 reads
  // allow one for each of the 47 sampled rows and one more, and the byte limit allows those rows
  // plus a single 256 KB step.
  const Case cases[] = {
      {"whole, bottom-up", 640, 480, 24, {}, 6, 3 << 19},
      {"whole, top-down", 640, -480, 24, {}, 6, 3 << 19},
      {"whole, 8 bits", 1000, 1000, 8, {}, 6, 3 << 19},
      {"a tile's sample", 640, 480, 24, {63, 47}, 6, 3 << 19},
      {"a tile's sample, top-down", 640, -480, 24, {63, 47}, 6, 3 << 19},
      // Rows 64 apart, each 4 KB: read alone.
      {"a tile's sample, rows far apart", 4000, 3000, 8, {63, 47}, 48, 47 * 4000 + (256 << 10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BmpFields s;
    s.width = c.width, s.height = c.height, s.bpp = uint16_t(c.bpp);
    if (c.bpp == 8) s.colors = 4, s.palette = kGrays4;
    // Rounds the row up to a multiple of 4 bytes. The division is exact because the depths here
    // are 8 and 24 bits.
    const size_t stride = (size_t(c.width) * size_t(c.bpp) / 8 + 3) & ~size_t(3);
    // The value depends on the row as well as the position. As strides are multiples of 4, i % 4
    // alone would make all 8-bit rows alike and hide a mixed-up row. The remainder also keeps
    // indexes within the four colours.
    for (size_t i = 0; i < stride * size_t(std::abs(c.height)); ++i)
      s.pixels.push_back(uint8_t(c.bpp == 8 ? (i / stride + i) % 4 : i * 7 / stride + i));
    const std::vector<uint8_t> file = MakeBmp(s);
    // The reference comes from a separate decode that does not go through the counting source, so
    // only the decode under test is counted.
    const TBitmap whole = Read(file);
    CountedSource in(file);
    TBitmap got;
    BmpDecoder decoder;
    if (c.stretch.width == 0) {
      PictureTarget target(got);
      decoder.Decode(in, target);
      EXPECT_TRUE(got.Pixels() == whole.Pixels());
    } else {
      // The function tells the target which size to produce, here the same whatever the picture's
      // own size. The result must then hold, at each place, the pixel of the whole picture that
      // StretchSource picks for it.
      PictureTarget target(got, [&c](int, int) { return c.stretch; });
      decoder.Decode(in, target);
      ASSERT_EQ(got.Width(), c.stretch.width);
      int wrong = 0;
      for (int y = 0; y < got.Height(); ++y)
        for (int x = 0; x < got.Width(); ++x)
          wrong +=
              !(got.PixelAt(x, y) == whole.PixelAt(StretchSource(x, got.Width(), whole.Width()),
                                                   StretchSource(y, got.Height(), whole.Height())));
      EXPECT_EQ(wrong, 0);
    }
    EXPECT_LE(in.reads, c.most_reads);
    EXPECT_LE(in.bytes, c.most_bytes);
  }
}

// Only the entries an index can name are read, however many the header
// counts; the pixels follow all of them.
TEST(BmpReader, ColourEntriesNoIndexCanNameAreNotRead) {
  BmpFields s;
  // 300000 entries of 4 bytes put 1.2 MB between the header and the pixels, while an 8-bit index
  // can name only the first 256.
  s.width = 2, s.height = 1, s.colors = 300000;
  // Entry 255 is {255, 0, 1} and entry 256 would be {0, 1, 1}, so the colour checked below
  // identifies the last entry that is needed.
  for (int i = 0; i < int(s.colors); ++i) s.palette.push_back({uint8_t(i), uint8_t(i >> 8), 1});
  s.pixels = {5, 255, 0, 0};
  const std::vector<uint8_t> file = MakeBmp(s);
  test::PieceSource in(file, 4096);
  BmpDecoder decoder;
  TBitmap b;
  PictureTarget target(b);
  decoder.Decode(in, target);
  EXPECT_EQ(Indexes(b), (std::vector<int>{5, 255}));
  ASSERT_EQ(b.Palette().size(), 256u);
  EXPECT_EQ(b.PixelAt(1, 0), (Rgb{255, 0, 1}));
  // Far below the 1.2 MB of the table, so passing over the unused entries must not bring them into
  // memory.
  EXPECT_LT(in.MostHeld(), uint64_t(64) << 10);
}

}  // namespace
}  // namespace pp
