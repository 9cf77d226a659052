// Moving the selected items between two lists, and the catalogue entries
// that go with them, without a window: a plain list stands in for the list
// views.
#include "upload/move_items.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace pp {
namespace {

// Items are names; deleting leaves the others in order.
class PlainList : public TItemList {
 public:
  std::vector<std::string> items;
  std::vector<int> selected;
  std::vector<std::string> log;  // what was asked of the list, in order

  std::vector<int> SelectedIndices() const override { return selected; }
  void AppendCopy(const TItemList& source, int index) override {
    const std::string& item = static_cast<const PlainList&>(source).items.at(size_t(index));
    items.push_back(item);
    log.push_back("+" + item);
  }
  void DeleteItems(std::vector<int> indices) override {
    std::sort(indices.begin(), indices.end(), std::greater<int>());
    for (int i : indices) {
      log.push_back("-" + items.at(size_t(i)));
      items.erase(items.begin() + i);
    }
  }
};

// Five items, 1 and 3 selected: both are appended in list order, all copies
// before any deletion, and the source keeps 0, 2 and 4 in their order.
TEST(MoveItems, SelectedItemsGoToTheEndInListOrderAndLeaveTheSource) {
  PlainList files, upload;
  files.items = {"a", "b", "c", "d", "e"};
  files.selected = {1, 3};
  upload.items = {"x"};
  MoveSelectedItems(files, upload);
  EXPECT_EQ(upload.items, (std::vector<std::string>{"x", "b", "d"}));
  EXPECT_EQ(files.items, (std::vector<std::string>{"a", "c", "e"}));
  EXPECT_EQ(upload.log, (std::vector<std::string>{"+b", "+d"}));
  EXPECT_EQ(files.log, (std::vector<std::string>{"-d", "-b"}));
}

TEST(MoveItems, NothingSelectedMovesNothing) {
  PlainList files, upload;
  files.items = {"a", "b"};
  MoveSelectedItems(files, upload);
  EXPECT_EQ(files.items.size(), 2u);
  EXPECT_TRUE(upload.items.empty());
}

// The entries of the moved items leave the catalogue, whatever order the
// indices come in, so that entry k keeps describing item k.
TEST(MoveItems, CatalogueEntriesOfTheSelectionAreDeleted) {
  TImageFileList catalogue;
  for (const char* path : {"/p/a.png", "/p/b.png", "/p/c.png", "/p/d.png", "/p/e.png"})
    catalogue.AddFile(path);
  DeleteEntries(catalogue, {3, 1});
  EXPECT_EQ(catalogue.Paths(), (std::vector<std::string>{"/p/a.png", "/p/c.png", "/p/e.png"}));
  EXPECT_THROW(DeleteEntries(catalogue, {3}), std::exception);
}

}  // namespace
}  // namespace pp
