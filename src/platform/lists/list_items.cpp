/*
 * Keeps one list's items and brackets each append, delete and clear with a call to the watcher
 * before and after it, so that a view can follow. The call before comes while the list is still
 * unchanged. The path queries only read, and drop repeats through EachOnce.
 */
#include "platform/lists/list_items.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/files/file_paths.h"

namespace pp {

void TListItems::Append(TListItem item) {
  const int index = Count();
  if (watch_) watch_->ItemsAppending(index, index);
  items_.push_back(std::move(item));
  if (watch_) watch_->ItemsAppended();
}

void TListItems::Append(std::vector<TListItem> items) {
  // An empty batch would give last = first - 1, a range that names no item, so the watcher hears
  // nothing.
  if (items.empty()) return;
  const int first = Count(), last = first + int(items.size()) - 1;
  if (watch_) watch_->ItemsAppending(first, last);
  items_.insert(items_.end(), std::make_move_iterator(items.begin()),
                std::make_move_iterator(items.end()));
  if (watch_) watch_->ItemsAppended();
}

// Runs of neighbouring indices go as one change each, the last run first,
// so that every index still names its item when its run goes.
void TListItems::Delete(std::vector<int> indices) {
  // Descending order lets one pass find the runs: 2, 5, 3, 5 becomes 5, 3, 2, so item 5 goes
  // first, then 2 to 3 together.
  std::sort(indices.begin(), indices.end(), std::greater<int>());
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  // Once sorted, the two ends bound the rest, so a bad index throws before any item goes.
  if (!indices.empty() && (indices.back() < 0 || indices.front() >= Count()))
    throw std::out_of_range("no list item " + std::to_string(indices.front()));
  for (size_t run = 0; run < indices.size();) {
    size_t end = run + 1;
    while (end < indices.size() && indices[end] == indices[end - 1] - 1) ++end;
    const int first = indices[end - 1], last = indices[run];
    if (watch_) watch_->ItemsDeleting(first, last);
    items_.erase(items_.begin() + first, items_.begin() + last + 1);
    if (watch_) watch_->ItemsDeleted();
    run = end;
  }
}

void TListItems::Clear() {
  if (watch_) watch_->ItemsClearing();
  items_.clear();
  if (watch_) watch_->ItemsCleared();
}

void TListItems::SetCaption(int index, std::string caption) {
  items_.at(size_t(index)).caption = std::move(caption);
  if (watch_) watch_->CaptionChanged(index);
}

std::vector<std::string> TListItems::Paths(const std::vector<int>& indices) const {
  std::vector<std::string> paths;
  for (int index : indices) paths.push_back(Item(index).path);
  return EachOnce(paths);
}

std::vector<std::string> TListItems::Paths() const {
  std::vector<std::string> paths;
  for (const TListItem& item : items_) paths.push_back(item.path);
  return EachOnce(paths);
}

// The watcher is not told, since only paths change here.
void TListItems::FolderRenamed(const std::string& from, const std::string& to) {
  for (TListItem& item : items_)
    if (std::optional<std::string> moved = PathAfterRename(item.path, from, to))
      item.path = std::move(*moved);
}

}  // namespace pp
