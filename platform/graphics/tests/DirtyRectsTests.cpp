// Repaint areas: kept apart, merged only where they overlap or nearly touch.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics/DirtyRects.h"

namespace {

using platform::DirtyRects;
using platform::Rect;

// A gap of kNearGap - 1 merges two areas and a gap of kNearGap keeps them apart. Nearness must
// hold on both axes: the diagonal pair is 2 apart across but 30 down, and stays two.
TEST(DirtyRects, MergeOnlyWhatOverlapsOrNearlyTouches) {
  constexpr int g = DirtyRects::kNearGap;
  const struct {
    const char* what;
    std::vector<Rect> added;
    std::vector<Rect> kept;
  } cases[] = {
      {"far apart", {{0, 0, 10, 10}, {500, 300, 520, 320}}, {{0, 0, 10, 10}, {500, 300, 520, 320}}},
      {"overlapping", {{0, 0, 30, 30}, {20, 20, 50, 50}}, {{0, 0, 50, 50}}},
      {"inside another", {{0, 0, 50, 50}, {10, 10, 20, 20}}, {{0, 0, 50, 50}}},
      {"sharing an edge", {{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 20, 10}}},
      {"just under the gap", {{0, 0, 10, 10}, {10 + g - 1, 0, 30, 10}}, {{0, 0, 30, 10}}},
      {"at the gap", {{0, 0, 10, 10}, {10 + g, 0, 30, 10}}, {{0, 0, 10, 10}, {10 + g, 0, 30, 10}}},
      {"below, at the gap", {{0, 0, 10, 10}, {0, 10 + g, 10, 30}}, {{0, 0, 10, 10}, {0, 10 + g, 10, 30}}},
      {"diagonal, near on one axis only", {{0, 0, 10, 10}, {12, 40, 20, 50}}, {{0, 0, 10, 10}, {12, 40, 20, 50}}},
      // The third joins the first two, and the grown area then reaches the fourth.
      {"bridged", {{0, 0, 10, 10}, {40, 0, 50, 10}, {5, 0, 45, 10}, {45, 12, 60, 20}}, {{0, 0, 60, 20}}},
      {"empty ones", {{5, 5, 5, 20}, {}, {0, 0, 10, 10}}, {{0, 0, 10, 10}}},
  };
  for (const auto& c : cases) {
    DirtyRects dirty;
    // The order matters for the bridged case, where the third area arrives after two separate ones
    // and must pull both together.
    for (const Rect& r : c.added) dirty.Add(r);
    const std::vector<Rect> kept(dirty.Rects().begin(), dirty.Rects().end());
    // Compared without regard to order, since merging may rearrange the list.
    EXPECT_THAT(kept, ::testing::UnorderedElementsAreArray(c.kept)) << c.what;
    Rect bounds;
    // The bounds span the space between areas too: the far apart pair gives 0, 0, 520, 320.
    for (const Rect& r : c.kept) bounds = bounds.Union(r);
    EXPECT_EQ(dirty.Bounds(), bounds) << c.what;
  }
  DirtyRects dirty;
  dirty.Add({0, 0, 10, 10});
  dirty.Clear();
  EXPECT_TRUE(dirty.Empty());
}

}  // namespace
