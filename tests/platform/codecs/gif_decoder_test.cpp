// The GIF decoder on small files built here: every message raised by the
// condition it names, what reading tolerates without a message, and how the
// first frame reaches the bitmap.
#include "platform/codecs/gif_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/codecs/gif_format.h"
#include "platform/error.h"
#include "platform/graphics/picture_target.h"
#include "support/gif_file.h"
#include "support/messages.h"
#include "support/piece_source.h"
#include "support/test_support.h"
#include "support/whole_decode.h"

namespace pp {
namespace {

using Bytes = std::vector<uint8_t>;

using test::CodeWriter;
using test::EncodeLiterals;
using test::GifFile;

const Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kGray{9, 9, 9};
const Rgb kWhite{255, 255, 255}, kBlack{0, 0, 0};
const std::vector<Rgb> kFour = {kRed, kGreen, kBlue, kGray};

Bytes LoopBlock(std::initializer_list<uint8_t> data) { return Bytes(data); }
const Bytes kLoopName = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};

TBitmap Decode(const Bytes& bytes) { return test::DecodeWhole<GifDecoder>(bytes); }

std::string DecodeError(const Bytes& bytes) {
  return test::MessageOf([&] { Decode(bytes); });
}

Bytes Cut(Bytes b, size_t size) {
  b.resize(size);
  return b;
}

// A whole 2x2 picture, then whatever a case adds.
GifFile TwoByTwo() {
  return GifFile(2, 2, kFour).Image({0, 0, 2, 2}, std::vector<int>{0, 1, 2, 3});
}

// Codes of minimum code size 2 (clear 4, end 5, first free 6), all 3 bits
// wide: good only while the table stays below 8 entries.
Bytes Codes(std::initializer_list<int> codes) {
  CodeWriter w;
  for (int c : codes) w.Put(c, 3);
  return w.Done();
}

// A 16 x 16 frame of literals at minimum code size 2, whose table then holds
// two-pixel strings up to code 259, followed by a walked 2 x 2 frame at
// minimum code size 8: two literals of code 100, one pixel each whatever
// the table held before, then a code beyond the table while the frame still
// lacks two pixels.
Bytes WalkedLiteralsThenCorruptCode() {
  std::vector<int> pixels(256);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = int(i % 4);
  CodeWriter w;
  for (int code : {256, 100, 100, 300}) w.Put(code, 9);
  return GifFile(16, 16, kFour)
      .Image({0, 0, 16, 16}, pixels)
      .ImageData({0, 0, 2, 2, {}, false, 8}, w.Done())
      .Trailer()
      .bytes();
}

// Each fault's text, written once; the decoder's own table must agree.
std::string Text(gif::Fault fault) {
  switch (fault) {
    case gif::Fault::kSignature:
      return "Invalid GIF signature";
    case gif::Fault::kCutOff:
      return "Premature end of data";
    case gif::Fault::kExtensionType:
      return "Unknown extension type";
    case gif::Fault::kApplicationSize:
      return "Unsupported Application Extension block size";
    case gif::Fault::kLoopBlock:
      return "Invalid GIF data";
    case gif::Fault::kCorruptData:
      return "Circular decoder table entry";
    case gif::Fault::kNoColorTable:
      return "No global or local color table defined";
  }
  return "";
}

TEST(GifMessages, EachFaultHasItsText) {
  for (gif::Fault f : {gif::Fault::kSignature, gif::Fault::kCutOff, gif::Fault::kExtensionType,
                       gif::Fault::kApplicationSize, gif::Fault::kLoopBlock,
                       gif::Fault::kCorruptData, gif::Fault::kNoColorTable})
    EXPECT_EQ(gif::Message(f), Text(f));
}

TEST(GifMessages, EachConditionRaisesItsMessage) {
  const Bytes whole = TwoByTwo().Trailer().bytes();
  GifFile::Frame frame{0, 0, 2, 2};
  struct Case {
    const char* what;
    Bytes file;
    std::string message;
  } cases[] = {
      {"empty file", {}, Text(gif::Fault::kSignature)},
      {"other signature",
       {'G', 'I', 'X', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0},
       Text(gif::Fault::kSignature)},
      {"signature after a 5-byte prefix",
       {1, 2, 3, 4, 5, 'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0},
       Text(gif::Fault::kSignature)},
      {"truncated after the header", Cut(whole, 6), Text(gif::Fault::kCutOff)},
      {"cut in the logical screen", Cut(whole, 10), Text(gif::Fault::kCutOff)},
      {"cut in the global table", Cut(whole, 13 + 5), Text(gif::Fault::kCutOff)},
      {"cut in an image descriptor",
       Cut(GifFile(2, 2, kFour).Image(frame, {0, 1, 2, 3}).bytes(), 13 + 12 + 5),
       Text(gif::Fault::kCutOff)},
      {"cut in a local table",
       Cut(GifFile(2, 2).Image({0, 0, 2, 2, kFour}, {0, 1, 2, 3}).bytes(), 13 + 10 + 4),
       Text(gif::Fault::kCutOff)},
      {"cut in a comment",
       Cut(TwoByTwo().Extension(0xFE, {Bytes(20, 'x')}).bytes(), whole.size() + 10),
       Text(gif::Fault::kCutOff)},
      {"cut after an extension label",
       Cut(TwoByTwo().Extension(0xFE, {}).bytes(), whole.size() + 1), Text(gif::Fault::kCutOff)},
      {"bad extension label", TwoByTwo().Extension(0x2A, {Bytes(5, 0)}).Trailer().bytes(),
       Text(gif::Fault::kExtensionType)},
      {"bad extension label before the image",
       GifFile(2, 2, kFour).Extension(0x02, {}).Image(frame, {0, 1, 2, 3}).Trailer().bytes(),
       Text(gif::Fault::kExtensionType)},
      {"application block of size 10",
       TwoByTwo()
           .Extension(0xFF, {Bytes(kLoopName.begin(), kLoopName.end() - 1), {1, 0, 0}})
           .bytes(),
       Text(gif::Fault::kApplicationSize)},
      {"application block of size 0", TwoByTwo().Extension(0xFF, {}).bytes(),
       Text(gif::Fault::kApplicationSize)},
      {"loop block too short", TwoByTwo().Extension(0xFF, {kLoopName, LoopBlock({1, 0})}).bytes(),
       Text(gif::Fault::kLoopBlock)},
      {"loop extension without a loop block", TwoByTwo().Extension(0xFF, {kLoopName}).bytes(),
       Text(gif::Fault::kLoopBlock)},
      {"self-referencing code after the clear",
       GifFile(2, 2, kFour).ImageData(frame, Codes({4, 6})).bytes(),
       Text(gif::Fault::kCorruptData)},
      {"self-referencing first code without a clear",
       GifFile(2, 2, kFour).ImageData(frame, Codes({6})).bytes(), Text(gif::Fault::kCorruptData)},
      {"code beyond the table", GifFile(2, 2, kFour).ImageData(frame, Codes({4, 0, 7})).bytes(),
       Text(gif::Fault::kCorruptData)},
      {"minimum code size 12",
       GifFile(2, 2, kFour).ImageData({0, 0, 2, 2, {}, false, 12}, Bytes{0, 0}).Trailer().bytes(),
       Text(gif::Fault::kCorruptData)},
      {"corrupt code in a later frame",
       TwoByTwo().ImageData({0, 0, 1, 1}, Codes({4, 7})).Trailer().bytes(),
       Text(gif::Fault::kCorruptData)},
      {"corrupt code in a later frame, after its literals", WalkedLiteralsThenCorruptCode(),
       Text(gif::Fault::kCorruptData)},
      {"no colour table", GifFile(2, 2).Image(frame, {0, 1, 2, 3}).Trailer().bytes(),
       Text(gif::Fault::kNoColorTable)},
      {"no frame and no colour table", GifFile(2, 2).Trailer().bytes(),
       Text(gif::Fault::kNoColorTable)},
      {"huge logical screen", GifFile(65535, 65535, kFour).Trailer().bytes(),
       test::TooLarge(65535, 65535)},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeError(c.file), c.message) << c.what;
}

TEST(GifMessages, ReadingEndsQuietly) {
  GifFile::Frame frame{0, 0, 2, 2};
  Bytes prefixed = {0, 0, 0, 0};
  const Bytes whole = TwoByTwo().Trailer().bytes();
  prefixed.insert(prefixed.end(), whole.begin(), whole.end());
  Bytes odd_version = whole;
  odd_version[3] = 'x';
  odd_version[5] = '!';
  struct Case {
    const char* what;
    Bytes file;
  } cases[] = {
      {"4-byte prefix", prefixed},
      {"unknown version", odd_version},
      {"missing trailer", TwoByTwo().bytes()},
      {"block of another type, then garbage", TwoByTwo().Append({0x00, 0x21, 0x77, 0xFF}).bytes()},
      {"trailer, then garbage", TwoByTwo().Trailer().Append({0x21, 0x77}).bytes()},
      {"frame data cut off", Cut(TwoByTwo().bytes(), whole.size() - 3)},
      {"frame cut before its code size",
       GifFile(2, 2, kFour).Append({0x2C, 0, 0, 0, 0, 2, 0, 2, 0, 0}).bytes()},
      {"end code before the frame is full",
       GifFile(2, 2, kFour).ImageData(frame, Codes({4, 1, 5})).bytes()},
      {"data ends before the frame is full",
       GifFile(2, 2, kFour).ImageData(frame, Codes({4, 1})).bytes()},
      // The same codes raise on a 2x2 frame ("code beyond the table").
      {"corrupt code after the frame is full",
       GifFile(1, 1, kFour).ImageData({0, 0, 1, 1}, Codes({4, 0, 7})).bytes()},
      {"comment, plain text and graphic control",
       GifFile(2, 2, kFour)
           .Extension(0xFE, {Bytes(255, 'c'), Bytes(3, 'c')})
           .Extension(0x01, {Bytes(12, 0), Bytes(4, 't')})
           .Extension(0xF9, {{1, 0, 0, 2}})
           .Image(frame, {0, 1, 2, 3})
           .bytes()},
      {"other application blocks",
       TwoByTwo()
           .Extension(0xFF, {Bytes(11, 'X'), Bytes(1, 0)})
           .Extension(0xFF, {kLoopName, LoopBlock({2, 0, 0, 1, 0}), LoopBlock({1, 0})})
           .Trailer()
           .bytes()},
      {"zero-size frame", GifFile(2, 2, kFour).ImageData({0, 0, 0, 0}, Bytes{}).Trailer().bytes()},
      {"minimum code size 1",
       GifFile(2, 2, kFour).Image({0, 0, 2, 2, {}, false, 1}, {0, 1, 1, 0}).bytes()},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeError(c.file), test::kNoError) << c.what;
}

TEST(GifPicture, WholeScreenFrameIsEightBitWithItsOwnTable) {
  const std::vector<Rgb> local = {kBlue, kRed, kWhite, kGreen};
  TBitmap b = Decode(GifFile(3, 2, {kGray, kGray})
                         .Image({0, 0, 3, 2, local}, {3, 2, 1, 0, 1, 2})
                         .Image({0, 0, 3, 2}, {1, 1, 1, 1, 1, 1})
                         .Trailer()
                         .bytes());
  EXPECT_EQ(b.Bpp(), 8);
  EXPECT_EQ(b.Palette(), local);
  EXPECT_EQ(test::Indexes(b), (std::vector<int>{3, 2, 1, 0, 1, 2}));

  TBitmap g = Decode(GifFile(2, 1, {kRed, kBlue}).Image({0, 0, 2, 1}, {1, 0}).bytes());
  EXPECT_EQ(g.Palette(), (std::vector<Rgb>{kRed, kBlue}));
  EXPECT_EQ(test::Indexes(g), (std::vector<int>{1, 0}));
}

TEST(GifPicture, SmallerFrameIsPaintedOnWhiteAndClipped) {
  // 2x2 frame at (1,0) on a 4x3 screen, and a 3x3 frame at (2,2) that hangs out.
  TBitmap b = Decode(GifFile(4, 3, kFour).Image({1, 0, 2, 2}, {0, 1, 2, 3}).Trailer().bytes());
  ASSERT_EQ(b.Bpp(), 24);
  EXPECT_EQ(test::Pixels(b), (std::vector<Rgb>{kWhite, kRed, kGreen, kWhite,  //
                                               kWhite, kBlue, kGray, kWhite,  //
                                               kWhite, kWhite, kWhite, kWhite}));
  TBitmap c = Decode(GifFile(4, 3, kFour).Image({2, 2, 3, 3}, {0, 1, 2, 3, 3, 3, 2, 2, 2}).bytes());
  EXPECT_EQ(test::Pixels(c), (std::vector<Rgb>{kWhite, kWhite, kWhite, kWhite,  //
                                               kWhite, kWhite, kWhite, kWhite,  //
                                               kWhite, kWhite, kRed, kGreen}));
  TBitmap off = Decode(GifFile(2, 1, kFour).Image({5, 5, 1, 1}, {0}).bytes());
  EXPECT_EQ(test::Pixels(off), (std::vector<Rgb>{kWhite, kWhite}));
}

TEST(GifPicture, NoFrameGivesWhiteScreen) {
  TBitmap b = Decode(GifFile(3, 1, kFour).Trailer().bytes());
  EXPECT_EQ(b.Bpp(), 24);
  EXPECT_EQ(test::Pixels(b), std::vector<Rgb>(3, kWhite));
}

TEST(GifPicture, InterlacedRowsComeBackInOrder) {
  // Ten one-pixel rows; in the file they come as rows 0 8 | 4 | 2 6 | 1 3 5 7 9.
  std::vector<int> file_order = {0, 0, 1, 2, 2, 3, 3, 3, 3, 3};
  std::vector<int> expected = {0, 3, 2, 3, 1, 3, 2, 3, 0, 3};
  TBitmap b = Decode(GifFile(1, 10, kFour).Image({0, 0, 1, 10, {}, true}, file_order).bytes());
  EXPECT_EQ(test::Indexes(b), expected);
  // Clipped to four rows, the interlaced frame still lands row by row.
  TBitmap c = Decode(GifFile(2, 4, kFour).Image({1, 0, 1, 10, {}, true}, file_order).bytes());
  EXPECT_EQ(test::Pixels(c),
            (std::vector<Rgb>{kWhite, kRed, kWhite, kGray, kWhite, kBlue, kWhite, kGray}));
}

TEST(GifPicture, TransparentIndexShowsItsTableColour) {
  TBitmap b = Decode(GifFile(3, 1, kFour)
                         .Extension(0xF9, {{1, 0, 0, 1}})
                         .Image({0, 0, 2, 1}, {1, 0})
                         .Trailer()
                         .bytes());
  EXPECT_EQ(test::Pixels(b), (std::vector<Rgb>{kGreen, kRed, kWhite}));
  EXPECT_FALSE(b.Transparent());
}

TEST(GifPicture, IndexBeyondTheTableIsBlack) {
  TBitmap b =
      Decode(GifFile(3, 1, {kRed, kBlue}).Image({0, 0, 3, 1, {}, false, 3}, {1, 5, 0}).bytes());
  ASSERT_EQ(b.Bpp(), 8);
  EXPECT_EQ(test::Pixels(b), (std::vector<Rgb>{kBlue, kBlack, kRed}));
  EXPECT_LT(size_t(b.IndexAt(1, 0)), b.Palette().size());
  TBitmap painted =
      Decode(GifFile(4, 1, {kRed, kBlue}).Image({0, 0, 3, 1, {}, false, 3}, {1, 7, 0}).bytes());
  EXPECT_EQ(test::Pixels(painted), (std::vector<Rgb>{kBlue, kBlack, kRed, kWhite}));
  // A sample of the top row alone still gets the black that row 1 adds.
  const Bytes tall =
      GifFile(1, 4, {kRed, kBlue}).Image({0, 0, 1, 4, {}, false, 3}, {1, 5, 0, 1}).bytes();
  TBitmap sample;
  PictureTarget top_row(sample, [](int, int) { return Size{1, 1}; });
  GifDecoder().Decode(tall.data(), tall.size(), top_row);
  EXPECT_EQ(test::Indexes(sample), std::vector<int>{1});
  EXPECT_EQ(sample.Palette(), Decode(tall).Palette());
  // A full table leaves no room for black: its darkest entry stands in.
  std::vector<Rgb> full(256, kWhite);
  full[77] = kGray;
  TBitmap f = Decode(GifFile(2, 1, full).Image({0, 0, 2, 1, {}, false, 9}, {300, 5}).bytes());
  EXPECT_EQ(f.Palette().size(), 256u);
  EXPECT_EQ(test::Indexes(f), (std::vector<int>{77, 5}));
}

TEST(GifPicture, FrameThatEndsEarlyKeepsIndexZeroForMissingPixels) {
  GifFile::Frame frame{0, 0, 3, 2};
  TBitmap b = Decode(GifFile(3, 2, kFour).ImageData(frame, Codes({4, 2, 3, 1, 5})).bytes());
  EXPECT_EQ(test::Indexes(b), (std::vector<int>{2, 3, 1, 0, 0, 0}));
  TBitmap painted = Decode(GifFile(4, 2, kFour).ImageData(frame, Codes({4, 2, 3, 1, 5})).bytes());
  EXPECT_EQ(test::Pixels(painted),
            (std::vector<Rgb>{kBlue, kGray, kGreen, kWhite, kRed, kRed, kRed, kWhite}));
}

TEST(GifPicture, LongFramesOutgrowTheCodeTable) {
  // 5000 literals fill the 4096-entry table and force clears along the way.
  std::vector<int> pixels(5000);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = int(i * 7 % 4);
  TBitmap b = Decode(GifFile(100, 50, kFour).Image({0, 0, 100, 50}, pixels).bytes());
  EXPECT_EQ(test::Indexes(b), pixels);
}

// Nothing past the last row the screen shows is read: damage there goes
// unseen, and the codes read end with that row.
TEST(GifPicture, DecodingEndsWithTheLastVisibleRow) {
  auto decode = [](const Bytes& file, uint64_t& codes) {
    GifDecoder gif;
    TBitmap b;
    test::DecodeWhole(gif, file, b);
    codes = gif.CodesRead();
    return test::Pixels(b);
  };
  uint64_t codes = 0;
  // A 2x3 frame on a 2x2 screen; code 15 would be corrupt.
  const GifFile::Frame tall{0, 0, 2, 3};
  EXPECT_EQ(
      decode(GifFile(2, 2, kFour).ImageData(tall, EncodeLiterals({0, 1, 2, 3, 15}, 2)).bytes(),
             codes),
      (std::vector<Rgb>{kRed, kGreen, kBlue, kGray}));
  EXPECT_EQ(codes, 5u);  // the clear code and four pixels
  // A sample of the top row still counts the row it drops as it ends.
  const Bytes tall_file =
      GifFile(2, 2, kFour).ImageData(tall, EncodeLiterals({0, 1, 2, 3, 15}, 2)).bytes();
  GifDecoder sampling;
  TBitmap sample;
  PictureTarget top_left(sample, [](int, int) { return Size{1, 1}; });
  sampling.Decode(tall_file.data(), tall_file.size(), top_left);
  EXPECT_EQ(test::Pixels(sample), std::vector<Rgb>{kRed});
  EXPECT_EQ(sampling.CodesRead(), 5u);
  // Interlaced, the second row comes sixth: rows 0 8 | 4 | 2 6 | 1.
  const GifFile::Frame interlaced{0, 0, 1, 10, {}, true};
  EXPECT_EQ(decode(GifFile(1, 2, kFour)
                       .ImageData(interlaced, EncodeLiterals({0, 1, 2, 3, 1, 2, 15}, 2))
                       .bytes(),
                   codes),
            (std::vector<Rgb>{kRed, kBlue}));
  EXPECT_EQ(codes, 7u);
  // A frame the screen does not show at all is not decoded.
  EXPECT_EQ(decode(GifFile(1, 1, kFour).ImageData({3, 0, 2, 2}, Codes({4, 7, 7})).bytes(), codes),
            (std::vector<Rgb>{kWhite}));
  EXPECT_EQ(codes, 0u);
}

TEST(GifDecoder, EachLoadReplacesTheLastOne) {
  GifDecoder gif;
  TBitmap bitmap;
  bitmap.SetSize(1, 1, 8);
  bitmap.SetTransparent(kRed);
  const Bytes small = GifFile(2, 1, kFour).Image({0, 0, 1, 1}, {2}).bytes();
  test::DecodeWhole(gif, small, bitmap);
  EXPECT_EQ(test::Pixels(bitmap), (std::vector<Rgb>{kBlue, kWhite}));
  EXPECT_FALSE(bitmap.Transparent());

  const Bytes broken = GifFile(2, 2, kFour).ImageData({0, 0, 2, 2}, Codes({4, 6})).bytes();
  EXPECT_THROW(test::DecodeWhole(gif, broken, bitmap), Error);
  EXPECT_TRUE(bitmap.Empty());
}

// What is skipped is let go as it is passed: decoded from a source that
// scrambles what was let go, a megabyte of comment before the frame changes
// nothing and is never held at once.
TEST(GifDecoder, ALongCommentIsLetGoAsItIsPassed) {
  const Bytes file = GifFile(2, 2, kFour)
                         .Extension(0xFE, std::vector<Bytes>(4096, Bytes(255, 'c')))
                         .Image({0, 0, 2, 2}, {0, 1, 2, 3})
                         .Trailer()
                         .bytes();
  test::PieceSource in(file, 4096);
  GifDecoder decoder;
  TBitmap b;
  PictureTarget target(b);
  decoder.Decode(in, target);
  EXPECT_EQ(test::Pixels(b), (std::vector<Rgb>{kRed, kGreen, kBlue, kGray}));
  EXPECT_LT(in.MostHeld(), uint64_t(64) << 10);
}

}  // namespace
}  // namespace pp
