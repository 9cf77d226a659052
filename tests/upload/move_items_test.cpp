// Moving the selected items between two lists, and the catalogue entries
// that go with them, without a window.
#include "upload/move_items.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace pp {
namespace {

class Picture final : public TListImage {
 public:
  double Scale() const override { return 1; }
  void Draw(TBitmap& out, Rgb) const override { out.SetSize(80, 80, 24); }
};

TListItem Named(const std::string& name) {
  return {name, int(name[0] - 'a'), {"sub " + name}, "/p/" + name, std::make_shared<Picture>()};
}

std::vector<std::string> Captions(const TListItems& items) {
  std::vector<std::string> captions;
  for (int i = 0; i < items.Count(); ++i) captions.push_back(items.Item(i).caption);
  return captions;
}

// Five items, 1 and 3 selected (named in any order): both are appended in
// list order, whole, their pictures shared and not copied, and the source
// keeps 0, 2 and 4 in their order.
TEST(MoveItems, SelectedItemsGoToTheEndInListOrderAndLeaveTheSource) {
  TListItems files, upload;
  for (const char* name : {"a", "b", "c", "d", "e"}) files.Append(Named(name));
  upload.Append(Named("x"));
  const TListImage* picture_of_b = files.Item(1).image.get();
  MoveSelectedItems(files, {3, 1, 3}, upload);
  EXPECT_EQ(Captions(upload), (std::vector<std::string>{"x", "b", "d"}));
  EXPECT_EQ(Captions(files), (std::vector<std::string>{"a", "c", "e"}));
  const TListItem& b = upload.Item(1);
  EXPECT_EQ(b.image_index, 1);
  EXPECT_EQ(b.sub_items, std::vector<std::string>{"sub b"});
  EXPECT_EQ(b.path, "/p/b");
  EXPECT_EQ(b.image.get(), picture_of_b);
  EXPECT_EQ(b.image.use_count(), 1) << "the moved item is the picture's only holder";
}

TEST(MoveItems, NothingSelectedMovesNothing) {
  TListItems files, upload;
  files.Append(Named("a"));
  files.Append(Named("b"));
  MoveSelectedItems(files, {}, upload);
  EXPECT_EQ(files.Count(), 2);
  EXPECT_EQ(upload.Count(), 0);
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
