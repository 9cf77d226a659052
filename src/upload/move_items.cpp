#include "upload/move_items.h"

namespace pp {

void MoveSelectedItems(TListView& source, TListView& target) {
  std::vector<int> moved = source.SelectedIndices();
  for (int index : moved) target.AppendItem(source.Item(index));
  source.DeleteItems(moved);
}

}  // namespace pp
