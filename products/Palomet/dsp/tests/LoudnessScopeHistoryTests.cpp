#include <gtest/gtest.h>

#include "products/Palomet/dsp/LoudnessScopeHistory.h"

namespace {

constexpr int W = LoudnessScopeHistory::kCapacity;

// The history fills from the left; once full each point scrolls it one place, the newest at
// both last places; an emptied history fills from the left again.
TEST(LoudnessScopeHistory, FillsThenScrollsOnePointAPoint) {
  LoudnessScopeHistory h;
  for (int k = 0; k < 3; ++k) h.AddPoint(k, -k, 2 * k, k % 2);
  EXPECT_EQ(h.count, 3);
  EXPECT_EQ(h.writePosition, 3);
  EXPECT_EQ(h.main[0], 0);
  EXPECT_EQ(h.control[2], -2);
  EXPECT_EQ(h.gain[2], 4);
  EXPECT_EQ(h.ride[1], 1);
  for (int k = 3; k < W; ++k) h.AddPoint(k, 0, 0, 0);
  EXPECT_EQ(h.count, W);
  EXPECT_EQ(h.writePosition, W - 1);
  EXPECT_EQ(h.main[0], 1);  // point 0 already gone: the 706th filled the last place and scrolled
  EXPECT_EQ(h.main[W - 2], W - 1);
  EXPECT_EQ(h.main[W - 1], W - 1);
  h.AddPoint(1000, 0, 0, 0);  // the 707th
  EXPECT_EQ(h.main[0], 2);
  EXPECT_EQ(h.main[W - 3], W - 1);
  EXPECT_EQ(h.main[W - 2], 1000);
  EXPECT_EQ(h.main[W - 1], 1000);
  h.Clear();
  EXPECT_EQ(h.count, 0);
  h.AddPoint(7, 0, 0, 0);
  EXPECT_EQ(h.main[0], 7);
  EXPECT_EQ(h.count, 1);
}

TEST(LoudnessScopeWindow, WindowsFromScaleAndOffset) {
  struct Case {
    double xScale, xOffset, yScale, yOffset;
    double start, end, minimum, maximum;
  } cases[] = {
      {1, 0, 1, 0, 0, 70500, -90, 30},
      {1, 1, 1, 1, 0, 70500, -90, 30},
      {0, 1, 0, 1, 69500, 70500, 21, 30},
      {0, 0, 0, 0, 0, 1000, -90, -81},
      {0.5, 0.5, 0.5, 0.5, 17375, 53125, -62.25, 2.25},
  };
  for (const Case& c : cases) {
    LoudnessScopeWindow w(100);
    w.xScale = c.xScale;
    w.xOffset = c.xOffset;
    w.yScale = c.yScale;
    w.yOffset = c.yOffset;
    w.UpdateTime();
    w.UpdateLevel();
    EXPECT_DOUBLE_EQ(w.start, c.start);
    EXPECT_DOUBLE_EQ(w.end, c.end);
    EXPECT_DOUBLE_EQ(w.minimum, c.minimum);
    EXPECT_DOUBLE_EQ(w.maximum, c.maximum);
  }
}

}  // namespace
