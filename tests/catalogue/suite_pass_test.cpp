// The thumbnail pass over the public picture suites, with its decoders and
// bitmaps reused for every file as in the window. Under the sanitizer build
// this is also the leak check of a long pass.
#include <gtest/gtest.h>

#include "catalogue/image_file_list.h"
#include "support/pass_outcomes.h"
#include "support/test_support.h"

namespace pp {
namespace {

struct PassResult {
  int pictures = 0;
  std::vector<std::string> failures;  // "name: message"
};

PassResult RunPass(const std::string& folder) {
  TImageFileList files;
  files.ScanFolder(folder);
  PassResult result;
  std::vector<test::PassOutcome> outcomes = test::PassOutcomes(files.Paths());
  for (size_t i = 0; i < outcomes.size(); ++i) {
    files.SetCurrent(int(i));
    if (outcomes[i].message.empty())
      ++result.pictures;
    else
      result.failures.push_back(files.CurrentFileName() + ": " + outcomes[i].message);
  }
  return result;
}

TEST(SuitePass, GoodSuitesDecodeWholly) {
  const struct {
    const char* folder;
    int pictures;
  } suites[] = {{"bmp/bmpsuite/g", 27}, {"gif/wuffs", 10}};
  for (const auto& s : suites) {
    PassResult r = RunPass(test::TestData(s.folder));
    EXPECT_EQ(r.pictures, s.pictures) << s.folder;
    EXPECT_TRUE(r.failures.empty()) << s.folder << ": " << r.failures.front();
  }
}

TEST(SuitePass, PngSuiteFailsExactlyOnItsBrokenFiles) {
  PassResult r = RunPass(test::TestData("png/pngsuite"));
  EXPECT_EQ(r.pictures, 162);  // 161 test pictures and the suite's logo
  ASSERT_EQ(r.failures.size(), 14u);
  for (const std::string& f : r.failures) EXPECT_EQ(f[0], 'x') << f;
}

TEST(SuitePass, MixedFoldersOfBadFilesEndEachFileWithAMessage) {
  for (const char* folder :
       {"bmp/bmpsuite/b", "bmp/bmpsuite/q", "gif/image-gif/crashtest", "gif/image-gif/stall",
        "gif/pillow", "jpeg/libjpeg-turbo", "jpeg/pillow"}) {
    PassResult r = RunPass(test::TestData(folder));
    EXPECT_GT(r.pictures + int(r.failures.size()), 0) << folder;
    for (const std::string& f : r.failures) EXPECT_NE(f.find(": "), f.size() - 2) << f;
  }
}

}  // namespace
}  // namespace pp
