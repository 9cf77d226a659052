// The working memory the pass's threads share: a decode waits while its
// buffers would not fit beside the others', one alone always goes ahead,
// and closing the gate releases every waiting thread.
#include "catalogue/memory_gate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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

}  // namespace
}  // namespace pp
