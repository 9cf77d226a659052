#pragma once

#include <vector>

#include "catalogue/image_file_list.h"
#include "platform/item_list.h"

namespace pp {

// Moves the selected items of source, in list order, to the end of target
// (each copied whole: caption, image index, sub-items, its own thumbnail and
// file). The source items are deleted after all of them were copied.
void MoveSelectedItems(TItemList& source, TItemList& target);

// Deletes the catalogue entries at the given indices, from the highest to
// the lowest so that each index still names its entry.
void DeleteEntries(TImageFileList& files, std::vector<int> indices);

}  // namespace pp
