/*
 * Admits files by a byte budget and recycles their buffers under one mutex. Enter adds a file's
 * need to the held total or waits on the condition variable, and Leave subtracts it and wakes the
 * waiters. Take and Give move blocks out of and into the kept list without touching the held
 * total. Pages are mapped, resized and unmapped outside the lock, so that slow system calls don't
 * stall other threads.
 */
#include "thumbs/memory_gate.h"

#include <algorithm>

namespace pp {

MemoryGate::~MemoryGate() { Unmap(kept_); }

bool MemoryGate::Enter(const WorkingMemory& need, int64_t holding,
                       const std::function<void()>& before_waiting) {
  const int64_t bytes = std::max<int64_t>(need.working_bytes, 0) + need.file_bytes;
  Blocks dropped;
  std::unique_lock lock(mutex_);
  largest_picture_ = std::max(largest_picture_, need.picture_bytes);
  held_ -= holding;
  const bool let_go = holding > 0;
  bool gave_back = !before_waiting;
  // A kept block this file can take is part of what it needs, not beside it.
  for (;;) {
    if (closed_ || bytes <= 0) break;
    const int spare = need.working_bytes > 0 ? Choose(size_t(need.working_bytes)) : -1;
    const int64_t reused = spare < 0 ? 0 : int64_t(kept_[size_t(spare)].bytes);
    const int64_t room = Budget() - held_ - bytes;
    // With a budget of 100 MB, 50 held and 30 needed, room is 20, so up to 20 MB of other kept
    // blocks may stay. With nothing held the file enters even if room is negative; DropKept then
    // treats it as 0.
    if (held_ == 0 || room >= kept_bytes_ - reused) {
      DropKept(room, spare, dropped);
      break;
    }
    // Kept blocks are given up before any wait. The loop then starts over, since dropping shifts
    // indices and the spare must be chosen again.
    if (kept_bytes_ > reused) {
      DropKept(room, spare, dropped);
      continue;
    }
    if (holding > 0) {
      holding = 0;  // what it let go of may let another file in
      changed_.notify_all();
    }
    if (!gave_back) {
      gave_back = true;
      // The callback runs unlocked because giving buffers back through Give locks this same mutex.
      // Others may have changed the totals meanwhile, so the test is repeated before waiting.
      lock.unlock();
      before_waiting();
      lock.lock();
      continue;
    }
    changed_.wait(lock);
  }
  // After a refusal the earlier holding is gone too, so the caller has nothing left to pass to
  // Leave.
  const bool entered = bytes <= 0 || !closed_;
  if (entered) held_ += std::max<int64_t>(bytes, 0);
  lock.unlock();
  if (let_go) changed_.notify_all();
  Unmap(dropped);
  return entered;
}

void MemoryGate::Leave(int64_t bytes) {
  if (bytes <= 0) return;
  Blocks dropped;
  {
    std::lock_guard lock(mutex_);
    held_ -= bytes;
    DropKept(Budget() - held_, -1, dropped);
  }
  changed_.notify_all();
  Unmap(dropped);
}

void MemoryGate::Close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  changed_.notify_all();
}

void* MemoryGate::Take(size_t bytes) {
  Block block{nullptr, 0};
  {
    std::lock_guard lock(mutex_);
    const int chosen = Choose(bytes);
    if (chosen >= 0) {
      block = kept_[size_t(chosen)];
      kept_.erase(kept_.begin() + chosen);
      kept_bytes_ -= int64_t(block.bytes);
    }
  }
  if (!block.pages) return MapPages(bytes);
  if (void* resized = ResizePages(block.pages, block.bytes, bytes)) return resized;
  UnmapPages(block.pages, block.bytes);
  return MapPages(bytes);
}

void MemoryGate::Give(void* block, size_t bytes) {
  Blocks dropped{{block, bytes}};
  if (bytes <= kMaxKeptBytes) {
    std::lock_guard lock(mutex_);
    kept_.push_back(dropped.back());
    kept_bytes_ += int64_t(bytes);
    dropped.clear();
    // The new block is spared and the older ones share the rest: giving back 48 MB leaves them 80
    // MB of the 128.
    DropKept(int64_t(kMaxKeptBytes - bytes), int(kept_.size()) - 1, dropped);
  }
  Unmap(dropped);
}

int64_t MemoryGate::KeptBytes() {
  std::lock_guard lock(mutex_);
  return kept_bytes_;
}

// The smallest block that holds `bytes` without being more than twice as
// large, else the largest that is at least half as large, which grows: the
// region a file is read into never takes the coefficients of a picture.
int MemoryGate::Choose(size_t bytes) const {
  // For 10 MB with blocks of 6, 14 and 25 MB, the 14 is chosen; without it the 6 grows, and the 25
  // is never used.
  int fits = -1, grows = -1;
  for (int i = 0; i < int(kept_.size()); ++i) {
    const size_t size = kept_[size_t(i)].bytes;
    if (size >= bytes && size / 2 <= bytes) {
      if (fits < 0 || size < kept_[size_t(fits)].bytes) fits = i;
    } else if (size < bytes && size >= bytes / 2) {
      if (grows < 0 || size > kept_[size_t(grows)].bytes) grows = i;
    }
  }
  return fits >= 0 ? fits : grows;
}

void MemoryGate::DropKept(int64_t room, int spare, Blocks& dropped) {
  const int64_t spared = spare < 0 ? 0 : int64_t(kept_[size_t(spare)].bytes);
  for (size_t i = 0; i < kept_.size() && kept_bytes_ - spared > std::max<int64_t>(room, 0);) {
    if (int(i) == spare) {
      ++i;
      continue;
    }
    dropped.push_back(kept_[i]);
    kept_bytes_ -= int64_t(kept_[i].bytes);
    kept_.erase(kept_.begin() + long(i));
    // Erasing an earlier block moves the spare one place down.
    if (spare > int(i)) --spare;
  }
}

void MemoryGate::Unmap(const Blocks& blocks) {
  for (const Block& b : blocks) UnmapPages(b.pages, b.bytes);
}

}  // namespace pp
