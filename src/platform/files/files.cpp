#include "platform/files/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/error.h"

namespace pp {
namespace {

[[noreturn]] void CannotOpen(const std::string& path, const char* reason) {
  throw Error("Cannot open file \"" + path + "\". " + reason);
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

}  // namespace

namespace {

// The names of a folder's entries that keep(folder's open descriptor,
// entry) accepts, "." and ".." left out, in `order`.
template <class Keep>
std::vector<std::string> ListEntries(const std::string& folder, const NameOrder& order, Keep keep) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.empty() ? "/" : folder.c_str());
  if (!dir) return names;
  while (dirent* e = readdir(dir)) {
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0 &&
        keep(dirfd(dir), *e))
      names.emplace_back(e->d_name);
  }
  closedir(dir);
  order.Sort(names);
  return names;
}

}  // namespace

std::vector<std::string> ListFolderEntries(const std::string& folder, const NameOrder& order) {
  return ListEntries(folder, order, [](int, const dirent&) { return true; });
}

std::vector<std::string> ListSubFolders(const std::string& folder, const NameOrder& order) {
  return ListEntries(folder, order, [](int dir, const dirent& e) {
    if (e.d_type == DT_DIR) return true;
    if (e.d_type != DT_LNK && e.d_type != DT_UNKNOWN) return false;
    struct stat st;
    return fstatat(dir, e.d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
  });
}

bool DirectoryExists(const std::string& path) {
  struct stat st;
  return !path.empty() && path[0] == '/' && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ReadFileStamp(const std::string& path, FileStamp& stamp) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return false;
  auto ns = [](const timespec& t) { return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; };
  stamp = {uint64_t(st.st_dev), uint64_t(st.st_ino), int64_t(st.st_size), ns(st.st_mtim),
           ns(st.st_ctim)};
  return true;
}

namespace {

// Opens path for reading, refusing what is not a regular file without ever
// blocking; returns the descriptor and the file's size.
Fd OpenPictureFile(const std::string& path, size_t& size) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer.
  Fd fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) CannotOpen(path, std::strerror(errno));
  struct stat st;
  if (fstat(fd.get(), &st) != 0) CannotOpen(path, std::strerror(errno));
  if (S_ISDIR(st.st_mode)) CannotOpen(path, std::strerror(EISDIR));
  if (!S_ISREG(st.st_mode)) CannotOpen(path, "Not a regular file");
  if (st.st_size > kMaxFileBytes) CannotOpen(path, std::strerror(EFBIG));
  size = size_t(st.st_size);
  return fd;
}

// Reads up to size bytes at offset; fewer when the file shrank while we read
// it. Returns -1 with errno set when reading fails.
ssize_t TryReadUpTo(int fd, uint8_t* data, size_t size, uint64_t offset) {
  size_t got = 0;
  while (got < size) {
    ssize_t n = pread(fd, data + got, size - got, off_t(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += size_t(n);
  }
  return ssize_t(got);
}

// Reads are made at least this large, so that a decoder asking for a few
// bytes at a time costs few calls; the end of a picture is read past by at
// most this much.
constexpr size_t kReadAhead = size_t(256) << 10;
// Memory of bytes already decoded is given back in pieces of this size.
constexpr uint64_t kDropStep = kSourceStepBytes;
// Files up to this size may go into a buffer reused from file to file.
constexpr size_t kReusedFileBytes = size_t(1) << 20;

}  // namespace

FileHead::FileHead(const std::string& path) : path_(path) {
  bytes_.resize(kReadAhead);
  Read(bytes_.data(), bytes_.size());
}

FileHead::FileHead(const std::string& path, uint8_t* into, size_t capacity) : path_(path) {
  Read(into, capacity);
}

void FileHead::Read(uint8_t* into, size_t capacity) {
  size_t size = 0;
  Fd fd = OpenPictureFile(path_, size);
  const size_t asked = std::min(size, capacity);
  const ssize_t got = TryReadUpTo(fd.get(), into, asked, 0);
  if (got < 0) read_error_ = errno;
  data_ = into;
  ready_ = got < 0 ? 0 : size_t(got);
  // A file that ended early ends there, as for a source.
  size_ = ready_ < asked ? ready_ : size;
  fd_ = fd.release();
}

FileHead::~FileHead() {
  if (fd_ >= 0) close(fd_);
}

FileHead::FileHead(FileHead&& other) noexcept { *this = std::move(other); }

FileHead& FileHead::operator=(FileHead&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    path_ = std::move(other.path_);
    fd_ = std::exchange(other.fd_, -1);
    size_ = other.size_;
    // A vector's storage moves with it, so the bytes stay where they are.
    bytes_ = std::move(other.bytes_);
    data_ = other.data_;
    ready_ = other.ready_;
    read_error_ = other.read_error_;
  }
  return *this;
}

