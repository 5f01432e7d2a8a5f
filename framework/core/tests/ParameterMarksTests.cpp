// Parameter marks: each marked parameter is taken once, in index order, across word edges;
// marks from another thread while the taker runs are never lost (also under ThreadSanitizer).
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/ParameterMarks.h"

namespace {

TEST(ParameterMarks, EachMarkIsTakenOnceInIndexOrder) {
  ParameterMarks<129> marks;
  EXPECT_TRUE(marks.Empty());
  for (int index : {128, 0, 63, 64, 63, -1, 129, 5}) marks.Mark(index);
  EXPECT_FALSE(marks.Empty());
  std::vector<int> taken;
  marks.TakeEach([&](int index) { taken.push_back(index); });
  EXPECT_EQ(taken, (std::vector<int>{0, 5, 63, 64, 128}));
  EXPECT_TRUE(marks.Empty());
  taken.clear();
  marks.TakeEach([&](int index) { taken.push_back(index); });
  EXPECT_TRUE(taken.empty());
}

TEST(ParameterMarks, MarksFromAnotherThreadAreAllTaken) {
  constexpr int kCount = 200, kRounds = 2000;
  ParameterMarks<kCount> marks;
  std::atomic<bool> done{false};
  std::vector<int> seen(kCount, 0);
  std::thread marker([&] {
    for (int round = 0; round < kRounds; ++round) marks.Mark(round % kCount);
    done = true;
  });
  while (!done) marks.TakeEach([&](int index) { ++seen[static_cast<size_t>(index)]; });
  marker.join();
  marks.TakeEach([&](int index) { ++seen[static_cast<size_t>(index)]; });
  // Every parameter was marked kRounds / kCount times: taken at least once, at most as often.
  for (int index = 0; index < kCount; ++index) {
    EXPECT_GE(seen[static_cast<size_t>(index)], 1) << index;
    EXPECT_LE(seen[static_cast<size_t>(index)], kRounds / kCount) << index;
  }
}

}  // namespace
