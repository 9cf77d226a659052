/*
 * Keeps thumbnails in a list ordered by use, with a map from key to list node, so that a lookup
 * and a move to the front need no scan. Keep makes room from the back of the list and Find
 * refreshes what it returns. One mutex guards the list, the map and the byte count, which change
 * together.
 */
#include "thumbs/kept_pictures.h"

#include <chrono>
#include <functional>
#include <utility>

namespace pp {

namespace {

// What an entry costs beyond its pixels and palette: the thumbnail, the
// entry, its list and index nodes, the allocations' own headers.
constexpr size_t kEntryOverhead = sizeof(TThumbnail) + 160;

}  // namespace

size_t TKeptPictures::Hash::operator()(const Key& key) const {
  const FileStamp& s = key.stamp;
  size_t h = std::hash<double>()(key.scale);
  for (uint64_t v :
       {s.device, s.inode, uint64_t(s.size), uint64_t(s.modified_ns), uint64_t(s.changed_ns)})
    h = h * 0x9E3779B97F4A7C15ull + std::hash<uint64_t>()(v);
  return h;
}

TThumbnailRef TKeptPictures::Find(const Key& key) {
  std::lock_guard lock(mutex_);
  auto found = index_.find(key);
  if (found == index_.end()) return nullptr;
  // Splicing moves the node without copying it, so the iterator stored in the index stays valid.
  order_.splice(order_.begin(), order_, found->second);
  return found->second->thumbnail;
}

int64_t TKeptPictures::Now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void TKeptPictures::Keep(const Key& key, int64_t stamped_at, TThumbnailRef thumbnail) {
  // Stamped at 10 s with 2 s of settling, a file changed at 8 s is kept, one changed any later is
  // not.
  if (key.stamp.changed_ns > stamped_at - settled_ns_ || !thumbnail) return;
  const size_t bytes = thumbnail->Bytes() + kEntryOverhead;
  Entry entry{key, std::move(thumbnail), bytes};
  std::lock_guard lock(mutex_);
  // The old entry goes before the size test, so a replacement too large for the bound leaves
  // nothing under the key. Past that test the loop below must end: an empty list counts 0 bytes.
  if (auto found = index_.find(key); found != index_.end()) Drop(found->second);
  if (entry.bytes > bound_) return;
  while (bytes_ + entry.bytes > bound_) Drop(std::prev(order_.end()));
  bytes_ += entry.bytes;
  order_.push_front(std::move(entry));
  index_[key] = order_.begin();
}

void TKeptPictures::Drop(Order::iterator entry) {
  bytes_ -= entry->bytes;
  // The key is read from the list node, so the node is erased last.
  index_.erase(entry->key);
  order_.erase(entry);
}

size_t TKeptPictures::Bytes() const {
  std::lock_guard lock(mutex_);
  return bytes_;
}

size_t TKeptPictures::Count() const {
  std::lock_guard lock(mutex_);
  return order_.size();
}

}  // namespace pp
