// The working memory the pass's threads share: a decode waits while its
// buffers would not fit beside the others', one alone always goes ahead,
// and closing the gate releases every waiting thread. The buffers decoders
// give back are kept for later files, within the same bound.
#include "thumbs/memory_gate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace pp {
namespace {

using namespace std::chrono_literals;

constexpr int64_t kMB = int64_t(1) << 20;

// Starts a thread that enters with need; entered turns true once it got in.
std::thread EnterLater(MemoryGate& gate, WorkingMemory need, std::atomic<int>& entered) {
  return std::thread([&gate, need, &entered] { entered = gate.Enter(need) ? 1 : -1; });
}

TEST(MemoryGate, WaitsUntilTheBuffersFitBesideTheOthers) {
  MemoryGate gate(10 * kMB);
  // Pictures of 100 MB allow 210 MB of buffers at once.
  ASSERT_TRUE(gate.Enter({100 * kMB, 150 * kMB}));
  std::atomic<int> entered{0};
  std::thread second = EnterLater(gate, {100 * kMB, 100 * kMB}, entered);
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(entered, 0);
  gate.Leave(150 * kMB);
  second.join();
  EXPECT_EQ(entered, 1);
  // Small buffers still fit beside.
  EXPECT_TRUE(gate.Enter({100 * kMB, 100 * kMB}));
  gate.Leave(100 * kMB);
  gate.Leave(100 * kMB);
}

TEST(MemoryGate, OneAloneAlwaysGoesAheadAndNothingWaitsForNothing) {
  MemoryGate gate(0);
  EXPECT_TRUE(gate.Enter({10, 1000}));  // more than any budget, but alone
  EXPECT_TRUE(gate.Enter({10, 0}));     // needs nothing: never waits
  gate.Leave(1000);
  EXPECT_TRUE(gate.Enter({0, 5}));
  gate.Leave(5);
}

TEST(MemoryGate, ClosingReleasesTheWaiting) {
  MemoryGate gate(0);
  ASSERT_TRUE(gate.Enter({10, 20}));
  std::atomic<int> entered{0};
  std::thread waiting = EnterLater(gate, {10, 20}, entered);
  std::this_thread::sleep_for(20ms);
  gate.Close();
  waiting.join();
  EXPECT_EQ(entered, -1);
}

// What reading a file holds counts beside the buffers. A file that read its
// header under the gate and must then wait for room for its buffers lets go
// of the header's bytes first, giving back what it read: a waiting file
// holds nothing, so two files that each hold a header and each need more
// than fits beside the other cannot wait for each other.
TEST(MemoryGate, AFileThatMustWaitLetsGoOfWhatItHolds) {
  MemoryGate gate(10 * kMB);
  ASSERT_TRUE(gate.Enter({0, 0, 4 * kMB}));
  ASSERT_TRUE(gate.Enter({0, 0, 4 * kMB}));
  // Pictures of 100 MB allow 210 MB: the first file's 154 MB fit at once.
  int first_gave_back = 0;
  ASSERT_TRUE(gate.Enter({100 * kMB, 150 * kMB, 4 * kMB}, 4 * kMB, [&] { ++first_gave_back; }));
  EXPECT_EQ(first_gave_back, 0);
  std::atomic<int> entered{0}, second_gave_back{0};
  std::thread second([&] {
    entered =
        gate.Enter({100 * kMB, 150 * kMB, 4 * kMB}, 4 * kMB, [&] { ++second_gave_back; }) ? 1 : -1;
  });
  while (second_gave_back == 0) std::this_thread::sleep_for(1ms);
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(entered, 0);
  EXPECT_EQ(second_gave_back, 1);
  // 154 + 56 MB fit only because the waiting file holds nothing.
  ASSERT_TRUE(gate.Enter({0, 56 * kMB}));
  gate.Leave(56 * kMB);
  gate.Leave(154 * kMB);
  second.join();
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(second_gave_back, 1);
  gate.Leave(154 * kMB);

  // Each of two files holding its header needs more than fits beside it.
  MemoryGate tight(8 * kMB);
  ASSERT_TRUE(tight.Enter({0, 0, 4 * kMB}));
  ASSERT_TRUE(tight.Enter({0, 0, 4 * kMB}));
  std::atomic<int> done{0};
  auto grow = [&] {
    if (tight.Enter({50 * kMB, 105 * kMB}, 4 * kMB, [] {})) {
      tight.Leave(105 * kMB);
      ++done;
    }
  };
  std::thread a(grow), b(grow);
  a.join();
  b.join();
  EXPECT_EQ(done, 2);
}

// Pages written before a block was given back are still there when it is
// taken again: no fresh pages, no zeroing. A block is taken for a request
// between half and twice its size, and resized to it.
TEST(MemoryGate, AGivenBackBlockIsTakenAgain) {
  MemoryGate gate(0);
  auto* a = static_cast<uint8_t*>(gate.Take(4 * kMB));
  std::memset(a, 7, 4 * kMB);
  gate.Give(a, 4 * kMB);
  EXPECT_EQ(gate.KeptBytes(), 4 * kMB);
  auto* b = static_cast<uint8_t*>(gate.Take(3 * kMB));
  EXPECT_EQ(b, a);
  EXPECT_EQ(b[3 * kMB - 1], 7);
  EXPECT_EQ(gate.KeptBytes(), 0);
  gate.Give(b, 3 * kMB);
  // Far smaller or far larger: fresh pages, the kept block stays.
  for (int64_t other : {kMB, 7 * kMB}) {
    void* c = gate.Take(size_t(other));
    EXPECT_NE(c, b);
    EXPECT_EQ(gate.KeptBytes(), 3 * kMB);
    UnmapPages(c, size_t(other));
  }
  // A kept block grows for a request up to twice its size.
  auto* d = static_cast<uint8_t*>(gate.Take(5 * kMB));
  EXPECT_EQ(d[0], 7);
  EXPECT_EQ(gate.KeptBytes(), 0);
  gate.Give(d, 5 * kMB);
}

// Kept blocks count against the bound like the buffers in use, and a file
// that needs room has them dropped instead of waiting for them.
TEST(MemoryGate, KeptBlocksCountAgainstTheBoundAndGoFirst) {
  MemoryGate gate(0);
  auto give_two = [&](int64_t bytes) {
    void* a = gate.Take(size_t(bytes));
    void* b = gate.Take(size_t(bytes));
    gate.Give(a, size_t(bytes));
    gate.Give(b, size_t(bytes));
  };
  // Pictures of 10 MB allow 20 MB of buffers, kept or in use.
  ASSERT_TRUE(gate.Enter({10 * kMB, 10 * kMB}));
  give_two(6 * kMB);
  gate.Leave(10 * kMB);
  EXPECT_EQ(gate.KeptBytes(), 12 * kMB);
  // One kept block is to grow into the 12 MB: the other fits beside.
  ASSERT_TRUE(gate.Enter({10 * kMB, 12 * kMB}));
  EXPECT_EQ(gate.KeptBytes(), 12 * kMB);
  // 4 MB more fit only if a kept block goes: it goes, nobody waits.
  ASSERT_TRUE(gate.Enter({10 * kMB, 4 * kMB}));
  EXPECT_EQ(gate.KeptBytes(), 6 * kMB);
  gate.Leave(12 * kMB);
  gate.Leave(4 * kMB);
  // Blocks given back while others are in use: leaving trims what is kept
  // to what the bound leaves beside those still in use.
  ASSERT_TRUE(gate.Enter({10 * kMB, 10 * kMB}));
  ASSERT_TRUE(gate.Enter({10 * kMB, 10 * kMB}));
  give_two(7 * kMB);
  gate.Leave(10 * kMB);
  EXPECT_LE(gate.KeptBytes(), 10 * kMB);
  EXPECT_GT(gate.KeptBytes(), 0);
  gate.Leave(10 * kMB);
}

// After a huge picture nothing of it stays: no block above the kept limit
// is kept, and the newest blocks are kept first.
TEST(MemoryGate, NoMoreThanTheKeptLimitIsKept) {
  MemoryGate gate(int64_t(1) << 40);
  const size_t limit = MemoryGate::kMaxKeptBytes;
  gate.Give(gate.Take(limit + 1), limit + 1);
  EXPECT_EQ(gate.KeptBytes(), 0);
  const size_t most = limit / 2 + 1;
  void* older = gate.Take(most);
  void* newer = gate.Take(most);
  gate.Give(older, most);
  gate.Give(newer, most);
  EXPECT_EQ(gate.KeptBytes(), int64_t(most));
  EXPECT_EQ(gate.Take(most), newer);
  UnmapPages(newer, most);
}

}  // namespace
}  // namespace pp
