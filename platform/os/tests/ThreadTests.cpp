/*
 * Checks the event's signal and reset behaviour and one full life of a Thread, from Start to Join.
 */
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "platform/os/Clock.h"
#include "platform/os/Thread.h"

namespace {

TEST(AutoResetEvent, PollsWithoutBlockingAndResetsAfterOneWait) {
  platform::AutoResetEvent event;
  EXPECT_FALSE(event.Poll()) << "starts unsignalled";
  event.Set();
  event.Set();  // a second Set before the wait does not count twice
  EXPECT_TRUE(event.Poll());
  EXPECT_FALSE(event.Poll()) << "reset by the wait that saw it";
}

TEST(AutoResetEvent, WaitReturnsWhenAnotherThreadSets) {
  platform::AutoResetEvent event;
  std::thread setter([&] {
    platform::SleepMs(10);
    event.Set();
  });
  const uint64_t start = platform::MillisecondClock();
  EXPECT_TRUE(event.Wait(5000));
  // The setter signals after about 10 ms; staying under 4000 shows that the wait was woken and did
  // not run out its 5000.
  EXPECT_LT(platform::MillisecondClock() - start, 4000u);
  setter.join();
  EXPECT_FALSE(event.Wait(1)) << "times out when nothing sets it";
}

TEST(Thread, RunsEntryWithContextAndJoins) {
  std::atomic<int> value{0};
  platform::Thread thread;
  ASSERT_TRUE(thread.Start([](void* c) { static_cast<std::atomic<int>*>(c)->store(42); }, &value));
  // Refused even if the first entry has already returned, because only Join makes the object free
  // again.
  EXPECT_FALSE(thread.Start([](void*) {}, nullptr)) << "one thread per object";
  thread.RaisePriority();  // best effort for ordinary users
  thread.Join();
  EXPECT_FALSE(thread.Running());
  // Read after Join, which guarantees that the entry's store has happened.
  EXPECT_EQ(value, 42);
}

}  // namespace
