/*
 * Tests and rewrites paths by comparing bytes, with PrefixLength fixing where the part below a
 * folder begins.
 */
#include "platform/files/file_paths.h"

#include <string_view>
#include <unordered_set>

namespace pp {

namespace {

// Length of the folder's part of a path that lies under it, "/" included.
size_t PrefixLength(const std::string& folder) {
  // Both "" and "/" give 1, while "/a" gives 3.
  return !folder.empty() && folder.back() == '/' ? folder.size() : folder.size() + 1;
}

}  // namespace

bool LiesUnder(const std::string& path, const std::string& folder) {
  const size_t prefix = PrefixLength(folder);
  // The size test comes first, as it keeps path[prefix - 1] in range.
  return path.size() > prefix && path.compare(0, folder.size(), folder) == 0 &&
         path[prefix - 1] == '/';
}

std::optional<std::string> PathAfterRename(const std::string& path, const std::string& from,
                                           const std::string& to) {
  if (!LiesUnder(path, from)) return std::nullopt;
  std::string renamed = to;
  if (renamed.empty() || renamed.back() != '/') renamed += '/';
  // Renaming "/a" to "/x" turns "/a/b" into "/x/" plus "b".
  renamed.append(path, PrefixLength(from));
  return renamed;
}

std::vector<std::string> EachOnce(const std::vector<std::string>& paths) {
  std::vector<std::string> once;
  // The views point into paths, not into once, whose strings may move as it grows.
  std::unordered_set<std::string_view> seen;
  for (const std::string& path : paths)
    if (seen.insert(path).second) once.push_back(path);
  return once;
}

std::string FileNameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace pp
