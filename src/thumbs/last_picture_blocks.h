#pragma once

#include <cstddef>
#include <vector>

#include "platform/memory/blocks.h"

namespace pp {

// The large buffers of one decoder set that decodes a picture at a time (the
// preview's), kept from one picture to the next: the file region and the
// coefficients of a photo are then read and written into memory already in
// place, as the thumbnail pass's workers reuse theirs. Only what the last
// picture took is kept, at most MemoryGate's bound, so that a large picture
// seen once is not held for good after smaller ones.
class LastPictureBlocks final : public BlockStore {
 public:
  LastPictureBlocks() = default;
  ~LastPictureBlocks() override;
  LastPictureBlocks(const LastPictureBlocks&) = delete;
  LastPictureBlocks& operator=(const LastPictureBlocks&) = delete;

  // A kept block of about the size (the closest, resized to it), or fresh
  // pages; nullptr when there is no memory.
  void* Take(size_t bytes) override;
  void Give(void* block, size_t bytes) override;
  // After each picture: the kept blocks that it did not take go back to the
  // system.
  void EndPicture();
  size_t KeptBytes() const;

 private:
  struct Block {
    void* pages;
    size_t bytes;
    bool this_picture;  // given back during the picture at hand
  };
  std::vector<Block> kept_;
};

}  // namespace pp