FileSource::FileSource(const std::string& path, ByteBuffer* reused, BlockStore& blocks)
    : path_(path), blocks_(blocks) {
  size_t size = 0;
  Fd fd = OpenPictureFile(path, size);
  Start(fd.get(), size, reused);
  fd.release();
}

FileSource::FileSource(FileHead&& head, ByteBuffer* reused, BlockStore& blocks)
    : path_(std::move(head.path_)), blocks_(blocks) {
  Fd fd(std::exchange(head.fd_, -1));
  Start(fd.get(), head.size_, reused);
  fd.release();
  if (head.ready_ > 0) std::memcpy(region_, head.data_, head.ready_);
  ready_ = bytes_read_ = head.ready_;
  read_error_ = head.read_error_;
}

void FileSource::Start(int fd, uint64_t size, ByteBuffer* reused) {
  if (reused && size > 0 && size <= kReusedFileBytes) {
    if (size > reused->capacity()) ByteBuffer().swap(*reused);
    reused->resize(size);
    region_ = reused->data();
  } else if (size > 0) {
    // Fresh pages take memory only once a read fills them.
    region_ = static_cast<uint8_t*>(blocks_.Take(size));
    if (!region_) CannotOpen(path_, std::strerror(ENOMEM));
    region_size_ = size;
  }
  static const uint8_t kNothing = 0;
  data_ = region_ ? region_ : &kNothing;
  size_ = size;
  fd_ = fd;
}

FileSource::~FileSource() {
  if (region_size_) blocks_.Give(region_, region_size_);
  close(fd_);
}

bool FileSource::Stopped() {
  if (stop_ && !stopped_ && stop_->Raised()) {
    stopped_ = true;
    size_ = ready_;
  }
  return stopped_;
}

bool FileSource::Fill(uint64_t end) {
  if (end > size_ || Stopped()) return false;
  const uint64_t until = std::min<uint64_t>(size_, std::max<uint64_t>(end, ready_ + kReadAhead));
  ssize_t got = TryReadUpTo(fd_, region_ + ready_, size_t(until - ready_), ready_);
  if (got < 0) {
    read_error_ = errno;
    got = 0;
  }
  ready_ += uint64_t(got);
  bytes_read_ += uint64_t(got);
  if (ready_ < until) size_ = ready_;  // the file ended early or could not be read on
  return end <= ready_;
}

size_t FileSource::Copy(uint64_t offset, uint8_t* out, size_t n) {
  if (offset >= size_) return 0;
  n = size_t(std::min<uint64_t>(n, size_ - offset));
  if (offset + n <= ready_ && offset >= dropped_) {
    std::memcpy(out, region_ + offset, n);
    return n;
  }
  if (Stopped()) return 0;
  ssize_t got = TryReadUpTo(fd_, out, n, offset);
  if (got < 0) {
    read_error_ = errno;
    got = 0;
  }
  bytes_read_ += uint64_t(got);
  // What was read already stays; the file ends no sooner than that.
  if (size_t(got) < n) size_ = std::max(ready_, offset + uint64_t(got));
  return size_t(got);
}

void FileSource::Drop(uint64_t before) {
  if (!region_size_) return;
  static const uint64_t page = uint64_t(sysconf(_SC_PAGESIZE));
  before = std::min(before, ready_) / page * page;
  if (before < dropped_ + kDropStep) return;
  madvise(region_ + dropped_, size_t(before - dropped_), MADV_DONTNEED);
  dropped_ = before;
}

void FileSource::Restart() {
  if (dropped_ > 0) GiveBack();
}

void FileSource::GiveBack() {
  if (!region_size_ || ready_ == 0) return;
  madvise(region_, PageBytes(size_t(ready_)), MADV_DONTNEED);
  ready_ = dropped_ = 0;
}

void FileSource::ThrowIfReadFailed() const {
  if (stopped_) throw Abandoned();
  if (read_error_) CannotOpen(path_, std::strerror(read_error_));
}

}  // namespace pp
