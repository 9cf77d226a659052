// photopick-decode from the outside: its one line, its PPM and its errors.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <regex>

#include "support/test_support.h"

namespace pp {
namespace {

using test::ReadBytes;
using test::TempDir;

struct ToolRun {
  int code;
  std::string out, err;
};

ToolRun Decode(const TempDir& dir, const std::string& args) {
  std::string cmd = std::string("'") + PP_DECODE_TOOL + "' " + args + " >'" + (dir / "out.txt") +
                    "' 2>'" + (dir / "err.txt") + "'";
  int status = std::system(cmd.c_str());
  auto text = [](const std::string& path) {
    std::vector<uint8_t> b = ReadBytes(path);
    return std::string(b.begin(), b.end());
  };
  return {WEXITSTATUS(status), text(dir / "out.txt"), text(dir / "err.txt")};
}

TEST(DecodeTool, PrintsTheSizeLineAndWritesThePicture) {
  TempDir dir;
  // Red, green / blue, white.
  const Rgb colours[2][2] = {{{255, 0, 0}, {0, 255, 0}}, {{0, 0, 255}, {255, 255, 255}}};
  test::WriteBmp(dir / "tiny.bmp", 2, 2, [&](int x, int y) { return colours[y][x]; });
  ToolRun r = Decode(dir, "'" + (dir / "tiny.bmp") + "' '" + (dir / "tiny.ppm") + "'");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "2x2 24\n");
  EXPECT_EQ(r.err, "");
  std::string header = "P6\n2 2\n255\n";
  std::vector<uint8_t> expected(header.begin(), header.end());
  for (int v : {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}) expected.push_back(uint8_t(v));
  EXPECT_EQ(ReadBytes(dir / "tiny.ppm"), expected);
}

TEST(DecodeTool, NamesTheTransparentColour) {
  TempDir dir;
  ToolRun r = Decode(dir, "'" + test::TestData("png/pngsuite/tbrn2c08.png") + "'");
  EXPECT_EQ(r.code, 0);
  EXPECT_TRUE(std::regex_match(r.out, std::regex("32x32 24 transparent [0-9A-F]{6}\n"))) << r.out;
}

TEST(DecodeTool, FailsWithTheMessageAloneOnStandardError) {
  TempDir dir;
  test::WriteText(dir / "x.png", "not a picture");
  ToolRun r = Decode(dir, "'" + (dir / "x.png") + "'");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "The file being readed is not a valid \"Portable Network Graphics\" image because it "
            "contains an invalid header. This file may be corruped, try obtaining it again.\n");
  r = Decode(dir, "'" + (dir / "missing.jpg") + "'");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err,
            "Cannot open file \"" + (dir / "missing.jpg") + "\". No such file or directory\n");
  EXPECT_EQ(Decode(dir, "").code, 2);
}

}  // namespace
}  // namespace pp
