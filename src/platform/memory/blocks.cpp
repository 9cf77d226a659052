/*
 * Hands out whole pages straight from the kernel with mmap. Lengths go through PageBytes on
 * mapping, resizing and unmapping alike, so a caller must pass back the size it asked for.
 */
#include "platform/memory/blocks.h"

#include <sys/mman.h>
#include <unistd.h>

namespace pp {

namespace {

constexpr size_t kLargePage = size_t(2) << 20;

size_t PageSize() {
  static const size_t page = size_t(sysconf(_SC_PAGESIZE));
  return page;
}

class FreshBlocks final : public BlockStore {
 public:
  void* Take(size_t bytes) override { return MapPages(bytes); }
  void Give(void* block, size_t bytes) override { UnmapPages(block, bytes); }
};

}  // namespace

BlockStore& SystemBlocks() {
  static FreshBlocks blocks;
  return blocks;
}

size_t PageBytes(size_t bytes) {
  const size_t page = PageSize();
  // With 4096-byte pages, 1 gives 4096 and 4097 gives 8192; 0 still gives a page, as mmap refuses
  // a zero length.
  return bytes == 0 ? page : (bytes + page - 1) / page * page;
}

void* MapPages(size_t bytes) {
  void* pages = mmap(nullptr, PageBytes(bytes), PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (pages == MAP_FAILED) return nullptr;
  // A block is written whole, row after row: large pages cost one fault
  // where small ones cost hundreds.
  if (bytes >= kLargePage) madvise(pages, PageBytes(bytes), MADV_HUGEPAGE);
  return pages;
}

void UnmapPages(void* pages, size_t bytes) {
  if (pages) munmap(pages, PageBytes(bytes));
}

void* ResizePages(void* pages, size_t bytes, size_t new_bytes) {
  const size_t from = PageBytes(bytes), to = PageBytes(new_bytes);
  if (from == to) return pages;
  // The pages may move, so after a success the old address must not be used.
  void* moved = mremap(pages, from, to, MREMAP_MAYMOVE);
  return moved == MAP_FAILED ? nullptr : moved;
}

}  // namespace pp
