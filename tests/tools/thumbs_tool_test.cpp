// photopick-thumbs from the outside: its tiles at the scale it is given.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/image_file_list.h"
#include "support/child_process.h"
#include "support/test_support.h"
#include "thumbs/tile.h"

namespace pp {
namespace {

test::ChildLauncher launcher;

constexpr Rgb kFace{0xF0, 0xF0, 0xF0};  // the tool's default background

// Gives the same picture to the BMP on disk and to ExpectedPpm. Over 7 x 3 pixels no product
// exceeds 222, so nothing wraps and all 21 colours differ.
Rgb Pattern(int x, int y) { return {uint8_t(x * 37), uint8_t(y * 53), uint8_t((x + y) * 11)}; }

// The tile DrawTile makes of a 7 x 3 pattern, as the tool writes it.
std::vector<uint8_t> ExpectedPpm(double scale) {
  TBitmap picture, tile;
  picture.SetSize(7, 3, 24);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 7; ++x) picture.SetPixel24(x, y, Pattern(x, y));
  DrawTile(tile, picture, kFace, scale);
  const std::string header =
      "P6\n" + std::to_string(tile.Width()) + " " + std::to_string(tile.Height()) + "\n255\n";
  std::vector<uint8_t> ppm(header.begin(), header.end());
  ppm.insert(ppm.end(), tile.Pixels().begin(), tile.Pixels().end());
  return ppm;
}

class ThumbsTool : public ::testing::Test {
 protected:
  void SetUp() override {
    test::WriteBmp(dir_ / "p.bmp", 7, 3, Pattern);
    std::filesystem::create_directory(dir_ / "out");
  }
  // Options follow the two folders on the command line. The output folder lies inside the picture
  // folder, and each run writes to the same one.
  test::ChildRun Run(std::vector<std::string> options) {
    std::vector<std::string> argv = {PP_THUMBS_TOOL, dir_.path(), dir_ / "out"};
    argv.insert(argv.end(), options.begin(), options.end());
    return launcher.Run(argv);
  }
  test::TempDir dir_;
};

TEST_F(ThumbsTool, WritesTilesOfTheScaleAsked) {
  const struct {
    std::vector<std::string> options;
    double scale;
  } cases[] = {{{}, 1}, {{"--scale", "1"}, 1}, {{"--scale", "2"}, 2}, {{"--scale", "1.5"}, 1.5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale);
    const test::ChildRun run = Run(c.options);
    // A failed run must stop here, or the comparison could read the tile left by the case before.
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(test::ReadBytes(dir_ / "out/0000.ppm"), ExpectedPpm(c.scale));
  }
  // Both sides of the comparison above come from DrawTile, so this fixes the size on its own: a
  // 15-byte header and 160 x 160 pixels of 3 bytes.
  EXPECT_EQ(ExpectedPpm(2).size(), 15u + 160 * 160 * 3);
}

TEST_F(ThumbsTool, RefusesAScaleThatIsNotAPlainPositiveNumber) {
  // Several of these would get through strtod, wholly or by their first characters: "1e1", "2x",
  // "nan", "inf". "9" is a plain number but still refused, so the scale has an upper limit too.
  for (const char* scale : {"0", "-1", "abc", "2x", "1e1", "1..5", "9", "nan", "inf"}) {
    const test::ChildRun run = Run({"--scale", scale});
    EXPECT_EQ(run.exit_code, 2) << scale;
    EXPECT_NE(run.err.find("usage: photopick-thumbs"), std::string::npos) << scale;
  }
}

// The tool lists a folder as the window's catalogue does under the same
// environment: in the order of the locale it names for collation.
TEST(ThumbsToolOrder, ListsAsTheWindowDoesInTheUsersLocale) {
  test::TempDir dir;
  for (const char* name : {"\xE4\xB8\xAD.bmp", "Z.bmp", "\xC3\xA9.bmp", "B.bmp", "\xC3\xA4.bmp",
                           "a.bmp", "_x.bmp", "10.bmp", "9.bmp", ".hidden.bmp"})
    test::WriteSolidBmp(dir / name, 2, 2, {1, 2, 3});
  std::filesystem::create_directory(dir / "out");
  const std::vector<std::string> desktop = {
      ".hidden.bmp",  "_x.bmp", "9.bmp",        "10.bmp", "a.bmp",
      "\xC3\xA4.bmp", "B.bmp",  "\xC3\xA9.bmp", "Z.bmp",  "\xE4\xB8\xAD.bmp"};
  // Not pure byte order: 9 comes before 10 and a before B. The accented names follow Z here, while
  // the desktop order puts them beside their base letters.
  const std::vector<std::string> plain = {
      ".hidden.bmp", "9.bmp", "10.bmp",       "_x.bmp",       "a.bmp",
      "B.bmp",       "Z.bmp", "\xC3\xA4.bmp", "\xC3\xA9.bmp", "\xE4\xB8\xAD.bmp"};
  // The cases cover precedence: LC_ALL beats LANG, an empty LC_ALL counts as unset, LC_COLLATE
  // works alone, and with nothing set the order is that of C.
  const struct {
    std::vector<std::string> environment;
    const char* locale;
    const std::vector<std::string>& expected;
  } cases[] = {
      {{"LC_ALL=de_DE.UTF-8", "LANG=C"}, "de_DE.UTF-8", desktop},
      {{"LC_ALL=", "LANG=en_US.UTF-8"}, "en_US.UTF-8", desktop},
      {{"LC_COLLATE=en_US.UTF-8"}, "en_US.UTF-8", desktop},
      {{"LC_ALL=C", "LANG=en_US.UTF-8"}, "C", plain},
      {{}, "C", plain},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    // expected is a reference, so its address tells which of the two lists the case uses.
    if (&c.expected == &desktop) {
      ASSERT_TRUE(NameOrder(c.locale).Collates()) << "locale " << c.locale << " is not installed";
    }
    // env -i drops the inherited environment, so the locale of the machine running the test cannot
    // change the result.
    std::vector<std::string> argv = {"env", "-i"};
    argv.insert(argv.end(), c.environment.begin(), c.environment.end());
    argv.insert(argv.end(), {PP_THUMBS_TOOL, dir.path(), dir / "out"});
    const test::ChildRun run = launcher.Run(argv);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    std::vector<std::string> listed;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
      std::istringstream words(line);
      int index;
      std::string name;
      // Reading by words works because none of the names contains a space.
      if (words >> index >> name) listed.push_back(name);
    }
    // The summary line also parses, as index 10 and name "files,", so it has to be taken off
    // again.
    listed.pop_back();  // "10 files, ..."
    EXPECT_EQ(listed, c.expected);
    TImageFileList window;
    window.ScanFolder(dir.path(), NameOrder(c.locale));
    std::vector<std::string> scanned;
    for (const std::string& path : window.Paths())
      scanned.push_back(path.substr(dir.path().size() + 1));
    // The tool is held against a real folder scan as well as the written list, so the two cannot
    // drift apart.
    EXPECT_EQ(scanned, listed);
  }
}

}  // namespace
}  // namespace pp
