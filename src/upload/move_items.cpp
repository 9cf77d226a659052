/*
 * Moves and deletes list entries by index; both functions sort the indices first, since each
 * deletion shifts the entries after it.
 */
#include "upload/move_items.h"

#include <algorithm>
#include <functional>

namespace pp {

void MoveSelectedItems(TListItems& source, std::vector<int> selected, TListItems& target) {
  std::sort(selected.begin(), selected.end());
  // An index given twice would otherwise append its item twice.
  selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
  std::vector<TListItem> moved;
  for (int index : selected) moved.push_back(source.Item(index));
  target.Append(std::move(moved));
  source.Delete(selected);
}

void DeleteEntries(TImageFileList& files, std::vector<int> indices) {
  std::sort(indices.begin(), indices.end(), std::greater<int>());
  for (int index : indices) files.Delete(index);
}

}  // namespace pp
