#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/codecs/picture_decoder.h"
#include "platform/memory/blocks.h"

namespace pp {

// The working memory that the decoding threads of one pass share: the
// buffers of all the files being decoded at once, and what reading each of
// them holds of the file, stay within twice the largest picture any of them
// has announced so far, plus a fixed slack. A file that needs more than that
// is decoded alone; one that fits waits until it fits beside the others.
//
// The gate is also where the decoders take their large buffers: a buffer
// given back is kept for the next file, so that the system need not find,
// zero and map fresh pages for every picture. Kept buffers count against
// the same bound as those in use and are given back first when a file needs
// room, and none larger than kMaxKeptBytes is kept at all, so a huge
// picture leaves nothing behind; a kept buffer taken for a smaller picture
// (at most half as small) gives back what that one does not need.
class MemoryGate final : public BlockStore {
 public:
  // What the buffers kept between files may hold at most.
  static constexpr size_t kMaxKeptBytes = size_t(128) << 20;

  explicit MemoryGate(int64_t slack) : slack_(slack) {}
  ~MemoryGate() override;
  MemoryGate(const MemoryGate&) = delete;
  MemoryGate& operator=(const MemoryGate&) = delete;

  // Holds need.working_bytes and need.file_bytes once they fit, and
  // announces need.picture_bytes; false when the gate was closed while
  // waiting, and then nothing is held. A file that holds `holding` already
  // (what reading its header took) has that counted in the new amount: it
  // is let go of first, and before waiting for room the file calls
  // `before_waiting` once to give back what it holds, so that no file holds
  // anything while it waits.
  bool Enter(const WorkingMemory& need, int64_t holding = 0,
             const std::function<void()>& before_waiting = {});
  // Lets go of bytes that Enter held.
  void Leave(int64_t bytes);
  // Wakes every waiting thread for good, as the pass ends.
  void Close();

  void* Take(size_t bytes) override;
  void Give(void* block, size_t bytes) override;
  // Bytes of the buffers kept for later files.
  int64_t KeptBytes();

 private:
  struct Block {
    void* pages;
    size_t bytes;
  };
  using Blocks = std::vector<Block>;

  int64_t Budget() const { return 2 * largest_picture_ + slack_; }
  // The kept block that Take(bytes) would choose, as an index; -1 for none.
  int Choose(size_t bytes) const;
  // Moves kept blocks, oldest first and never `spare`, to `dropped` until
  // at most `room` bytes are kept besides `spare`.
  void DropKept(int64_t room, int spare, Blocks& dropped);
  static void Unmap(const Blocks& blocks);

  int64_t slack_;
  std::mutex mutex_;
  std::condition_variable changed_;
  int64_t held_ = 0, largest_picture_ = 0;
  Blocks kept_;  // oldest first
  int64_t kept_bytes_ = 0;
  bool closed_ = false;
};

}  // namespace pp
