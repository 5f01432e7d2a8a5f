// The meter hand-over: sets arrive whole and newest first, the writer neither allocates nor
// waits, and under two threads no set is ever seen torn (also run under ThreadSanitizer).
#include <atomic>
#include <cstdint>
#include <thread>

#include <gtest/gtest.h>

#include "framework/core/MeterHandover.h"
#include "framework/core/testing/AllocationCounter.h"

namespace {

// Every field follows from the sequence number, so a set mixed from two publications shows.
struct Readings {
  uint64_t sequence = 0;
  double level[24] = {};
  bool lamp[8] = {};
};

Readings Make(uint64_t sequence) {
  Readings r;
  r.sequence = sequence;
  for (int i = 0; i < 24; ++i) r.level[i] = double(sequence) * (i + 1);
  for (int i = 0; i < 8; ++i) r.lamp[i] = ((sequence >> i) & 1) != 0;
  return r;
}

bool Whole(const Readings& r) {
  const Readings expected = Make(r.sequence);
  for (int i = 0; i < 24; ++i)
    if (r.level[i] != expected.level[i]) return false;
  for (int i = 0; i < 8; ++i)
    if (r.lamp[i] != expected.lamp[i]) return false;
  return true;
}

TEST(MeterHandover, TheEditorGetsTheNewestSetOnceAndKeepsItUntilANewerOne) {
  MeterHandover<Readings> handover(Make(7));
  EXPECT_FALSE(handover.Fetch()) << "nothing published yet";
  EXPECT_EQ(handover.Current().sequence, 7u) << "the initial set";

  handover.Publish(Make(1));
  ASSERT_TRUE(handover.Fetch());
  EXPECT_EQ(handover.Current().sequence, 1u);
  EXPECT_TRUE(Whole(handover.Current()));
  EXPECT_FALSE(handover.Fetch()) << "a set is new once";
  EXPECT_EQ(handover.Current().sequence, 1u);

  // A reader that falls behind skips to the newest; none of the slots is stale after a lap.
  for (uint64_t s = 2; s <= 10; ++s) {
    handover.Publish(Make(s));
    if (s % 3 == 0) {
      ASSERT_TRUE(handover.Fetch());
      EXPECT_EQ(handover.Current().sequence, s);
    }
  }
  ASSERT_TRUE(handover.Fetch());
  EXPECT_EQ(handover.Current().sequence, 10u);
  EXPECT_FALSE(handover.Fetch());
}

TEST(MeterHandover, PublishingAndFetchingAllocateNothing) {
  MeterHandover<Readings> handover;
  const Readings sets[2] = {Make(1), Make(2)};
  const long before = AllocationCount();
  for (int i = 0; i < 1000; ++i) {
    handover.Publish(sets[i & 1]);
    if (i % 7 == 0) handover.Fetch();
  }
  EXPECT_EQ(AllocationCount(), before);
}

// An editor stopped in the middle of reading its set (a slow paint, a descheduled thread) holds
// its slot: the audio thread goes on publishing without waiting, and never writes into that slot.
TEST(MeterHandover, AReaderStoppedMidSetNeitherHoldsUpTheWriterNorSeesItsSetChange) {
  MeterHandover<Readings> handover;
  handover.Publish(Make(1));
  ASSERT_TRUE(handover.Fetch());
  const Readings& held = handover.Current();
  std::thread writer([&] {
    for (uint64_t s = 2; s <= 10000; ++s) handover.Publish(Make(s));
  });
  writer.join();  // returns although the reader never moved on
  EXPECT_EQ(held.sequence, 1u);
  EXPECT_TRUE(Whole(held));
  ASSERT_TRUE(handover.Fetch());
  EXPECT_EQ(handover.Current().sequence, 10000u);
  EXPECT_TRUE(Whole(handover.Current()));
}

// The audio thread publishes as fast as it can while the editor fetches as fast as it can: every
// set fetched is whole and newer than the one before, and the last one arrives.
TEST(MeterHandover, TwoThreadsNeverSeeATornOrOlderSet) {
  constexpr uint64_t kSets = 200000;
  MeterHandover<Readings> handover;
  std::atomic<bool> writerDone{false};
  std::thread writer([&] {
    for (uint64_t s = 1; s <= kSets; ++s) handover.Publish(Make(s));
    writerDone.store(true);
  });
  uint64_t last = 0, fetched = 0, torn = 0, backwards = 0;
  // Ends: once the writer is done, the next fetch (if any) brings the last set.
  for (bool done = false; !done;) {
    done = writerDone.load();
    if (!handover.Fetch()) continue;
    const Readings& r = handover.Current();
    ++fetched;
    if (!Whole(r)) ++torn;
    if (r.sequence <= last) ++backwards;
    last = r.sequence;
  }
  writer.join();
  EXPECT_EQ(torn, 0u);
  EXPECT_EQ(backwards, 0u);
  EXPECT_EQ(last, kSets);
  EXPECT_GT(fetched, 0u);
}

}  // namespace
