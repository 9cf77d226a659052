#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/byte_buffer.h"
#include "platform/byte_source.h"
#include "platform/files/name_order.h"
#include "platform/memory/blocks.h"
#include "platform/stop_signal.h"

namespace pp {

// Largest picture file opened.
inline constexpr int64_t kMaxFileBytes = int64_t{1} << 30;

// Names of every entry of a folder ("" is the file system root), hidden ones
// included, "." and ".." left out, in `order`. A folder that cannot be read
// gives an empty list.
std::vector<std::string> ListFolderEntries(const std::string& folder,
                                           const NameOrder& order = NameOrder::User());

// The entries of a folder that are directories, links to directories
// included, in `order`. The entry's own type is used where the file system
// gives it; only links and entries of unknown type are looked up.
std::vector<std::string> ListSubFolders(const std::string& folder,
                                        const NameOrder& order = NameOrder::User());

// True for an absolute path naming an existing directory (symlinks followed).
bool DirectoryExists(const std::string& path);

// What tells a file's content apart as far as the file system can: any
// write or replacement changes one of these.
struct FileStamp {
  uint64_t device = 0, inode = 0;
  int64_t size = 0;
  int64_t modified_ns = 0, changed_ns = 0;  // modification and status-change times
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of the file path names now (symlinks followed); false when it
// cannot be had, which reading the file will then report.
bool ReadFileStamp(const std::string& path, FileStamp& stamp);

// A picture file opened for reading, its bytes read as a decoder asks for
// them (a little ahead, in large reads) into a region that takes memory only
// where it was read. Anything that cannot be opened, or is not a regular
// file (a directory, FIFO or device), fails at once with
// "Cannot open file "<path>". <reason>" without ever blocking; an error
// while reading ends the data there, and ThrowIfReadFailed raises the same
// message with its reason.
class FileSource final : public ByteSource {
 public:
  // A small file may be read into `reused` instead, a buffer that the caller
  // keeps from file to file: a fresh region costs calls and page faults that
  // weigh on a folder of many small pictures. A larger one is read into a
  // block from `blocks`, which may keep it for the next file.
  explicit FileSource(const std::string& path, ByteBuffer* reused = nullptr,
                      BlockStore& blocks = SystemBlocks());
  ~FileSource() override;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  size_t Copy(uint64_t offset, uint8_t* out, size_t n) override;
  void Drop(uint64_t before) override;
  // Throws Abandoned when reading stopped at the stop signal.
  void ThrowIfReadFailed() const override;
  // Asked before every read: once it is raised, the data ends there, as if
  // the file did.
  void SetStop(const StopSignal& stop) { stop_ = &stop; }
  // Bytes read from the file so far, copies included.
  uint64_t BytesRead() const { return bytes_read_; }

 private:
  bool Fill(uint64_t end) override;
  bool Stopped();

  std::string path_;
  int fd_ = -1;
  uint8_t* region_ = nullptr;
  size_t region_size_ = 0;  // of a block from blocks_; 0 for a reused buffer
  BlockStore& blocks_;
  uint64_t dropped_ = 0, bytes_read_ = 0;
  int read_error_ = 0;
  const StopSignal* stop_ = nullptr;
  bool stopped_ = false;
};

}  // namespace pp
