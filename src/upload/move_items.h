#pragma once

#include "platform/widgets/list_view.h"

namespace pp {

// Moves the selected items of source, in list order, to the end of target:
// caption, image index and sub-items, plus the item's own thumbnail and
// file. The source items are deleted after all of them were copied.
void MoveSelectedItems(TListView& source, TListView& target);

}  // namespace pp
