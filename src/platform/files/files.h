#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/byte_buffer.h"

namespace pp {

// Largest picture file read into memory.
inline constexpr int64_t kMaxFileBytes = int64_t{1} << 30;

// Names of every entry of a folder ("" is the file system root), hidden ones
// included, "." and ".." left out, in natural order. A folder that cannot be
// read gives an empty list.
std::vector<std::string> ListFolderEntries(const std::string& folder);

// The entries of a folder that are directories, links to directories
// included, in natural order. The entry's own type is used where the file
// system gives it; only links and entries of unknown type are looked up.
std::vector<std::string> ListSubFolders(const std::string& folder);

// True for an absolute path naming an existing directory (symlinks followed).
bool DirectoryExists(const std::string& path);

// The whole content of a regular file. Anything that cannot be read, or is
// not a regular file (a directory, FIFO or device), fails with
// "Cannot open file "<path>". <reason>" without ever blocking.
std::vector<uint8_t> ReadPictureFile(const std::string& path);
// The same into a buffer that is reused from file to file.
void ReadPictureFile(const std::string& path, ByteBuffer& into);

// Natural name order: ASCII case folded, runs of digits compared as numbers
// ("img2" before "img10"); names equal that way fall back to byte order.
bool NaturalLess(const std::string& a, const std::string& b);

}  // namespace pp
