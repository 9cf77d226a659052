#include "upload/move_items.h"

#include <algorithm>
#include <functional>

namespace pp {

void MoveSelectedItems(TItemList& source, TItemList& target) {
  const std::vector<int> moved = source.SelectedIndices();
  for (int index : moved) target.AppendCopy(source, index);
  source.DeleteItems(moved);
}

void DeleteEntries(TImageFileList& files, std::vector<int> indices) {
  std::sort(indices.begin(), indices.end(), std::greater<int>());
  for (int index : indices) files.Delete(index);
}

}  // namespace pp
