// libjpeg reading a file through a byte source, piece by piece, must see the
// same bytes as from the whole file in memory: every suite file, cut short
// or damaged, gives the same picture or the same message whatever the size
// of the pieces, and bytes the decoder has moved past are never read again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/codecs/jpeg_decoder.h"
#include "platform/error.h"
#include "support/piece_source.h"
#include "support/test_support.h"

namespace pp {
namespace {

using Bytes = std::vector<uint8_t>;

using test::PieceSource;

// The picture as text (size, depth, palette, pixels), or the message.
std::string Outcome(ByteSource& in) {
  JpegDecoder decoder;
  TBitmap bitmap;
  PictureTarget target(bitmap);
  try {
    decoder.Decode(in, target);
  } catch (const Error& e) {
    return e.what();
  }
  std::string out = std::to_string(bitmap.Width()) + "x" + std::to_string(bitmap.Height()) + " " +
                    std::to_string(bitmap.Bpp()) + " " + std::to_string(bitmap.Palette().size());
  for (const Rgb& c : test::Pixels(bitmap)) out += {char(c.r), char(c.g), char(c.b)};
  return out;
}

std::vector<Bytes> Variants(const Bytes& file) {
  std::vector<Bytes> variants = {file};
  variants.emplace_back(file.begin(), file.begin() + long(file.size() / 2));
  Bytes damaged = file;
  for (size_t i = damaged.size() / 3; i < damaged.size(); i += damaged.size() / 5 + 1)
    damaged[i] ^= 0x5A;
  variants.push_back(damaged);
  return variants;
}

TEST(JpegSource, PiecesGiveWhatTheWholeFileGives) {
  int compared = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(test::TestData("jpeg"))) {
    if (e.path().extension() != ".jpg") continue;
    for (const Bytes& variant : Variants(test::ReadBytes(e.path()))) {
      MemorySource whole(variant.data(), variant.size());
      const std::string expected = Outcome(whole);
      for (size_t piece : {1, 7, 4096}) {
        PieceSource pieces(variant, piece);
        EXPECT_EQ(Outcome(pieces), expected) << e.path() << " in pieces of " << piece;
      }
      ++compared;
    }
  }
  EXPECT_GT(compared, 100);
}

// Reading the header lets go of what it passes, as the decode does, however
// far in the header lies; the decode that follows reads from the start
// again and gives what the whole file gives.
TEST(JpegSource, TheHeaderIsReadAsTheDecodeReadsAndTheDecodeStartsAgain) {
  const Bytes file = test::ReadBytes(test::TestData("jpeg/libjpeg-turbo/testorig.jpg"));
  auto behind = [&file](const Bytes& fill) {
    Bytes out = {file[0], file[1]};
    out.insert(out.end(), fill.begin(), fill.end());
    out.insert(out.end(), file.begin() + 2, file.end());
    return out;
  };
  Bytes empty_segments;
  for (int i = 0; i < 100000; ++i) empty_segments.insert(empty_segments.end(), {0xFF, 0xE9, 0, 2});
  const std::pair<const char*, Bytes> files[] = {
      {"as it is", file},
      {"behind 400 KB of empty segments", behind(empty_segments)},
      {"behind 400 KB of fill bytes", behind(Bytes(400000, 0xFF))},
  };
  // Exif is looked for in the first 256 KB, which ReadJpegSize holds.
  constexpr uint64_t kExifPrefix = 256 * 1024;
  for (const auto& [what, bytes] : files) {
    MemorySource whole(bytes.data(), bytes.size());
    const std::string expected = Outcome(whole);
    for (size_t piece : {7, 4096}) {
      SCOPED_TRACE(testing::Message() << what << ", in pieces of " << piece);
      PieceSource sized(bytes, piece);
      EXPECT_EQ(ReadJpegSize(sized), (Size{227, 149}));
      EXPECT_LE(sized.MostHeld(), kExifPrefix + piece);
      EXPECT_EQ(Outcome(sized), expected);
      PieceSource estimated(bytes, piece);
      EXPECT_EQ(JpegDecoder().Estimate(estimated).picture_bytes, 227 * 149 * 3);
      EXPECT_LE(estimated.MostHeld(), piece + 1);
      EXPECT_EQ(Outcome(estimated), expected);
    }
  }
}

}  // namespace
}  // namespace pp
