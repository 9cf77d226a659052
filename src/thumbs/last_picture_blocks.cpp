/*
 * Hands a decoder the kept block nearest in size and takes it back afterwards. Each block given
 * back is marked for the current picture, and EndPicture unmaps those without the mark. There is
 * no lock here, so calls must not overlap.
 */
#include "thumbs/last_picture_blocks.h"

#include "thumbs/memory_gate.h"

namespace pp {

LastPictureBlocks::~LastPictureBlocks() {
  for (const Block& b : kept_) UnmapPages(b.pages, b.bytes);
}

void* LastPictureBlocks::Take(size_t bytes) {
  int best = -1;
  auto distance = [bytes](size_t size) { return size > bytes ? size - bytes : bytes - size; };
  for (int i = 0; i < int(kept_.size()); ++i)
    if (best < 0 || distance(kept_[size_t(i)].bytes) < distance(kept_[size_t(best)].bytes))
      best = i;
  if (best < 0) return MapPages(bytes);
  const Block block = kept_[size_t(best)];
  kept_.erase(kept_.begin() + best);
  // When resizing fails the old block is still mapped, so it is released before fresh pages are
  // asked for.
  if (void* resized = ResizePages(block.pages, block.bytes, bytes)) return resized;
  UnmapPages(block.pages, block.bytes);
  return MapPages(bytes);
}

void LastPictureBlocks::Give(void* block, size_t bytes) {
  if (!block) return;
  if (KeptBytes() + bytes > MemoryGate::kMaxKeptBytes) return UnmapPages(block, bytes);
  kept_.push_back({block, bytes, true});
}

void LastPictureBlocks::EndPicture() {
  std::vector<Block> still;
  for (Block& b : kept_) {
    if (!b.this_picture) {
      UnmapPages(b.pages, b.bytes);
      continue;
    }
    // A block given back during picture 1 survives that picture's end unmarked; if picture 2
    // leaves it untaken, the next EndPicture unmaps it.
    b.this_picture = false;
    still.push_back(b);
  }
  kept_.swap(still);
}

size_t LastPictureBlocks::KeptBytes() const {
  size_t bytes = 0;
  for (const Block& b : kept_) bytes += b.bytes;
  return bytes;
}

}  // namespace pp
