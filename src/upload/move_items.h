#pragma once

#include <vector>

#include "catalogue/image_file_list.h"
#include "platform/lists/list_items.h"

namespace pp {

// Moves the items of source at `selected` (its selected items, in any
// order), in list order, to the end of target, each copied whole: caption,
// image index, sub-items, its picture and file. The source items are
// deleted after all of them were copied.
void MoveSelectedItems(TListItems& source, std::vector<int> selected, TListItems& target);

// Deletes the catalogue entries at the given indices, from the highest to
// the lowest so that each index still names its entry.
void DeleteEntries(TImageFileList& files, std::vector<int> indices);

}  // namespace pp
