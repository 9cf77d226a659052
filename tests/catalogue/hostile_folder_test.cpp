// A folder full of things nobody checked, run through the scan and the
// thumbnail pass's decode and tile drawing: every entry ends with a message
// or a picture, nothing blocks, and memory stays bounded.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <map>

#include "catalogue/image_file_list.h"
#include "catalogue/loaders.h"
#include "platform/error.h"
#include "support/hostile_files.h"
#include "support/test_support.h"
#include "thumbs/tile.h"

namespace pp {
namespace {

// What the pass makes of one catalogue entry: "WxH" or the message.
std::string PassOne(const std::string& path) {
  TJPEGImage jpeg;
  TGIFImage gif;
  TPNGObject png;
  TBitmap source, tile;
  try {
    DecodeByKind(path, jpeg, gif, png, source);
    DrawTile(tile, source, {240, 240, 240});
    return std::to_string(source.Width()) + "x" + std::to_string(source.Height());
  } catch (const Error& e) {
    return e.what();
  }
}

TEST(HostileFolder, EveryEntryEndsWithAMessageOrAPicture) {
  test::TempDir dir;
  std::map<std::string, std::string> expected;
  for (const test::HostileEntry& e : test::MakeHostileEntries(dir.path()))
    expected[e.name] = e.message.empty() ? e.picture : e.message;
  TImageFileList files;
  files.ScanFolder(dir.path());
  std::filesystem::remove(dir / "gone.png");  // between the scan and the decode
  std::map<std::string, std::string> seen;
  for (int i = 0; i < files.Count(); ++i) {
    files.SetCurrent(i);
    seen[files.CurrentFileName()] = PassOne(files.CurrentPath());
  }
  EXPECT_EQ(seen, expected);
#ifndef __SANITIZE_ADDRESS__  // the sanitizer's quarantine holds freed memory
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  EXPECT_LT(usage.ru_maxrss, 512 * 1024) << "peak RSS in KiB";
#endif
}

}  // namespace
}  // namespace pp
