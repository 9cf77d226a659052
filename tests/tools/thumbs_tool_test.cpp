// photopick-thumbs from the outside: its tiles at the scale it is given.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/test_support.h"
#include "thumbs/tile.h"

namespace pp {
namespace {

test::ChildLauncher launcher;

constexpr Rgb kFace{0xF0, 0xF0, 0xF0};  // the tool's default background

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
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(test::ReadBytes(dir_ / "out/0000.ppm"), ExpectedPpm(c.scale));
  }
  EXPECT_EQ(ExpectedPpm(2).size(), 15u + 160 * 160 * 3);
}

TEST_F(ThumbsTool, RefusesAScaleThatIsNotAPlainPositiveNumber) {
  for (const char* scale : {"0", "-1", "abc", "2x", "1e1", "1..5", "9", "nan", "inf"}) {
    const test::ChildRun run = Run({"--scale", scale});
    EXPECT_EQ(run.exit_code, 2) << scale;
    EXPECT_NE(run.err.find("usage: photopick-thumbs"), std::string::npos) << scale;
  }
}

}  // namespace
}  // namespace pp
