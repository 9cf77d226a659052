#pragma once

#include <algorithm>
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

// The most of one picture file that reading it holds in memory at once, as
// the decoders read: less than a step of what they have passed (see
// kSourceStepBytes), the most a decoder asks for past its place at once (a
// PNG chunk of 1 MB) and 256 KB read ahead, or a multi-scan JPEG file read
// whole; and the rest of the 2 MB page being read into, as a large file's
// memory comes in large pages.
inline constexpr int64_t kFileWindowBytes = int64_t(kSourceStepBytes) + (int64_t(7) << 19);
// What of the window a file of file_size bytes takes.
inline int64_t FileWindow(uint64_t file_size) {
  return int64_t(std::min<uint64_t>(file_size, uint64_t(kFileWindowBytes)));
}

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

// A picture file opened, and its first bytes read (as much as a FileSource
// reads first), ahead of its decode: enough to judge from its header what
// the decode will cost. A FileSource made from it goes on from there, so
// that nothing is read twice. Opening fails as a FileSource's does.
class FileHead {
 public:
  explicit FileHead(const std::string& path);
  // The same, the bytes read into memory of the caller's, up to capacity of
  // them, which must outlive the head: fresh memory for every file costs a
  // page fault every 4 KB where a caller's block of large pages costs one
  // for many files.
  FileHead(const std::string& path, uint8_t* into, size_t capacity);
  ~FileHead();
  FileHead(FileHead&& other) noexcept;
  FileHead& operator=(FileHead&& other) noexcept;

  const std::string& Path() const { return path_; }
  // The bytes read, from the file's start.
  const uint8_t* Data() const { return data_; }
  size_t Ready() const { return ready_; }
  // The file's size when it was opened.
  uint64_t Size() const { return size_; }

 private:
  friend class FileSource;
  // Reads the file's first bytes into `into`.
  void Read(uint8_t* into, size_t capacity);

  std::string path_;
  int fd_ = -1;
  uint64_t size_ = 0;
  ByteBuffer bytes_;  // where the bytes are, unless the caller's memory
  const uint8_t* data_ = nullptr;
  size_t ready_ = 0;
  int read_error_ = 0;
};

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
  // The file that head opened, what it read already in place.
  explicit FileSource(FileHead&& head, ByteBuffer* reused = nullptr,
                      BlockStore& blocks = SystemBlocks());
  ~FileSource() override;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  size_t Copy(uint64_t offset, uint8_t* out, size_t n) override;
  void Drop(uint64_t before) override;
  // What was dropped is read again as it is asked for; the rest stays.
  void Restart() override;
  // Gives back the memory of everything read, which is read again as it is
  // asked for (a small file read into a reused buffer keeps it).
  void GiveBack();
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
  // Sets up the region for a file of size bytes open as fd, which it owns.
  void Start(int fd, uint64_t size, ByteBuffer* reused);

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
