// A folder full of things nobody checked, run through the scan and the
// thumbnail pass: every entry ends with a message or a picture, nothing
// blocks, and memory stays bounded.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <map>

#include "catalogue/image_file_list.h"
#include "support/hostile_files.h"
#include "support/pass_outcomes.h"
#include "support/test_support.h"

namespace pp {
namespace {

TEST(HostileFolder, EveryEntryEndsWithAMessageOrAPicture) {
  test::TempDir dir;
  std::map<std::string, std::string> expected;
  for (const test::HostileEntry& e : test::MakeHostileEntries(dir.path()))
    expected[e.name] = e.message.empty() ? e.picture : e.message;
  TImageFileList files;
  files.ScanFolder(dir.path());
  std::filesystem::remove(dir / "gone.png");  // between the scan and the decode
  std::map<std::string, std::string> seen;
  std::vector<test::PassOutcome> outcomes = test::PassOutcomes(files.Paths());
  for (size_t i = 0; i < outcomes.size(); ++i) {
    files.SetCurrent(int(i));
    const test::PassOutcome& o = outcomes[i];
    seen[files.CurrentFileName()] =
        o.message.empty() ? std::to_string(o.picture.width) + "x" + std::to_string(o.picture.height)
                          : o.message;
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
