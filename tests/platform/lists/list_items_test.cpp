// A list view's items as plain data: what changes, in which order a view is
// told of it, and what the lists hand on.
#include "platform/lists/list_items.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace pp {
namespace {

// Writes down what it is told, as a view would act on it.
class Log final : public TListItemsWatch {
 public:
  explicit Log(const TListItems& items) : items_(items) {}
  std::vector<std::string> told;

  void ItemsAppending(int first, int last) override { Note("+", first, last); }
  void ItemsAppended() override { told.push_back("appended " + Count()); }
  void ItemsDeleting(int first, int last) override { Note("-", first, last); }
  void ItemsDeleted() override { told.push_back("deleted " + Count()); }
  void ItemsClearing() override { told.push_back("clearing " + Count()); }
  void ItemsCleared() override { told.push_back("cleared " + Count()); }
  void CaptionChanged(int index) override {
    told.push_back("caption " + std::to_string(index) + " " + items_.Item(index).caption);
  }

 private:
  // Each "before" is told with the items still as they were.
  void Note(const char* what, int first, int last) {
    told.push_back(what + std::to_string(first) + ".." + std::to_string(last) + " of " + Count());
  }
  std::string Count() const { return std::to_string(items_.Count()); }
  const TListItems& items_;
};

class ListItemsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    items_.Watch(&log_);
    for (const char* name : {"a", "b", "c", "d", "e", "f"})
      items_.Append(TListItem{name, 0, {}, std::string("/p/") + name, nullptr});
    log_.told.clear();
  }
  std::string Captions() const {
    std::string captions;
    for (int i = 0; i < items_.Count(); ++i) captions += items_.Item(i).caption;
    return captions;
  }
  TListItems items_;
  Log log_{items_};
};

// Neighbouring items go together, the last run first, so that every index
// a view is told still names the item it did.
TEST_F(ListItemsTest, DeletingTellsEachRunOfNeighboursFromTheLastBack) {
  items_.Delete({4, 0, 1, 5, 1, 3});
  EXPECT_EQ(Captions(), "c");
  EXPECT_EQ(log_.told,
            (std::vector<std::string>{"-3..5 of 6", "deleted 3", "-0..1 of 3", "deleted 1"}));
}

TEST_F(ListItemsTest, AnIndexThatNamesNoItemDeletesNothing) {
  for (std::vector<int> bad : {std::vector<int>{2, 6}, std::vector<int>{-1, 3}}) {
    EXPECT_THROW(items_.Delete(bad), std::out_of_range);
    EXPECT_EQ(Captions(), "abcdef");
  }
  EXPECT_TRUE(log_.told.empty());
}

TEST_F(ListItemsTest, AppendingClearingAndEditingAreToldBeforeAndAfter) {
  items_.Append({TListItem{"g", 0, {}, "/p/g", nullptr}, TListItem{"h", 0, {}, "/p/h", nullptr}});
  items_.Append(std::vector<TListItem>{});
  items_.SetCaption(1, "renamed");
  items_.Clear();
  EXPECT_EQ(log_.told, (std::vector<std::string>{"+6..7 of 6", "appended 8", "caption 1 renamed",
                                                 "clearing 8", "cleared 0"}));
}

// What a drag, a copy or --print hands on: the files in list order, each
// once, and byte for byte as the file system names them.
TEST_F(ListItemsTest, PathsComeInListOrderEachOnce) {
  items_.Append(TListItem{"a again", 0, {}, "/p/a", nullptr});
  items_.Append(TListItem{"latin-1", 0, {}, "/p/caf\xe9.bmp", nullptr});
  EXPECT_EQ(items_.Paths({1, 6, 3}), (std::vector<std::string>{"/p/b", "/p/a", "/p/d"}));
  EXPECT_EQ(items_.Paths(), (std::vector<std::string>{"/p/a", "/p/b", "/p/c", "/p/d", "/p/e",
                                                      "/p/f", "/p/caf\xe9.bmp"}));
}

// A folder renamed in the tree takes its pictures along; a folder whose name
// only begins the same does not.
TEST_F(ListItemsTest, AFolderRenamedTakesItsFilesAlongAndKeepsTheCaptions) {
  TListItems items;
  for (const char* path : {"/pics/a.bmp", "/pics/sub/b.bmp", "/pics2/c.bmp", "/other/d.bmp"})
    items.Append(TListItem{"x", 0, {}, path, nullptr});
  items.FolderRenamed("/pics", "/photos");
  EXPECT_EQ(items.Paths(), (std::vector<std::string>{"/photos/a.bmp", "/photos/sub/b.bmp",
                                                     "/pics2/c.bmp", "/other/d.bmp"}));
  EXPECT_EQ(items.Item(0).caption, "x");
}

}  // namespace
}  // namespace pp
