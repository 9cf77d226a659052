#include "platform/files/file_paths.h"

#include <gtest/gtest.h>

namespace pp {
namespace {

// "/a/b" renamed "/a/x": what becomes of each path. The bytes after the
// folder are kept as they are, even where they are not UTF-8.
TEST(FilePathsTest, APathMovesWithTheRenamedFolderOnlyWhenItLiesUnderIt) {
  struct Case {
    std::string path;
    std::optional<std::string> after;
  } cases[] = {
      {"/a/b/p.jpg", "/a/x/p.jpg"},
      {"/a/b/sub/deeper/p.jpg", "/a/x/sub/deeper/p.jpg"},
      {"/a/b/caf\xe9 1.bmp", "/a/x/caf\xe9 1.bmp"},
      {"/a/bc/p.jpg", std::nullopt},  // a sibling whose name starts alike
      {"/a/b", std::nullopt},         // the folder itself
      {"/a/b/", std::nullopt},
      {"/a/p.jpg", std::nullopt},
      {"/a", std::nullopt},
      {"/z/a/b/p.jpg", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(PathAfterRename(c.path, "/a/b", "/a/x"), c.after);
    EXPECT_EQ(LiesUnder(c.path, "/a/b"), c.after.has_value());
  }
  EXPECT_EQ(PathAfterRename("/a/b\xff/p.jpg", "/a/b\xff", "/a/\xe9t\xe9"), "/a/\xe9t\xe9/p.jpg");
  EXPECT_EQ(PathAfterRename("/a/b/p.jpg", "/a/b/", "/a/x/"), "/a/x/p.jpg");
}

TEST(FilePathsTest, EverythingButTheRootItselfLiesUnderTheRootHoweverItIsNamed) {
  for (const std::string root : {"", "/"}) {
    SCOPED_TRACE("root \"" + root + "\"");
    EXPECT_TRUE(LiesUnder("/p.jpg", root));
    EXPECT_TRUE(LiesUnder("/a/b/p.jpg", root));
    EXPECT_FALSE(LiesUnder("/", root));
    EXPECT_FALSE(LiesUnder("", root));
  }
}

TEST(FilePathsTest, EachPathComesOnceWhereItFirstCame) {
  EXPECT_EQ(EachOnce({"/p/b", "/p/a", "/p/b", "/p/c", "/p/a", "/p/b"}),
            (std::vector<std::string>{"/p/b", "/p/a", "/p/c"}));
  EXPECT_EQ(EachOnce({"/p/a", "/p/a/"}), (std::vector<std::string>{"/p/a", "/p/a/"}));
  EXPECT_EQ(EachOnce({}), std::vector<std::string>{});
}

}  // namespace
}  // namespace pp
