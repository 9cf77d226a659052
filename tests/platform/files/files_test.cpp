#include "platform/files/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>

#include "platform/error.h"
#include "support/messages.h"
#include "support/test_support.h"

namespace pp {
namespace {

using test::TempDir;

std::string MessageOf(const std::string& path) {
  return test::MessageOf([&] { FileSource in(path); });
}

std::string HeadMessageOf(const std::string& path) {
  return test::MessageOf([&] { FileHead head(path); });
}

TEST(Files, NaturalOrderFoldsCaseAndComparesNumbers) {
  std::vector<std::string> names = {"img10.png", "IMG2.png", "img1.png", "b", "A",
                                    "img02.png", "x9y10",    "x9y9",     "a"};
  std::sort(names.begin(), names.end(), NaturalLess);
  // Names equal but for case or leading zeros fall back to byte order.
  const std::vector<std::string> expected = {
      "A", "a", "b", "img1.png", "IMG2.png", "img02.png", "img10.png", "x9y9", "x9y10"};
  EXPECT_EQ(names, expected);
}

TEST(Files, ListsEveryEntryInNaturalOrder) {
  TempDir dir;
  for (const char* name : {"p10.jpg", "p9.jpg", ".hidden.png", "Z.gif"})
    test::WriteText(dir / name, "x");
  std::filesystem::create_directory(dir / "sub.bmp");
  const std::vector<std::string> expected = {".hidden.png", "p9.jpg", "p10.jpg", "sub.bmp",
                                             "Z.gif"};
  EXPECT_EQ(ListFolderEntries(dir.path(), NameOrder()), expected);
  EXPECT_TRUE(ListFolderEntries(dir / "missing").empty());
  EXPECT_FALSE(ListFolderEntries("").empty());  // the file system root
}

// Directories and links to them; files, links to files and dangling links
// are left out.
TEST(Files, ListsSubFoldersByTheirEntryType) {
  TempDir dir;
  namespace fs = std::filesystem;
  fs::create_directory(dir / "sub10");
  fs::create_directory(dir / "Sub9");
  fs::create_directory(dir / ".dot");
  test::WriteText(dir / "file.jpg", "x");
  fs::create_directory_symlink(dir / "sub10", dir / "to-dir");
  fs::create_symlink(dir / "file.jpg", dir / "to-file");
  fs::create_symlink(dir / "nowhere", dir / "dangling");
  EXPECT_EQ(ListSubFolders(dir.path(), NameOrder()),
            (std::vector<std::string>{".dot", "Sub9", "sub10", "to-dir"}));
  EXPECT_TRUE(ListSubFolders(dir / "file.jpg").empty());
}

// Files and sub-folders alike come in the order asked for, the folder
// tree's included.
TEST(Files, ListsInTheOrderAsked) {
  TempDir dir;
  for (const char* name : {"b.png", "_x.png", "10.png", "9.png", "\xC3\xA4.png", "A.png"})
    test::WriteText(dir / name, "x");
  for (const char* name : {"Z", "\xC3\xA9", "e", "_f"})
    std::filesystem::create_directory(dir / name);
  const NameOrder german("de_DE.UTF-8");
  ASSERT_TRUE(german.Collates()) << "locale de_DE.UTF-8 is not installed";
  EXPECT_EQ(ListFolderEntries(dir.path(), german),
            (std::vector<std::string>{"_f", "_x.png", "9.png", "10.png", "A.png", "\xC3\xA4.png",
                                      "b.png", "e", "\xC3\xA9", "Z"}));
  EXPECT_EQ(ListSubFolders(dir.path(), german),
            (std::vector<std::string>{"_f", "e", "\xC3\xA9", "Z"}));
  EXPECT_EQ(ListSubFolders(dir.path(), NameOrder()),
            (std::vector<std::string>{"_f", "e", "Z", "\xC3\xA9"}));
}

TEST(Files, DirectoryExistsOnlyForAbsolutePathsOfDirectories) {
  TempDir dir;
  test::WriteText(dir / "file", "x");
  std::filesystem::create_directory(dir / "sub");
  std::filesystem::create_directory_symlink(dir / "sub", dir / "link");
  EXPECT_TRUE(DirectoryExists(dir.path()));
  EXPECT_TRUE(DirectoryExists(dir / "link"));
  EXPECT_TRUE(DirectoryExists("/"));
  EXPECT_FALSE(DirectoryExists(dir / "file"));
  EXPECT_FALSE(DirectoryExists(dir / "missing"));
  EXPECT_FALSE(DirectoryExists(""));
  EXPECT_FALSE(DirectoryExists("."));  // relative: never, whatever the working directory
}

// What is read is what the decoder asked for plus at most one read ahead;
// bytes looked at once come straight from the file.
TEST(Files, ReadsAsFarAsAskedAndCopiesWithoutKeeping) {
  TempDir dir;
  std::vector<uint8_t> bytes(3 << 20);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7 + i / 251);
  test::WriteBytes(dir / "a.bmp", bytes);
  FileSource in(dir / "a.bmp");
  EXPECT_EQ(in.Size(), bytes.size());
  EXPECT_EQ(in.BytesRead(), 0u);
  ASSERT_TRUE(in.Need(1000));
  EXPECT_TRUE(std::equal(in.Data(), in.Data() + 1000, bytes.begin()));
  EXPECT_LE(in.BytesRead(), 1u << 20);
  const uint64_t read = in.BytesRead();
  std::vector<uint8_t> row(5000);
  EXPECT_EQ(in.Copy(bytes.size() - 3000, row.data(), row.size()), 3000u);
  EXPECT_TRUE(std::equal(row.begin(), row.begin() + 3000, bytes.end() - 3000));
  EXPECT_EQ(in.BytesRead(), read + 3000);
  EXPECT_EQ(in.Ready(), read);  // copies are not kept
  ASSERT_TRUE(in.Need(bytes.size()));
  EXPECT_TRUE(std::equal(in.Data(), in.Data() + bytes.size(), bytes.begin()));
  EXPECT_FALSE(in.Need(bytes.size() + 1));
  EXPECT_EQ(in.At(bytes.size() - 2, 3), nullptr);
  in.ThrowIfReadFailed();

