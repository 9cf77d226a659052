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

// The header is read again for the decode that follows, so reading it drops
// nothing.
TEST(JpegSource, TheHeaderStaysForTheDecode) {
  const Bytes file = test::ReadBytes(test::TestData("jpeg/libjpeg-turbo/testorig.jpg"));
  PieceSource in(file, 7);
  const Size size = ReadJpegSize(in);
  EXPECT_EQ(size, (Size{227, 149}));
  MemorySource whole(file.data(), file.size());
  EXPECT_EQ(Outcome(in), Outcome(whole));
}

}  // namespace
}  // namespace pp
