#pragma once

#include <optional>
#include <string>
#include <vector>

// Rules about paths as strings of the file system's bytes; nothing here
// looks at the disk.
namespace pp {

// True when path names something inside folder, at any depth: folder, a "/"
// and at least one more byte. A folder is not inside itself, and "/a/bc" is
// not inside "/a/b". The root may be given as "/" or, as the catalogue names
// it, "".
bool LiesUnder(const std::string& path, const std::string& folder);

// Where path is once folder `from` has been renamed `to`: the same bytes
// after the folder, or nothing when path does not lie under `from`.
std::optional<std::string> PathAfterRename(const std::string& path, const std::string& from,
                                           const std::string& to);

// The last part of path, after its last "/"; path itself when it has none.
std::string FileNameOf(const std::string& path);

// Each path once, at the place where it first comes.
std::vector<std::string> EachOnce(const std::vector<std::string>& paths);

}  // namespace pp
