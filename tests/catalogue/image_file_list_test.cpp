/*
 * Covers how a file name decides the picture kind, and how `TImageFileList` scans a folder, keeps
 * its current index and reports a bad one. The current index is a plain number apart from the
 * entries: a scan resets it to -1, a delete leaves it alone, and it is checked only when it is
 * used.
 */
#include "catalogue/image_file_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "catalogue/picture_kinds.h"
#include "support/messages.h"
#include "support/test_support.h"

namespace pp {
namespace {

using test::MessageOf;
using test::TempDir;

TEST(Catalogue, ExtensionTestsFoldOnlyAsciiAndCompareExactly) {
  using K = PictureKind;
  struct Case {
    const char* name;
    std::optional<PictureKind> kind;
    const char* ext;
  };
  // Only the last dot of the last path component counts, so "/dir.jpg/noext" has no extension,
  // while ".png" is all extension. A trailing space belongs to the extension and spoils the match.
  const Case cases[] = {
      {"PHOTO.JPG", K::kJpeg, ".jpg"},
      {"a.Jpeg", K::kJpeg, ".jpeg"},
      {"/x/y.z/a.gif", K::kGif, ".gif"},
      {".png", K::kPng, ".png"},
      {"a.BMP", K::kBitmap, ".bmp"},
      {"a.jpeg.txt", std::nullopt, ".txt"},
      {"a.tif", std::nullopt, ".tif"},
      {"noext", std::nullopt, ""},
      {"/dir.jpg/noext", std::nullopt, ""},
      {"a.jpg ", std::nullopt, ".jpg "},
      {"a.PNG", K::kPng, ".png"},
      {"a.\xC3\x89PG", std::nullopt, ".\xC3\x89pg"},  // É is not folded
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PictureKindOf(c.name), c.kind) << c.name;
    // Whatever the table does not name is read as a bitmap file.
    EXPECT_EQ(KindOf(c.name), c.kind.value_or(K::kBitmap)) << c.name;
    EXPECT_EQ(LowerExtension(c.name), c.ext) << c.name;
  }
}

TEST(Catalogue, ScanListsPictureEntriesInNaturalOrder) {
  TempDir dir;
  for (const char* name : {"img10.PNG", "img9.jpg", ".png", ".hidden.gif", "a.jpeg.txt", "a.tif",
                           "noext", "x.Jpeg", "pic.bmp"})
    test::WriteText(dir / name, "x");
  // A directory is listed too when its name fits, and the files hold just an "x": the scan goes by
  // name, not by content.
  std::filesystem::create_directory(dir / "holiday.jpg");
  TImageFileList list;
  // Accepted although the list is empty; it gives the scan a value to reset.
  list.SetCurrent(3);
  list.ScanFolder(dir.path(), NameOrder());
  std::vector<std::string> paths;
  for (int i = 0; i < list.Count(); ++i) paths.push_back(list.Path(i));
  // Runs of digits compare as numbers: img9 comes before img10, where a comparison by character
  // would put "1" before "9".
  const std::vector<std::string> expected = {
      dir / ".hidden.gif", dir / ".png",    dir / "holiday.jpg", dir / "img9.jpg",
      dir / "img10.PNG",   dir / "pic.bmp", dir / "x.Jpeg"};
  EXPECT_EQ(paths, expected);
  EXPECT_EQ(list.Current(), -1);
}

TEST(Catalogue, ScanOfAnEmptyOrMissingFolderLeavesItEmpty) {
  TempDir dir;
  TImageFileList list;
  // An old entry, to show that the scan empties the list first, even when the folder turns out to
  // be missing.
  list.AddFile("/old.png");
  list.ScanFolder(dir.path());
  EXPECT_EQ(list.Count(), 0);
  list.AddFile("/old.png");
  list.ScanFolder(dir / "missing");
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Current(), -1);
}

TEST(Catalogue, TheRootIsScannedAsTheEmptyFolder) {
  TImageFileList list;
  // A slash is put between folder and name, so "" gives "/name" where "/" would give "//name".
  // With no pictures in the root, the loop has nothing to check.
  list.ScanFolder("");
  for (int i = 0; i < list.Count(); ++i) {
    EXPECT_EQ(list.Path(i)[0], '/');
    EXPECT_NE(list.Path(i)[1], '/');
  }
}

TEST(Catalogue, CurrentAndDelete) {
  TImageFileList list;
  for (const char* p : {"/pics/cat.gif", "/pics/dog.png", "/x.y/noext"}) list.AddFile(p);
  list.SetCurrent(0);
  EXPECT_EQ(list.CurrentPath(), "/pics/cat.gif");
  EXPECT_EQ(list.CurrentFileName(), "cat.gif");
  // The later entries move down: dog.png goes from 1 to 0, under the unchanged current index, and
  // noext from 2 to 1.
  list.Delete(0);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Current(), 0);  // not moved by the delete
  EXPECT_EQ(list.CurrentFileName(), "dog.png");
  list.SetCurrent(1);
  EXPECT_EQ(list.CurrentFileName(), "noext");
}

TEST(Catalogue, BadIndexesRaiseTheListMessage) {
  TImageFileList list;
  list.AddFile("/a.png");
  EXPECT_EQ(MessageOf([&] { list.CurrentPath(); }), "List index out of bounds (-1)");
  // One past the only entry: setting it raises nothing, the message comes when the name is asked
  // for.
  list.SetCurrent(1);
  EXPECT_EQ(MessageOf([&] { list.CurrentFileName(); }), "List index out of bounds (1)");
  EXPECT_EQ(MessageOf([&] { list.Delete(5); }), "List index out of bounds (5)");
  EXPECT_EQ(list.Count(), 1);
}

}  // namespace
}  // namespace pp
