// The preview's buffers from one picture to the next: what the last picture
// used is reused by the next, what it did not use goes back to the system.
#include "thumbs/last_picture_blocks.h"

#include <gtest/gtest.h>

#include <cstring>

#include "thumbs/memory_gate.h"

namespace pp {
namespace {

constexpr size_t kMB = size_t(1) << 20;

TEST(LastPictureBlocks, TheNextPictureTakesTheBlocksOfTheLastWithTheirContents) {
  LastPictureBlocks blocks;
  auto* region = static_cast<uint8_t*>(blocks.Take(3 * kMB));
  auto* coefficients = static_cast<uint8_t*>(blocks.Take(20 * kMB));
  ASSERT_TRUE(region && coefficients);
  std::memset(region, 7, 3 * kMB);
  std::memset(coefficients, 9, 20 * kMB);
  blocks.Give(region, 3 * kMB);
  blocks.Give(coefficients, 20 * kMB);
  blocks.EndPicture();
  EXPECT_EQ(blocks.KeptBytes(), 23 * kMB);
  // Each request takes the block closest to it, resized.
  auto* again = static_cast<uint8_t*>(blocks.Take(3 * kMB + 100));
  EXPECT_EQ(again[0], 7) << "the kept region, its contents still there";
  auto* bigger = static_cast<uint8_t*>(blocks.Take(22 * kMB));
  EXPECT_EQ(bigger[20 * kMB - 1], 9);
  bigger[22 * kMB - 1] = 1;  // the grown part is memory too
  blocks.Give(again, 3 * kMB + 100);
  blocks.Give(bigger, 22 * kMB);
  blocks.EndPicture();
  EXPECT_EQ(blocks.KeptBytes(), 25 * kMB + 100);
}

TEST(LastPictureBlocks, BlocksThePictureDidNotTakeGoBack) {
  LastPictureBlocks blocks;
  void* coefficients = blocks.Take(40 * kMB);
  void* region = blocks.Take(2 * kMB);
  blocks.Give(coefficients, 40 * kMB);
  blocks.Give(region, 2 * kMB);
  blocks.EndPicture();
  // A baseline photo next: its file region only.
  void* next = blocks.Take(2 * kMB);
  blocks.Give(next, 2 * kMB);
  blocks.EndPicture();
  EXPECT_EQ(blocks.KeptBytes(), 2 * kMB);
  blocks.EndPicture();  // a picture that took nothing, as one that failed to open
  EXPECT_EQ(blocks.KeptBytes(), 0u);
}

TEST(LastPictureBlocks, NoMoreIsKeptThanTheMemoryGateKeeps) {
  LastPictureBlocks blocks;
  const size_t huge = MemoryGate::kMaxKeptBytes + kMB, half = MemoryGate::kMaxKeptBytes / 2;
  void* a = blocks.Take(huge);
  blocks.Give(a, huge);
  EXPECT_EQ(blocks.KeptBytes(), 0u);
  void* b = blocks.Take(half);
  void* c = blocks.Take(half + kMB);
  blocks.Give(b, half);
  blocks.Give(c, half + kMB);
  EXPECT_EQ(blocks.KeptBytes(), half);
}

}  // namespace
}  // namespace pp