  test::WriteBytes(dir / "empty.png", {});
  FileSource empty(dir / "empty.png");
  EXPECT_EQ(empty.Size(), 0u);
  EXPECT_FALSE(empty.Need(1));
}

// A file opened ahead has its first read done; the source made from it goes
// on from there, and no byte is read twice.
TEST(Files, AFileOpenedAheadIsReadOnce) {
  TempDir dir;
  std::vector<uint8_t> bytes(3 << 20);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7 + i / 251);
  test::WriteBytes(dir / "a.jpg", bytes);
  test::WriteBytes(dir / "small.jpg", {1, 2, 3});
  for (const char* name : {"a.jpg", "small.jpg"}) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> want = test::ReadBytes(dir / name);
    FileHead head(dir / name);
    EXPECT_EQ(head.Size(), want.size());
    ASSERT_EQ(head.Ready(), std::min<size_t>(want.size(), 256 << 10));
    EXPECT_TRUE(std::equal(head.Data(), head.Data() + head.Ready(), want.begin()));
    ByteBuffer reused;
    FileSource in(std::move(head), &reused);
    EXPECT_EQ(in.Size(), want.size());
    ASSERT_TRUE(in.Need(want.size()));
    EXPECT_TRUE(std::equal(in.Data(), in.Data() + want.size(), want.begin()));
    EXPECT_EQ(in.BytesRead(), want.size());
    in.ThrowIfReadFailed();
  }
}

