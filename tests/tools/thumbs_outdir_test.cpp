// photopick-thumbs and the folder its tiles go to: made when missing, refused
// when something else is in the way.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "corpus/picture_corpus.h"
#include "support/child_process.h"
#include "support/test_support.h"

namespace pp {
namespace {

test::ChildLauncher launcher;

// Two pictures, so that a second tile proves the folder stayed usable.
void WriteTwoPictures(const test::TempDir& dir) {
  std::filesystem::create_directory(dir / "pics");
  test::WriteSolidBmp(dir / "pics/a.bmp", 3, 2, {255, 0, 0});
  test::WriteBytes(dir / "pics/b.png", corpus::PhotoPng({.width = 4, .height = 4}));
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.rfind(prefix, 0) == 0;
}

TEST(ThumbsOutdir, AMissingFolderIsMadeWithItsParents) {
  for (const std::string outdir : {"out", "new/deeper/out", "new/trailing/", "pics"}) {
    test::TempDir dir;
    WriteTwoPictures(dir);
    const test::ChildRun run = launcher.Run({PP_THUMBS_TOOL, dir / "pics", dir / outdir});
    EXPECT_EQ(run.exit_code, 0) << outdir << ": " << run.err;
    EXPECT_EQ(run.err, "") << outdir;
    EXPECT_TRUE(StartsWith(run.out, "0 a.bmp ")) << outdir << ": " << run.out;
    EXPECT_NE(run.out.find("\n2 files, "), std::string::npos) << outdir << ": " << run.out;
    for (const char* tile : {"/0000.ppm", "/0001.ppm"}) {
      const std::vector<uint8_t> bytes = test::ReadBytes(dir / outdir + tile);
      EXPECT_TRUE(StartsWith(std::string(bytes.begin(), bytes.end()), "P6\n80 80\n255\n"))
          << outdir << tile;
    }
  }
}

// A folder without pictures still gets its (empty) tile folder, so a script
// can count on it being there after a zero exit.
TEST(ThumbsOutdir, IsMadeForAFolderWithoutPictures) {
  test::TempDir dir;
  std::filesystem::create_directory(dir / "empty");
  const test::ChildRun run = launcher.Run({PP_THUMBS_TOOL, dir / "empty", dir / "out"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(StartsWith(run.out, "0 files, ")) << run.out;
  EXPECT_TRUE(std::filesystem::is_directory(dir / "out"));
}

// Nothing is decoded and nothing printed when the tiles have nowhere to go.
TEST(ThumbsOutdir, AFileInTheWayEndsWithOneLineAndStatusOne) {
  struct Case {
    std::string outdir, reason;
  } cases[] = {
      {"taken", "Not a directory"},
      {"taken/out", "Not a directory"},
      {"taken/new/out", "Not a directory"},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    WriteTwoPictures(dir);
    test::WriteText(dir / "taken", "a file, not a folder");
    const test::ChildRun run = launcher.Run({PP_THUMBS_TOOL, dir / "pics", dir / c.outdir});
    EXPECT_EQ(run.exit_code, 1) << c.outdir;
    EXPECT_EQ(run.out, "") << c.outdir;
    EXPECT_EQ(run.err, "Cannot create folder \"" + (dir / c.outdir) + "\". " + c.reason + "\n");
    EXPECT_EQ(test::ReadBytes(dir / "taken").size(), std::string("a file, not a folder").size());
  }
}

}  // namespace
}  // namespace pp
