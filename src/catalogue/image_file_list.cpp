#include "catalogue/image_file_list.h"

#include <array>
#include <optional>

#include "platform/error.h"
#include "platform/files/file_paths.h"
#include "platform/files/files.h"

namespace pp {

std::string LowerExtension(const std::string& name) {
  size_t slash = name.rfind('/');
  size_t start = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot < start) return "";
  std::string ext = name.substr(dot);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return ext;
}

bool IsJpegFile(const std::string& name) {
  std::string ext = LowerExtension(name);
  return ext == ".jpg" || ext == ".jpeg";
}
bool IsGifFile(const std::string& name) { return LowerExtension(name) == ".gif"; }
bool IsPngFile(const std::string& name) { return LowerExtension(name) == ".png"; }

void TImageFileList::Clear() {
  FFiles.clear();
  FCurrent = -1;
}

void TImageFileList::AddFile(const std::string& path) { FFiles.push_back(path); }

void TImageFileList::ScanFolder(const std::string& folder) {
  static const std::array<const char*, 5> kPictureExtensions = {".bmp", ".jpg", ".jpeg", ".gif",
                                                                ".png"};
  Clear();
  for (const std::string& name : ListFolderEntries(folder)) {
    std::string ext = LowerExtension(name);
    for (const char* wanted : kPictureExtensions) {
      if (ext == wanted) {
        AddFile(folder + "/" + name);
        break;
      }
    }
  }
}

const std::string& TImageFileList::At(int index) const {
  if (index < 0 || index >= Count())
    throw Error("List index out of bounds (" + std::to_string(index) + ")");
  return FFiles[size_t(index)];
}

void TImageFileList::Delete(int index) {
  At(index);
  FFiles.erase(FFiles.begin() + index);
}

void TImageFileList::FolderRenamed(const std::string& from, const std::string& to) {
  for (std::string& path : FFiles)
    if (std::optional<std::string> moved = PathAfterRename(path, from, to))
      path = std::move(*moved);
}

const std::string& TImageFileList::CurrentPath() const { return At(FCurrent); }
const std::string& TImageFileList::Path(int index) const { return At(index); }

std::string TImageFileList::CurrentFileName() const {
  const std::string& path = CurrentPath();
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace pp
