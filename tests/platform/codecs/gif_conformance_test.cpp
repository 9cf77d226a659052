// The GIF decoder against the public suites: reference CRCs, index dumps and
// composited frames, each read as this viewer shows a GIF (first frame only,
// opaque, over white when it does not fill the logical screen).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/codecs/gif_decoder.h"
#include "platform/codecs/gif_format.h"
#include "support/messages.h"
#include "support/test_support.h"
#include "support/whole_decode.h"

namespace pp {
namespace {

using gif::Fault;
using test::Indexes;
using Bytes = std::vector<uint8_t>;
const Rgb kWhite{255, 255, 255};

TBitmap DecodeBytes(const Bytes& bytes) { return test::DecodeWhole<GifDecoder>(bytes); }

TBitmap DecodeFile(const std::string& relative) {
  return DecodeBytes(test::ReadBytes(test::TestData("gif/" + relative)));
}

// "WxH bpp" of the picture a file gives, or the message it is refused with.
std::string Outcome(const std::string& relative) {
  TBitmap b;
  const std::string message = test::MessageOf([&] { b = DecodeFile(relative); });
  if (message != test::kNoError) return message;
  return std::to_string(b.Width()) + "x" + std::to_string(b.Height()) + " " +
         std::to_string(b.Bpp());
}

std::vector<int> ReadIndexes(const std::string& relative) {
  Bytes raw = test::ReadBytes(test::TestData("gif/" + relative));
  return std::vector<int>(raw.begin(), raw.end());
}

// Wuffs palettes are 256 entries of B, G, R, A.
std::vector<Rgb> ReadBgraPalette(const std::string& relative) {
  Bytes raw = test::ReadBytes(test::TestData("gif/" + relative));
  std::vector<Rgb> out;
  for (size_t i = 0; i + 4 <= raw.size(); i += 4) out.push_back({raw[i + 2], raw[i + 1], raw[i]});
  return out;
}

// The zlib CRC-32 (reflected polynomial 0xEDB88320), bit by bit.
uint32_t Crc32(const Bytes& data) {
  uint32_t crc = 0xFFFFFFFFu;
  for (uint8_t byte : data) {
    crc ^= byte;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// image-gif's results.txt: CRC-32 over the frames as RGBA, a transparent
// index giving alpha 0. For a one-frame file that fills its screen this is
// our 8-bit picture, so the transparent index must still carry its colour.
TEST(GifConformance, ImageGifCrcOfSingleFrameFiles) {
  std::map<std::string, uint32_t> crc;
  Bytes text = test::ReadBytes(test::TestData("gif/image-gif/results.txt"));
  std::istringstream results(std::string(text.begin(), text.end()));
  for (std::string line; std::getline(results, line);) {
    size_t colon = line.find(": ");
    if (colon != std::string::npos)
      crc[line.substr(line.rfind('/') + 1, colon - line.rfind('/') - 1)] =
          uint32_t(std::stoul(line.substr(colon + 2)));
  }
  // beacon.gif and anim-gr.gif have two frames in their CRC and are left out.
  struct Case {
    const char* file;
    int transparent;  // from the file's graphic control extension; -1 for none
  } cases[] = {{"2x2.gif", -1},
               {"alpha_gif_a.gif", 1},
               {"interlaced.gif", -1},
               {"sample_1.gif", -1},
               {"set_hsts.gif", 0}};
  for (const Case& c : cases) {
    TBitmap b = DecodeFile(std::string("image-gif/samples/") + c.file);
    ASSERT_EQ(b.Bpp(), 8) << c.file;
    Bytes rgba;
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x) {
        Rgb p = b.PixelAt(x, y);
        rgba.insert(rgba.end(),
                    {p.r, p.g, p.b, uint8_t(b.IndexAt(x, y) == c.transparent ? 0 : 255)});
      }
    ASSERT_TRUE(crc.count(c.file)) << c.file;
    EXPECT_EQ(Crc32(rgba), crc[c.file]) << c.file;
  }
}

TEST(GifConformance, WuffsIndexesAndPalettes) {
  for (const char* name : {"bricks-dither", "bricks-nodither", "bricks-gray"}) {
    TBitmap b = DecodeFile(std::string("wuffs/") + name + ".gif");
    ASSERT_EQ(b.Bpp(), 8) << name;
    EXPECT_EQ(Indexes(b), ReadIndexes(std::string("wuffs/") + name + ".indexes")) << name;
    if (std::string(name) != "bricks-gray") {
      EXPECT_EQ(b.Palette(), ReadBgraPalette(std::string("wuffs/") + name + ".palette")) << name;
    }
  }
  TBitmap m = DecodeFile("wuffs/muybridge.gif");
  EXPECT_EQ(Indexes(m), ReadIndexes("wuffs/muybridge-frame-000.indexes"));
}

TEST(GifConformance, InterlacedEqualsRegularAndTruncatedKeepsWhatItHas) {
  TBitmap regular = DecodeFile("wuffs/hippopotamus.regular.gif");
  TBitmap interlaced = DecodeFile("wuffs/hippopotamus.interlaced.gif");
  EXPECT_EQ(Indexes(interlaced), Indexes(regular));

  TBitmap cut = DecodeFile("wuffs/hippopotamus.interlaced.truncated.gif");
  ASSERT_EQ(cut.Width(), 36);
  ASSERT_EQ(cut.Height(), 28);
  std::vector<int> want = Indexes(regular), got = Indexes(cut);
  // Row 0 opens the first pass; row 27 closes the last one, which the cut
  // data never reaches.
  EXPECT_EQ(std::vector<int>(got.begin(), got.begin() + 36),
            std::vector<int>(want.begin(), want.begin() + 36));
  EXPECT_EQ(std::vector<int>(got.end() - 36, got.end()), std::vector<int>(36, 0));
  EXPECT_NE(std::vector<int>(want.end() - 36, want.end()), std::vector<int>(36, 0));
}

// A real file with its logical screen or frame position rewritten: the frame
// no longer fills the screen, so it is painted on white and clipped, with
// the file's long LZW strings running across the cut rows.
TEST(GifConformance, RealFramesClippedOnAnotherScreen) {
  Bytes file = test::ReadBytes(test::TestData("gif/wuffs/bricks-nodither.gif"));
  std::vector<int> indexes = ReadIndexes("wuffs/bricks-nodither.indexes");
  std::vector<Rgb> palette = ReadBgraPalette("wuffs/bricks-nodither.palette");
  const size_t descriptor = 13 + 3 * 256 + 8 + 1;  // after the graphic control extension
  ASSERT_EQ(file[descriptor - 1], 0x2C);
  struct Case {
    int screen_w, screen_h, left, top;
  } cases[] = {{100, 80, 0, 0}, {170, 125, 30, 20}, {200, 130, 7, 3}};
  for (const Case& c : cases) {
    Bytes patched = file;
    patched[6] = uint8_t(c.screen_w), patched[7] = uint8_t(c.screen_w >> 8);
    patched[8] = uint8_t(c.screen_h), patched[9] = uint8_t(c.screen_h >> 8);
    patched[descriptor] = uint8_t(c.left), patched[descriptor + 2] = uint8_t(c.top);
    TBitmap b = DecodeBytes(patched);
    ASSERT_EQ(b.Bpp(), 24);
    ASSERT_EQ(b.Width(), c.screen_w);
    for (int y = 0; y < c.screen_h; ++y)
      for (int x = 0; x < c.screen_w; ++x) {
        int fx = x - c.left, fy = y - c.top;
        bool inside = fx >= 0 && fy >= 0 && fx < 160 && fy < 120;
        Rgb want = inside ? palette[size_t(indexes[size_t(fy * 160 + fx)])] : kWhite;
        ASSERT_EQ(b.PixelAt(x, y), want)
            << c.screen_w << "x" << c.screen_h << " at " << x << "," << y;
      }
  }
}

TEST(GifConformance, InterlacedFrameClipped) {
  Bytes file = test::ReadBytes(test::TestData("gif/wuffs/hippopotamus.interlaced.gif"));
  TBitmap whole = DecodeBytes(file);
  file[6] = 20;  // 20x28 screen: the 36-pixel rows are cut
  TBitmap b = DecodeBytes(file);
  ASSERT_EQ(b.Bpp(), 24);
  for (int y = 0; y < 28; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(b.PixelAt(x, y), whole.PixelAt(x, y)) << x << "," << y;
}

// Wuffs' artificial files, read by our rules.
TEST(GifConformance, WuffsArtificialFiles) {
  auto Px = [](const std::string& f) {
    return test::Pixels(DecodeFile("wuffs/artificial-gif/" + f));
  };
  TBitmap none = DecodeFile("wuffs/artificial-gif/pixel-data-none.gif");
  EXPECT_EQ(Indexes(none), std::vector<int>(4, 0));
  // Its data is one pixel of index 0, then the end code.
  EXPECT_EQ(Indexes(DecodeFile("wuffs/artificial-gif/pixel-data-not-enough.gif")),
            std::vector<int>(4, 0));
  EXPECT_EQ(Indexes(DecodeFile("wuffs/artificial-gif/pixel-data-too-much-bad-lzw.gif")),
            Indexes(DecodeFile("wuffs/artificial-gif/pixel-data-too-much-good-lzw.gif")));
  std::vector<Rgb> small = Px("small-frame-interlaced.gif");
  for (size_t i = 0; i < small.size(); ++i)
    EXPECT_EQ(small[i] == kWhite, i != 2 * 5 + 3) << "pixel " << i;
  // The first frame is 3x1 at (1,0) on a 2x2 screen: only its first pixel shows.
  std::vector<Rgb> out = Px("frame-out-of-bounds.gif");
  EXPECT_NE(out[1], kWhite);
  EXPECT_EQ((std::vector<Rgb>{out[0], out[2], out[3]}), std::vector<Rgb>(3, kWhite));
  EXPECT_EQ(Px("zero-width-frame.gif"), std::vector<Rgb>(4, kWhite));
  EXPECT_EQ(Px("no-frames.gif"), std::vector<Rgb>(1, kWhite));
  // Only the first frame needs a colour table; the second has none.
  EXPECT_EQ(DecodeFile("wuffs/artificial-gif/empty-palette.gif").Palette().size(), 4u);
  std::vector<Rgb> bg = Px("background-color.gif");
  EXPECT_EQ((std::vector<Rgb>{bg[2], bg[3]}), std::vector<Rgb>(2, kWhite));
}

TEST(GifConformance, OtherFilesEndAsOurRulesSay) {
  struct Case {
    const char* file;
    std::string outcome;
  } cases[] = {
      {"image-gif/crashtest/issue-117-out-of-range.gif", "3x23850 24"},
      {"image-gif/crashtest/issue-96-small-codesize-2.gif", gif::Message(Fault::kNoColorTable)},
      {"image-gif/crashtest/issue-96-small-codesize.gif", gif::Message(Fault::kNoColorTable)},
      {"image-gif/regression/issue-208-block-type-beta.gif", "8x8 8"},
      {"image-gif/regression/issue-208-block-type.gif", "8x8 8"},
      {"image-gif/regression/issue-209-extension-block-type.gif",
       gif::Message(Fault::kExtensionType)},
      {"image-gif/stall/issue-101-infinite-empty-loop.gif", test::TooLarge(6727, 65351)},
      {"image-gif/samples/beacon.gif", "6x6 8"},
      {"image-gif/samples/anim-gr.gif", "100x50 8"},
      // minimum code size 143
      {"pillow/decompression_bomb.gif", gif::Message(Fault::kCorruptData)},
      {"pillow/zero_width.gif", gif::Message(Fault::kCorruptData)},
      {"pillow/no_palette.gif", gif::Message(Fault::kNoColorTable)},
      {"pillow/missing_background.gif", "32x32 8"},
      {"pillow/test_extents.gif", "100x100 8"},
      {"pillow/transparent.gif", "200x150 8"},
      {"pillow/dispose_prev.gif", "100x100 8"},
      {"pillow/background_outside_palette.gif", "1x1 8"},
      {"wuffs/animated-red-blue.gif", "64x48 8"},
      {"wuffs/pjw-thumbnail.gif", "32x32 8"},
  };
  for (const Case& c : cases) EXPECT_EQ(Outcome(c.file), c.outcome) << c.file;

  // 50x50 interlaced frame at (25,0) on a 75x50 screen: the left part stays white.
  TBitmap f = DecodeFile("pillow/first_frame_transparency.gif");
  ASSERT_EQ(f.Bpp(), 24);
  for (int y = 0; y < 50; ++y) ASSERT_EQ(f.PixelAt(24, y), kWhite);
}

struct PygifTest {
  std::string input;
  std::string frame0;  // raw RGBA of the first expected canvas; "" when none
  std::string frame1;
};

PygifTest ReadPygifConf(const std::string& name) {
  Bytes raw = test::ReadBytes(test::TestData("gif/pygif-suite/" + name + ".conf"));
  std::istringstream in(std::string(raw.begin(), raw.end()));
  PygifTest t;
  std::string section;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] == '[') section = line;
    size_t eq = line.find(" = ");
    if (eq == std::string::npos) continue;
    std::string key = line.substr(0, eq), value = line.substr(eq + 3);
    if (section == "[config]" && key == "input") t.input = value;
    if (section == "[frame0]" && key == "pixels") t.frame0 = value;
    if (section == "[frame1]" && key == "pixels") t.frame1 = value;
  }
  return t;
}

// pygif's canvas starts transparent; shown over white it is what we paint.
std::vector<Rgb> OverWhite(const Bytes& rgba) {
  std::vector<Rgb> out;
  for (size_t i = 0; i + 4 <= rgba.size(); i += 4)
    out.push_back(rgba[i + 3] == 0 ? kWhite : Rgb{rgba[i], rgba[i + 1], rgba[i + 2]});
  return out;
}

std::vector<Rgb> Frame0(const PygifTest& t) {
  return OverWhite(test::ReadBytes(test::TestData("gif/pygif-suite/" + t.frame0)));
}

// How our picture of a pygif test compares with its first canvas over white.
using PygifCheck = std::function<void(const PygifTest&, const TBitmap&)>;

// Where our rules differ from pygif's, and why. A row with an outcome says
// what the file gives instead ("WxH bpp" or the message it is refused
// with); a row with a check says how our picture relates to pygif's.
struct PygifDifference {
  const char* name;
  std::string outcome;
  const char* why;
  PygifCheck check = nullptr;
};

const std::vector<PygifDifference>& PygifDifferences() {
  static const Rgb kBlack{0, 0, 0};
  static const std::vector<PygifDifference> differences = {
      {"zero-width", "0x1 24", "a screen with no frame is white; pygif gives no frame"},
      {"zero-height", "1x0 24", "a screen with no frame is white; pygif gives no frame"},
      {"zero-size", "0x0 24", "a screen with no frame is white; pygif gives no frame"},
      {"image-zero-width", gif::Message(Fault::kCorruptData),
       "the image data is missing, so the trailer reads as a code size of 59"},
      {"image-zero-height", gif::Message(Fault::kCutOff),
       "a local table is flagged and the file ends"},
      {"image-zero-size", gif::Message(Fault::kCutOff),
       "a local table is flagged and the file ends"},
      {"invalid-code", gif::Message(Fault::kCorruptData),
       "its first code is beyond the decoder table; pygif gives no frame"},
      {"overflow-codes", gif::Message(Fault::kCorruptData), "minimum code size 12"},
      {"overflow-codes-max", gif::Message(Fault::kCorruptData), "minimum code size 255"},
      {"max-size", test::TooLarge(65535, 65535), "over the pixel cap"},
      {"unknown-extension", gif::Message(Fault::kExtensionType),
       "an unknown extension label is refused; pygif skips the block"},
      {"images-overlap", "1x1 8", "pygif shows the second image, merged over the first"},
      {"plain-text", "40x8 8", "the text block is skipped; pygif gives no frame"},
      {"invalid-colors", "", "index 2 of a 2-entry table reads black; pygif refuses the file",
       [](const PygifTest&, const TBitmap& b) {
         EXPECT_EQ(test::Pixels(b), std::vector<Rgb>{kBlack});
       }},
      {"image-outside-bg", "",
       "as large as the screen, so shown as it is wherever it is placed: the same frame as "
       "image-overlap-bg",
       [](const PygifTest&, const TBitmap& b) {
         EXPECT_EQ(b.Bpp(), 8);
         EXPECT_EQ(test::Pixels(b), test::Pixels(DecodeFile("pygif-suite/image-overlap-bg.gif")));
       }},
      {"image-overlap-bg", "", "frame placed at (1,1): its first pixel is pygif's last",
       [](const PygifTest& t, const TBitmap& b) {
         EXPECT_EQ(b.Bpp(), 8);
         EXPECT_EQ(test::Pixels(b)[0], Frame0(t)[3]);
       }},
      {"images-combine", "", "pygif merges four 1x1 images; ours is the first alone",
       [](const PygifTest& t, const TBitmap& b) {
         std::vector<Rgb> want = Frame0(t);
         std::fill(want.begin() + 1, want.end(), kWhite);
         EXPECT_EQ(test::Pixels(b), want);
       }},
      {"high-color", "", "four 16x16 images merged; ours is the top-left one on white",
       [](const PygifTest& t, const TBitmap& b) {
         std::vector<Rgb> want = Frame0(t);
         for (size_t i = 0; i < want.size(); ++i)
           if (i % 32 >= 16 || i / 32 >= 16) want[i] = kWhite;
         EXPECT_EQ(test::Pixels(b), want);
       }},
      {"transparent", "",
       "transparency is not honoured: the pixel shows entry 2 of the global table",
       [](const PygifTest& t, const TBitmap& b) {
         Bytes file = test::ReadBytes(test::TestData("gif/pygif-suite/" + t.input));
         std::vector<Rgb> want = Frame0(t);
         want[0] = {file[13 + 6], file[13 + 7], file[13 + 8]};
         EXPECT_EQ(test::Pixels(b), want);
       }},
      {"dispose-restore-previous", "",
       "pygif merges a 1x1 image at (0,0) into frame0; frame1 restores that pixel of the first "
       "image",
       [](const PygifTest& t, const TBitmap& b) {
         std::vector<Rgb> want = Frame0(t);
         want[0] = OverWhite(test::ReadBytes(test::TestData("gif/pygif-suite/" + t.frame1)))[0];
         EXPECT_EQ(test::Pixels(b), want);
       }},
  };
  return differences;
}

// Every pygif test: each difference in the table holds, and every other
// test shows exactly its first canvas over white.
TEST(GifConformance, PygifSuite) {
  std::map<std::string, const PygifDifference*> differences;
  for (const PygifDifference& d : PygifDifferences()) differences[d.name] = &d;
  Bytes list = test::ReadBytes(test::TestData("gif/pygif-suite/TESTS"));
  std::istringstream in(std::string(list.begin(), list.end()));
  int compared = 0;
  size_t differing = 0;
  for (std::string name; std::getline(in, name);) {
    if (name.empty()) continue;
    PygifTest t = ReadPygifConf(name);
    auto found = differences.find(name);
    if (found == differences.end()) {
      EXPECT_EQ(test::Pixels(DecodeFile("pygif-suite/" + t.input)), Frame0(t)) << name;
      ++compared;
      continue;
    }
    const PygifDifference& d = *found->second;
    SCOPED_TRACE(name + ": " + d.why);
    ++differing;
    if (!d.check) {
      EXPECT_EQ(Outcome("pygif-suite/" + t.input), d.outcome);
      continue;
    }
    d.check(t, DecodeFile("pygif-suite/" + t.input));
    ++compared;
  }
  EXPECT_GT(compared, 0) << "no pygif test was read";
  EXPECT_EQ(differing, differences.size()) << "a difference names no pygif test";
}

}  // namespace
}  // namespace pp
