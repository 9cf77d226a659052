/*
 * Keeps the paths of a folder's pictures with a current index into them. Lookups and deletions by
 * index share one bounds check that throws, so asking for the current path while the index is -1
 * throws too.
 */
#include "catalogue/image_file_list.h"

#include <optional>

#include "catalogue/picture_kinds.h"
#include "platform/error.h"
#include "platform/files/file_paths.h"
#include "platform/files/files.h"

namespace pp {

void TImageFileList::Clear() {
  FFiles.clear();
  FCurrent = -1;
}

void TImageFileList::AddFile(const std::string& path) { FFiles.push_back(path); }

void TImageFileList::ScanFolder(const std::string& folder, const NameOrder& order) {
  // Emptied before the folder is listed: should the listing throw, no entry of the previous folder
  // remains.
  Clear();
  for (const std::string& name : ListFolderEntries(folder, order))
    if (PictureKindOf(name)) AddFile(folder + "/" + name);
}

const std::string& TImageFileList::At(int index) const {
  if (index < 0 || index >= Count())
    throw Error("List index out of bounds (" + std::to_string(index) + ")");
  return FFiles[size_t(index)];
}

void TImageFileList::Delete(int index) {
  // Called for its check alone, as erasing outside the vector is undefined.
  At(index);
  FFiles.erase(FFiles.begin() + index);
}

void TImageFileList::FolderRenamed(const std::string& from, const std::string& to) {
  // Paths are replaced in place, so indices stay valid.
  for (std::string& path : FFiles)
    if (std::optional<std::string> moved = PathAfterRename(path, from, to))
      path = std::move(*moved);
}

const std::string& TImageFileList::CurrentPath() const { return At(FCurrent); }
const std::string& TImageFileList::Path(int index) const { return At(index); }

std::string TImageFileList::CurrentFileName() const { return FileNameOf(CurrentPath()); }

}  // namespace pp
