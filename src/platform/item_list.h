#pragma once

#include <vector>

namespace pp {

// What moving items between lists needs of a list view, in plain terms: the
// file list and the upload list both are one.
class TItemList {
 public:
  // Indices of the selected items, ascending.
  virtual std::vector<int> SelectedIndices() const = 0;
  // Appends a copy of item `index` of `source`, a list of the same kind.
  virtual void AppendCopy(const TItemList& source, int index) = 0;
  // Deletes the given items; the others keep their places.
  virtual void DeleteItems(std::vector<int> indices) = 0;

 protected:
  ~TItemList() = default;
};

}  // namespace pp
