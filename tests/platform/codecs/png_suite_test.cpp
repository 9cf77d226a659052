// PngSuite: every valid file against the reference RGBA dump, shown the way
// the viewer shows it; every broken file refused with the message its fault
// calls for.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/codecs/png_decoder.h"
#include "platform/codecs/png_format.h"
#include "support/messages.h"
#include "support/test_support.h"
#include "support/whole_decode.h"

namespace pp {
namespace {

namespace fs = std::filesystem;

std::string SuiteFile(const std::string& name) {
  return test::TestData("png/pngsuite/" + name + ".png");
}

TBitmap ReadSuiteFile(const std::string& name) {
  return test::DecodeWhole<PngDecoder>(test::ReadBytes(SuiteFile(name)));
}

// Takes every run of digits as a number and skips all else, so it suits only whole numbers without
// signs: "[255, 0]" gives 255 and 0. A number is stored when the next non-digit arrives, which for
// the last one is the closing bracket.
std::vector<unsigned> ReadJsonNumbers(const std::string& path) {
  std::vector<uint8_t> bytes = test::ReadBytes(path);
  std::vector<unsigned> values;
  unsigned v = 0;
  bool in_number = false;
  for (uint8_t c : bytes) {
    if (c >= '0' && c <= '9') {
      v = v * 10 + (c - '0');
      in_number = true;
    } else if (in_number) {
      values.push_back(v);
      v = 0;
      in_number = false;
    }
  }
  return values;
}

// Needs four bytes from at onward. Each byte is widened to unsigned before the shift, so a first
// byte of 0x80 or more does not run into a sign bit.
uint32_t Be32(const std::vector<uint8_t>& d, size_t at) {
  return uint32_t(d[at]) << 24 | uint32_t(d[at + 1]) << 16 | uint32_t(d[at + 2]) << 8 | d[at + 3];
}

// The facts of a file the reference dump leaves out: size, depth and gAMA.
struct FileFacts {
  // A gamma of 0 stands for a file without a gAMA chunk, and Expected then leaves the samples
  // uncorrected.
  uint32_t width = 0, height = 0, depth = 0, gamma = 0;
};

// Counts on a valid file whose first chunk is the header: 8 signature bytes, 4 of length and 4 of
// type put the width at 16, the height at 20 and the depth at 24.
FileFacts ReadFacts(const std::vector<uint8_t>& d) {
  FileFacts f;
  f.width = Be32(d, 16);
  f.height = Be32(d, 20);
  f.depth = d[24];
  // A chunk takes 12 bytes besides its data, so the 13-byte header at 8 leads to the next chunk at
  // 33. The condition keeps the length and type inside the file.
  for (size_t p = 8; p + 12 <= d.size(); p += 12 + Be32(d, p)) {
    if (std::string(d.begin() + long(p) + 4, d.begin() + long(p) + 8) == "gAMA")
      f.gamma = Be32(d, p + 8);
  }
  return f;
}

// The rules the viewer applies to raw RGBA: high byte of 16-bit samples,
// gamma from gAMA, then composition over white.
std::vector<Rgb> Expected(const std::vector<unsigned>& rgba, const FileFacts& f) {
  // One corrected value for each 8-bit sample. A gAMA of 45455 gives an exponent of almost 1 and
  // changes practically nothing; 100000 gives 1 / 2.2 and brightens the middle tones.
  std::vector<int> gamma(256);
  for (int v = 0; v < 256; ++v)
    gamma[v] =
        f.gamma ? int(std::lround(255 * std::pow(v / 255.0, 100000.0 / (f.gamma * 2.2)))) : v;
  auto byte = [&](unsigned v) { return f.depth == 16 ? v >> 8 : v; };
  std::vector<Rgb> out;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    unsigned a = byte(rgba[i + 3]);
    auto show = [&](unsigned v) {
      // Correction comes before blending and leaves alpha alone. Opaque samples pass through
      // unchanged, alpha 0 gives 255, and black at alpha 128 gives (127 * 255 + 255) / 256 = 127.
      return uint8_t((gamma[byte(v)] * a + (255 - a) * 255 + 255) / 256);
    };
    out.push_back({show(rgba[i]), show(rgba[i + 1]), show(rgba[i + 2])});
  }
  return out;
}

// Leaves out the broken files, whose names start with x, and the logo, which has its own test. The
// folder is listed in no fixed order, so sorting keeps the order of the tests stable.
std::vector<std::string> ValidSuiteNames() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(test::TestData("png/pngsuite"))) {
    std::string name = e.path().stem().string();
    if (e.path().extension() == ".png" && name[0] != 'x' && name != "PngSuite")
      names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

class PngSuiteTest : public testing::TestWithParam<std::string> {};

TEST_P(PngSuiteTest, PixelsMatchTheReferenceShownOverWhite) {
  const std::string name = GetParam();
  std::vector<uint8_t> file = test::ReadBytes(SuiteFile(name));
  FileFacts facts = ReadFacts(file);
  std::vector<Rgb> expected =
      Expected(ReadJsonNumbers(test::TestData("png/pngsuite-rgba-json/" + name + ".json")), facts);

  TBitmap bitmap = ReadSuiteFile(name);
  ASSERT_EQ(bitmap.Width(), int(facts.width));
  ASSERT_EQ(bitmap.Height(), int(facts.height));
  // These checks stop the test before the loop below, which indexes both pixel lists by the same
  // number.
  ASSERT_EQ(expected.size(), size_t(facts.width) * facts.height);
  std::vector<Rgb> actual = test::Pixels(bitmap);
  // Counts all wrong pixels but remembers the position of the first only. With none wrong, first
  // stays one past the end; the message that indexes with it is built only on failure.
  size_t wrong = 0, first = expected.size();
  for (size_t i = 0; i < expected.size(); ++i)
    if (!(actual[i] == expected[i]) && wrong++ == 0) first = i;
  EXPECT_EQ(wrong, 0u) << "first at x=" << first % facts.width << " y=" << first / facts.width
                       << ": got " << int(actual[first].r) << "," << int(actual[first].g) << ","
                       << int(actual[first].b) << " want " << int(expected[first].r) << ","
                       << int(expected[first].g) << "," << int(expected[first].b);
}

INSTANTIATE_TEST_SUITE_P(Valid, PngSuiteTest, testing::ValuesIn(ValidSuiteNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

// The parameterized tests run on whatever files are found, so a missing file would just mean one
// test less. The fixed count turns that into a failure.
TEST(PngSuiteTest, EveryValidFileIsCovered) { EXPECT_EQ(ValidSuiteNames().size(), 161u); }

TEST(PngSuiteTest, TheSuiteLogoDecodes) {
  TBitmap bitmap = ReadSuiteFile("PngSuite");
  EXPECT_EQ(bitmap.Width(), 256);
  EXPECT_EQ(bitmap.Height(), 256);
  EXPECT_EQ(bitmap.Bpp(), 24);
}

struct Broken {
  const char* name;
  png::Fault fault;
};

// A colour type or bit depth that the format does not have counts as a corrupt header.
const Broken kBrokenFiles[] = {
    {"xs1n0g01", png::Fault::kInvalidHeader}, {"xs2n0g01", png::Fault::kInvalidHeader},
    {"xs4n0g01", png::Fault::kInvalidHeader}, {"xs7n0g01", png::Fault::kInvalidHeader},
    {"xcrn0g04", png::Fault::kInvalidHeader}, {"xlfn0g04", png::Fault::kInvalidHeader},
    {"xhdn0g08", png::Fault::kCrcError},      {"xcsn0g01", png::Fault::kCrcError},
    {"xc1n0g08", png::Fault::kHeaderCorrupt}, {"xc9n2c08", png::Fault::kHeaderCorrupt},
    {"xd0n2c08", png::Fault::kHeaderCorrupt}, {"xd3n2c08", png::Fault::kHeaderCorrupt},
    {"xd9n2c08", png::Fault::kHeaderCorrupt}, {"xdtn0g01", png::Fault::kNoData},
};

TEST(PngSuiteTest, BrokenFilesAreRefusedWithTheirMessage) {
  size_t suite_broken = 0;
  // Each comparison adds 0 or 1. The count must equal the 14 rows of the table, so a broken file
  // added to the folder without a row fails here.
  for (const auto& e : fs::directory_iterator(test::TestData("png/pngsuite")))
    suite_broken += e.path().extension() == ".png" && e.path().stem().string()[0] == 'x';
  EXPECT_EQ(suite_broken, std::size(kBrokenFiles));

  for (const Broken& b : kBrokenFiles) {
    // The expected text comes from the decoder's own table, so this checks which fault is chosen
    // and not how it is worded.
    EXPECT_EQ(test::MessageOf([&] { ReadSuiteFile(b.name); }), png::Message(b.fault)) << b.name;
  }
}

struct Format {
  const char* name;
  int bpp;
  bool marked;
};

// Gray and RGB give 24 bits, palettes keep their indices unless some entry is
// translucent; a single transparent colour (white in every suite file) marks the bitmap.
const Format kFormats[] = {
    {"basn0g01", 24, false}, {"basn0g16", 24, false}, {"basn2c08", 24, false},
    {"basn3p01", 1, false},  {"basn3p02", 4, false},  {"basn3p04", 4, false},
    {"basi3p02", 4, false},  {"basn3p08", 8, false},  {"basn4a08", 24, false},
    {"basn6a16", 24, false}, {"tm3n3p02", 24, false}, {"tbbn3p08", 8, true},
    {"tp1n3p08", 8, true},   {"tbbn0g04", 24, true},  {"tbwn0g16", 24, true},
    {"tbrn2c08", 24, true},  {"tbbn2c16", 24, true},  {"tp0n3p08", 8, false},
};

TEST(PngSuiteTest, BitmapFormatAndTransparentMark) {
  for (const Format& f : kFormats) {
    TBitmap bitmap = ReadSuiteFile(f.name);
    EXPECT_EQ(bitmap.Bpp(), f.bpp) << f.name;
    EXPECT_EQ(bitmap.Transparent(), f.marked) << f.name;
    if (f.marked) {
      // The colour is read only for marked bitmaps; for the others the missing mark is all that is
      // checked.
      EXPECT_EQ(bitmap.TransparentColor(), (Rgb{255, 255, 255})) << f.name;
    }
  }
}

}  // namespace
}  // namespace pp
