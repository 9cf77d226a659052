/*
 * Holds decodes back while the working memory already let in leaves too little room.
 */
#include "catalogue/memory_gate.h"

#include <algorithm>

namespace pp {

bool MemoryGate::Enter(const WorkingMemory& need) {
  if (need.working_bytes <= 0) return true;
  std::unique_lock lock(mutex_);
  largest_picture_ = std::max(largest_picture_, need.picture_bytes);
  // With nothing held, any size enters. With a largest picture of 100, slack 10 and 150 held, 60
  // more enters (210) but 61 waits.
  changed_.wait(lock, [&] {
    return closed_ || held_ == 0 || held_ + need.working_bytes <= 2 * largest_picture_ + slack_;
  });
  if (closed_) return false;
  held_ += need.working_bytes;
  return true;
}

void MemoryGate::Leave(int64_t working_bytes) {
  if (working_bytes <= 0) return;
  {
    std::lock_guard lock(mutex_);
    held_ -= working_bytes;
  }
  changed_.notify_all();
}

void MemoryGate::Close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  changed_.notify_all();
}

}  // namespace pp