// Bytes let go of are read again for a decode that starts over, and all
// that was read can be given back and read again; a restart with nothing
// let go of reads nothing again.
TEST(Files, WhatWasLetGoOfIsReadAgain) {
  TempDir dir;
  std::vector<uint8_t> bytes(9 << 20);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 13 + i / 4093);
  test::WriteBytes(dir / "a.png", bytes);
  FileSource in(dir / "a.png");
  ASSERT_TRUE(in.Need(1000));
  in.Restart();
  const uint64_t first = in.BytesRead();
  ASSERT_TRUE(in.Need(1000));
  EXPECT_EQ(in.BytesRead(), first);
  ASSERT_TRUE(in.Need(bytes.size()));
  in.Drop(bytes.size() - 1);
  in.Restart();
  ASSERT_TRUE(in.Need(bytes.size()));
  EXPECT_TRUE(std::equal(in.Data(), in.Data() + bytes.size(), bytes.begin()));
  EXPECT_EQ(in.BytesRead(), 2 * bytes.size());
  in.GiveBack();
  EXPECT_EQ(in.Ready(), 0u);
  ASSERT_NE(in.At(5 << 20, 100), nullptr);
  EXPECT_TRUE(std::equal(in.Data(), in.Data() + (5 << 20) + 100, bytes.begin()));
  in.ThrowIfReadFailed();
}

// A file cut short after it was opened ends where it ends, without a message.
TEST(Files, AFileFoundShorterEndsWhereItEnds) {
  TempDir dir;
  test::WriteBytes(dir / "a.png", std::vector<uint8_t>(100000, 9));
  FileSource in(dir / "a.png");
  ASSERT_EQ(truncate((dir / "a.png").c_str(), 40000), 0);
  EXPECT_FALSE(in.Need(50000));
  EXPECT_EQ(in.Size(), 40000u);
  ASSERT_NE(in.At(39990, 10), nullptr);
  EXPECT_EQ(in.At(39990, 10)[9], 9);
  in.ThrowIfReadFailed();
}

// A file whose reader is told to stop ends at once, with what was read kept,
// and the reader's end is the stop, not a message.
TEST(Files, ReadingEndsWhenTheStopSignalIsRaised) {
  TempDir dir;
  test::WriteBytes(dir / "a.png", std::vector<uint8_t>(3 << 20, 5));
  std::atomic<bool> raised{false};
  StopSignal stop(raised);
  FileSource in(dir / "a.png");
  in.SetStop(stop);
  ASSERT_TRUE(in.Need(1000));
  const uint64_t ready = in.Ready();
  raised = true;
  EXPECT_FALSE(in.Need(ready + 1));
  EXPECT_EQ(in.Size(), ready);
  uint8_t byte = 0;
  EXPECT_EQ(in.Copy(ready + 10, &byte, 1), 0u);
  ASSERT_NE(in.At(ready - 1, 1), nullptr);
  EXPECT_THROW(in.ThrowIfReadFailed(), Abandoned);
}

TEST(Files, RefusesWhatCannotBeReadWithoutBlocking) {
  TempDir dir;
  std::filesystem::create_directory(dir / "b.png");
  ASSERT_EQ(mkfifo((dir / "a.jpg").c_str(), 0600), 0);
  std::filesystem::create_symlink(dir / "nowhere", dir / "c.gif");
  std::filesystem::create_symlink("/dev/zero", dir / "d.bmp");
  const struct {
    std::string name, reason;
  } cases[] = {
      {"missing.jpg", "No such file or directory"},
      {"b.png", "Is a directory"},
      {"a.jpg", "Not a regular file"},
      {"c.gif", "No such file or directory"},
      {"d.bmp", "Not a regular file"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MessageOf(dir / c.name), test::CannotOpen(dir / c.name, c.reason));
    EXPECT_EQ(HeadMessageOf(dir / c.name), test::CannotOpen(dir / c.name, c.reason));
  }
}

TEST(Files, RefusesUnreadableFiles) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  TempDir dir;
  test::WriteText(dir / "locked.png", "x");
  chmod((dir / "locked.png").c_str(), 0);
  EXPECT_EQ(MessageOf(dir / "locked.png"),
            test::CannotOpen(dir / "locked.png", "Permission denied"));
}

}  // namespace
}  // namespace pp
