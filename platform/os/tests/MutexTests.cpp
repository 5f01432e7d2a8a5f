/*
 * Checks the recursive lock and the one-time initialiser with real threads. Each case joins its
 * threads before it reads the final result, so the outcome does not hang on timing.
 */
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "platform/os/Mutex.h"
#include "platform/os/Once.h"

namespace {

TEST(RecursiveMutex, OwnerMayEnterAgainAndOthersWaitForTheLastUnlock) {
  for (unsigned spin : {0u, 4000u}) {
    platform::RecursiveMutex mutex(spin);
    mutex.Lock();
    mutex.Lock();  // would deadlock if not re-entrant
    std::atomic<bool> otherGotIt{false};
    // The try has to come from another thread, since the owner would simply enter again.
    std::thread other([&] {
      otherGotIt = mutex.TryLock();
      if (otherGotIt) mutex.Unlock();
    });
    other.join();
    EXPECT_FALSE(otherGotIt) << "spin " << spin;
    // Two Locks need two Unlocks: this one takes the depth from 2 to 1, so the next thread must
    // still fail.
    mutex.Unlock();
    std::thread again([&] { otherGotIt = mutex.TryLock(); if (otherGotIt) mutex.Unlock(); });
    again.join();
    EXPECT_FALSE(otherGotIt) << "one Lock is still held";
    mutex.Unlock();
    std::thread last([&] { otherGotIt = mutex.TryLock(); if (otherGotIt) mutex.Unlock(); });
    last.join();
    EXPECT_TRUE(otherGotIt);
  }
}

TEST(RecursiveMutex, SerialisesIncrementsAcrossThreads) {
  platform::RecursiveMutex mutex(4000);
  // Deliberately not atomic: only the mutex keeps increments from being lost, and 4 threads times
  // 20000 must give exactly 80000.
  long counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        mutex.Lock();
        ++counter;
        mutex.Unlock();
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter, 80000);
}

std::atomic<int> gInitCalls{0};
void CountInit() {
  // The pause comes before the count, so a caller let through too early would still read 0.
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ++gInitCalls;
}

TEST(OnceInit, RunsOnceWhileManyThreadsStartTogether) {
  static platform::OnceInit once;
  std::vector<std::thread> threads;
  std::atomic<int> sawDoneEarly{0};
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      once.Run(CountInit);
      if (gInitCalls != 1) ++sawDoneEarly;  // every caller returns only after init has finished
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(gInitCalls, 1);
  EXPECT_EQ(sawDoneEarly, 0);
  EXPECT_TRUE(once.Done());
}

}  // namespace
