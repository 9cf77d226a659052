#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/name_order.h"

namespace pp {

// The picture files of the current folder, in the order they were added, and
// a current index. Entry i always describes item i of the file list.
class TImageFileList {
 public:
  void Clear();
  void AddFile(const std::string& path);
  // Replaces the contents with the picture files of folder ("" is the root;
  // a folder never ends in "/") in `order`, the user's unless told.
  // Sub-folders named like pictures count too.
  void ScanFolder(const std::string& folder, const NameOrder& order = NameOrder::User());
  int Count() const { return int(FFiles.size()); }
  // Throws "List index out of bounds (%d)" for a bad index.
  void Delete(int index);
  void SetCurrent(int index) { FCurrent = index; }
  int Current() const { return FCurrent; }
  const std::string& CurrentPath() const;
  std::string CurrentFileName() const;
  const std::string& Path(int index) const;
  const std::vector<std::string>& Paths() const { return FFiles; }
  // Entries whose files lie under folder `from` now name them under `to`.
  void FolderRenamed(const std::string& from, const std::string& to);

 private:
  const std::string& At(int index) const;
  std::vector<std::string> FFiles;
  int32_t FCurrent = -1;
};

}  // namespace pp
