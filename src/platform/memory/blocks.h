#pragma once

#include <cstddef>

namespace pp {

// Where a decoder takes the large buffers that one file needs (the
// coefficients of a multi-scan JPEG picture) and gives them back after the
// file. A block is whole pages of memory outside the allocator's heaps; its
// contents are unspecified.
class BlockStore {
 public:
  virtual ~BlockStore() = default;
  // A block of at least `bytes`, or nullptr when there is no memory for it.
  virtual void* Take(size_t bytes) = 0;
  // Gives back a block that Take returned for `bytes`.
  virtual void Give(void* block, size_t bytes) = 0;
};

// Fresh pages for every block, handed back to the system as soon as they are
// given back: a heap would keep a large picture's buffers after it, one heap
// per thread that decoded one.
BlockStore& SystemBlocks();

// Bytes rounded up to whole pages, at least one.
size_t PageBytes(size_t bytes);
// Fresh, zeroed pages that take memory only once written; nullptr when the
// system has none.
void* MapPages(size_t bytes);
void UnmapPages(void* pages, size_t bytes);
// The same pages resized, those it keeps with their memory and contents;
// nullptr when they cannot grow (they are then as they were).
void* ResizePages(void* pages, size_t bytes, size_t new_bytes);

}  // namespace pp
