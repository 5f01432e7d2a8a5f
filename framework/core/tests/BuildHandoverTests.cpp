// The build hand-over: the newest request is built and taken up whole, outdated results never
// reach the owner, the owner's own build settles what is in flight, the owner's side neither
// allocates nor waits, and under two threads the owner ends on the last request (also run under
// ThreadSanitizer).
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/BuildHandover.h"
#include "framework/core/testing/AllocationCounter.h"

namespace {

struct Setting {
  int32_t value = 0;
};

// What a build makes: a heap object, as an engine is; its contents follow from the setting.
struct Engine {
  int32_t value = 0;
  std::vector<double> table;
};
using Built = std::unique_ptr<Engine>;
using Handover = BuildHandover<Setting, Built>;

bool Make(const Setting& setting, Built& built) {
  built = std::make_unique<Engine>();
  built->value = setting.value;
  built->table.assign(64, setting.value * 0.5);
  return true;
}

void Tidy(Built& built) { built.reset(); }

bool BuildOnce(Handover& handover) { return handover.Build(Make, Tidy); }

// The owner's take: the built engine runs, the one it replaces goes back to the builder.
struct Owner {
  Built running = std::make_unique<Engine>();
  bool Take(Handover& handover) {
    return handover.Take([this](Built& built) {
      running.swap(built);
      return true;
    });
  }
};

TEST(BuildHandover, TheNewestRequestIsBuiltTakenUpOnceAndWhatItReplacedIsFreedByTheBuilder) {
  Handover handover;
  Owner owner;
  EXPECT_FALSE(BuildOnce(handover)) << "nothing asked for";
  EXPECT_FALSE(owner.Take(handover));

  handover.Post({3});
  EXPECT_TRUE(handover.Pending());
  EXPECT_FALSE(owner.Take(handover)) << "not built yet: the block runs what it has";
  EXPECT_EQ(owner.running->value, 0);
  ASSERT_TRUE(BuildOnce(handover));
  EXPECT_TRUE(handover.Ready());
  EXPECT_FALSE(BuildOnce(handover)) << "built once";
  ASSERT_TRUE(owner.Take(handover));
  EXPECT_EQ(owner.running->value, 3);
  EXPECT_EQ(owner.running->table[63], 1.5);
  EXPECT_FALSE(handover.Pending());
  EXPECT_FALSE(owner.Take(handover)) << "taken once";
  // The engine replaced waits in the result until the builder's next turn frees it.
  EXPECT_FALSE(BuildOnce(handover));
  EXPECT_FALSE(handover.Ready());
}

TEST(BuildHandover, AResultALaterRequestOutdatedNeverReachesTheOwner) {
  Handover handover;
  Owner owner;
  handover.Post({1});
  ASSERT_TRUE(BuildOnce(handover));
  // Asked again before any block took the first result: the block drops it.
  handover.Post({2});
  EXPECT_FALSE(owner.Take(handover));
  EXPECT_EQ(owner.running->value, 0);
  ASSERT_TRUE(BuildOnce(handover));
  ASSERT_TRUE(owner.Take(handover));
  EXPECT_EQ(owner.running->value, 2);

  // Asked again while the result is ready, before any block: the builder takes it back.
  handover.Post({4});
  ASSERT_TRUE(BuildOnce(handover));
  handover.Post({5});
  ASSERT_TRUE(BuildOnce(handover));
  ASSERT_TRUE(owner.Take(handover));
  EXPECT_EQ(owner.running->value, 5);
  EXPECT_FALSE(handover.Pending());
}

TEST(BuildHandover, TheOwnersOwnBuildSettlesWhatIsInFlight) {
  Handover handover;
  Owner owner;
  handover.Post({6});
  ASSERT_TRUE(BuildOnce(handover));
  // A host call outside real time builds the newest request itself.
  ASSERT_EQ(handover.Newest().value, 6);
  Make(handover.Newest(), owner.running);
  handover.Settle();
  EXPECT_FALSE(handover.Pending());
  EXPECT_FALSE(owner.Take(handover)) << "the result in flight is dropped";
  EXPECT_EQ(owner.running->value, 6);
  handover.Post({7});
  handover.Settle();
  EXPECT_FALSE(BuildOnce(handover)) << "nothing is built for a request already in force";
}

TEST(BuildHandover, AResultTheOwnerRefusesIsBuiltAgain) {
  Handover handover;
  Owner owner;
  handover.Post({8});
  ASSERT_TRUE(BuildOnce(handover));
  EXPECT_FALSE(handover.Take([](Built&) { return false; }));
  EXPECT_TRUE(handover.Pending());
  ASSERT_TRUE(BuildOnce(handover));
  ASSERT_TRUE(owner.Take(handover));
  EXPECT_EQ(owner.running->value, 8);
}

TEST(BuildHandover, TheOwnersSideAllocatesNothing) {
  Handover handover;
  Owner owner;
  handover.Post({1});
  ASSERT_TRUE(BuildOnce(handover));
  const long before = ThreadAllocationCount();
  for (int i = 0; i < 1000; ++i) {
    handover.Post({i});
    owner.Take(handover);
    (void)handover.Pending();
  }
  EXPECT_EQ(ThreadAllocationCount(), before);
}

// A host call that must return with the newest request built, made while the background tick
// builds an older one: it waits for that build instead of returning at once, then builds the
// newest, which the owner takes up next.
TEST(BuildHandover, BuildingTheNewestWaitsForTheBuilderThatRunsAndThenBuildsIt) {
  Handover handover;
  Owner owner;
  handover.Post({1});
  std::atomic<bool> building{false}, release{false};
  std::thread tick([&] {
    handover.Build(
        [&](const Setting& setting, Built& built) {
          building = true;
          while (!release) std::this_thread::yield();
          return Make(setting, built);
        },
        Tidy);
  });
  while (!building) std::this_thread::yield();
  handover.Post({2});
  std::atomic<bool> called{false};
  std::thread call([&] {
    called = true;
    handover.BuildNewest(Make, Tidy);
  });
  while (!called) std::this_thread::yield();
  release = true;
  call.join();
  tick.join();
  ASSERT_TRUE(owner.Take(handover));
  EXPECT_EQ(owner.running->value, 2);
  EXPECT_FALSE(handover.Pending());
}

// An audio thread posts and takes up as fast as it can while a builder builds as fast as it can:
// every engine taken up is whole and no older than the one before, and once the posts end the
// last one runs.
TEST(BuildHandover, TwoThreadsEndOnTheLastRequest) {
  constexpr int32_t kRequests = 20000;
  Handover handover;
  std::atomic<bool> stop{false};
  std::thread builder([&] {
    while (!stop.load(std::memory_order_relaxed)) BuildOnce(handover);
  });
  Owner owner;
  int32_t last = 0, backwards = 0, torn = 0;
  auto check = [&] {
    const Engine& e = *owner.running;
    if (e.value < last) ++backwards;
    if (e.table.size() != 64 || e.table[0] != e.value * 0.5) ++torn;
    last = e.value;
  };
  for (int32_t r = 1; r <= kRequests; ++r) {
    handover.Post({r});
    if (owner.Take(handover)) check();
  }
  while (handover.Pending()) {
    if (owner.Take(handover)) check();
    std::this_thread::yield();
  }
  stop.store(true);
  builder.join();
  EXPECT_EQ(owner.running->value, kRequests);
  EXPECT_EQ(backwards, 0);
  EXPECT_EQ(torn, 0);
}

}  // namespace
