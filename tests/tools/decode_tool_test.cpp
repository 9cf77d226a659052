// photopick-decode from the outside: its one line, its PPM and its errors.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "platform/codecs/png_format.h"
#include "support/messages.h"
#include "support/test_support.h"

namespace pp {
namespace {

using test::ReadBytes;
using test::TempDir;

struct ToolRun {
  int code;
  std::string out, err;
};

// Runs the tool through the shell with both output streams sent to files in dir. args is pasted in
// as it stands, so callers put single quotes round each path, and no path may contain one. The
// files are overwritten by the next call, but their text is copied into the result first, so one
// dir can serve several runs.
ToolRun Decode(const TempDir& dir, const std::string& args) {
  std::string cmd = std::string("'") + PP_DECODE_TOOL + "' " + args + " >'" + (dir / "out.txt") +
                    "' 2>'" + (dir / "err.txt") + "'";
  int status = std::system(cmd.c_str());
  auto text = [](const std::string& path) {
    std::vector<uint8_t> b = ReadBytes(path);
    return std::string(b.begin(), b.end());
  };
  // std::system returns a wait status, not the exit code itself; WEXITSTATUS takes the code out of
  // it.
  return {WEXITSTATUS(status), text(dir / "out.txt"), text(dir / "err.txt")};
}

TEST(DecodeTool, PrintsTheSizeLineAndWritesThePicture) {
  TempDir dir;
  // Red, green / blue, white.
  const Rgb colours[2][2] = {{{255, 0, 0}, {0, 255, 0}}, {{0, 0, 255}, {255, 255, 255}}};
  // Four different colours make a swap of rows, columns or channels show up in the bytes.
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

// A JPEG stored turned, with its Exif orientation: the tool gives the
// upright size and writes the upright picture.
TEST(DecodeTool, TurnsAJpegUprightAsItsExifSays) {
  TempDir dir;
  const std::vector<uint8_t> plain = ReadBytes(test::TestData("jpeg/libjpeg-turbo/testorig.jpg"));
  test::WriteBytes(dir / "plain.jpg", plain);
  test::WriteBytes(dir / "turned.jpg", test::WithExifOrientation(plain, 6));
  ToolRun stored = Decode(dir, "'" + (dir / "plain.jpg") + "' '" + (dir / "plain.ppm") + "'");
  ToolRun upright = Decode(dir, "'" + (dir / "turned.jpg") + "' '" + (dir / "turned.ppm") + "'");
  EXPECT_EQ(stored.out, "227x149 24\n");
  EXPECT_EQ(upright.out, "149x227 24\n");
  const std::vector<uint8_t> a = ReadBytes(dir / "plain.ppm"), b = ReadBytes(dir / "turned.ppm");
  // Both headers are 15 bytes long, since only the two sizes change places, so this offset finds
  // the first pixel in either file.
  const size_t header_a = std::string("P6\n227 149\n255\n").size();
  ASSERT_EQ(std::string(b.begin(), b.begin() + long(header_a)), "P6\n149 227\n255\n");
  // Equal sizes keep every index below inside both files. For example, upright (0, 0) is read from
  // stored column 0, row 148, the bottom left corner.
  ASSERT_EQ(a.size(), b.size());
  // Upright (x, y) shows stored (y, 148 - x).
  for (int y = 0; y < 227; ++y)
    for (int x = 0; x < 149; ++x)
      for (int c = 0; c < 3; ++c)
        ASSERT_EQ(b[header_a + (size_t(y) * 149 + size_t(x)) * 3 + size_t(c)],
                  a[header_a + (size_t(148 - x) * 227 + size_t(y)) * 3 + size_t(c)])
            << x << "," << y;
}

TEST(DecodeTool, NamesTheTransparentColour) {
  TempDir dir;
  ToolRun r = Decode(dir, "'" + test::TestData("png/pngsuite/tbrn2c08.png") + "'");
  EXPECT_EQ(r.code, 0);
  const std::string prefix = "32x32 24 transparent ";
  // The 7 characters are six hex digits and the newline. This has to be an ASSERT, because substr
  // throws when it starts beyond the end of a shorter text.
  ASSERT_EQ(r.out.size(), prefix.size() + 7) << r.out;
  EXPECT_EQ(r.out.substr(0, prefix.size()), prefix);
  EXPECT_EQ(r.out.substr(prefix.size() + 6), "\n");
  // The search must run past six digits and stop at the newline; a lowercase digit would stop it
  // sooner.
  EXPECT_EQ(r.out.find_first_not_of("0123456789ABCDEF", prefix.size()), prefix.size() + 6) << r.out;
}

TEST(DecodeTool, FailsWithTheMessageAloneOnStandardError) {
  TempDir dir;
  test::WriteText(dir / "x.png", "not a picture");
  ToolRun r = Decode(dir, "'" + (dir / "x.png") + "'");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, std::string(png::Message(png::Fault::kInvalidHeader)) + "\n");
  r = Decode(dir, "'" + (dir / "missing.jpg") + "'");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, test::CannotOpen(dir / "missing.jpg", "No such file or directory") + "\n");
  // A call without arguments gives 2, apart from the 1 for a file that cannot be read or decoded.
  EXPECT_EQ(Decode(dir, "").code, 2);
}

}  // namespace
}  // namespace pp
