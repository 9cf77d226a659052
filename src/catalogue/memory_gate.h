#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "platform/codecs/picture_decoder.h"

namespace pp {

// The working memory that the decoding threads of one pass share: the
// buffers of all the files being decoded at once stay within twice the
// largest picture any of them has announced so far, plus a fixed slack. A
// file that needs more than that is decoded alone; one that fits waits
// until it fits beside the others.
class MemoryGate {
 public:
  explicit MemoryGate(int64_t slack) : slack_(slack) {}

  // Holds need.working_bytes once they fit; false when the gate was closed
  // while waiting.
  bool Enter(const WorkingMemory& need);
  void Leave(int64_t working_bytes);
  // Wakes every waiting thread for good, as the pass ends.
  void Close();

 private:
  int64_t slack_;
  std::mutex mutex_;
  std::condition_variable changed_;
  int64_t held_ = 0, largest_picture_ = 0;
  bool closed_ = false;
};

}  // namespace pp
