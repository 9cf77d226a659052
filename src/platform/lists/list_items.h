#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/lists/image_list.h"

namespace pp {

// One item of a list view: what it shows and the file it stands for.
struct TListItem {
  // As shown, UTF-8; a caption edited in place replaces it.
  std::string caption;
  int image_index = -1;
  std::vector<std::string> sub_items;
  // The picture file, as the file system's bytes: a name that is not UTF-8
  // keeps its bytes.
  std::string path;
  // Drawn when the item is painted; shared, never copied.
  std::shared_ptr<const TListImage> image;
};

// Told of every change to a list's items as it happens, before and after,
// so that a view can follow; indices are those before the change.
class TListItemsWatch {
 public:
  virtual void ItemsAppending(int first, int last) = 0;
  virtual void ItemsAppended() = 0;
  // Items first..last are about to go; the later ones move down.
  virtual void ItemsDeleting(int first, int last) = 0;
  virtual void ItemsDeleted() = 0;
  virtual void ItemsClearing() = 0;
  virtual void ItemsCleared() = 0;
  virtual void CaptionChanged(int index) = 0;

 protected:
  ~TListItemsWatch() = default;
};

// The items of one list view, in list order: the file list's stand for the
// catalogue's entries (entry i, item i), the upload list's for the pictures
// picked. Whatever a list shows, drags, copies or prints is read here; the
// view only shows it and keeps its selection.
class TListItems {
 public:
  TListItems() = default;
  TListItems(const TListItems&) = delete;
  TListItems& operator=(const TListItems&) = delete;

  int Count() const { return int(items_.size()); }
  // Throws std::out_of_range for an index that names no item.
  const TListItem& Item(int index) const { return items_.at(size_t(index)); }

  void Append(TListItem item);
  // Appends the items in their order, as one change.
  void Append(std::vector<TListItem> items);
  // Room for `more` items to come, so that appending them one by one never
  // moves the ones before.
  void Reserve(int more) { items_.reserve(items_.size() + size_t(std::max(more, 0))); }
  // Deletes the items at the given indices, in any order, each once however
  // often named; the others keep their order.
  void Delete(std::vector<int> indices);
  void Clear();
  void SetCaption(int index, std::string caption);

  // The files of the items at indices (ascending), each once: a picture
  // added twice is handed on once, where it first comes.
  std::vector<std::string> Paths(const std::vector<int>& indices) const;
  // The files of every item, in list order, each once.
  std::vector<std::string> Paths() const;
  // Items whose files lie under folder `from` now name them under `to`,
  // byte for byte; the captions stay as they are.
  void FolderRenamed(const std::string& from, const std::string& to);

  // The one watcher of the changes, or none.
  void Watch(TListItemsWatch* watch) { watch_ = watch; }

 private:
  std::vector<TListItem> items_;
  TListItemsWatch* watch_ = nullptr;
};

}  // namespace pp
