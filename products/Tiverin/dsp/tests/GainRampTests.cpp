// The ramp as a dim uses it: a straight line from where the gain is to the target over the set
// time at each rate, turned back from the middle, and a new rate in the middle of a move.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "products/Tiverin/dsp/GainRamp.h"

namespace {

std::vector<double> Gains(GainRamp& ramp, int n) {
  std::vector<double> gains(static_cast<size_t>(n));
  for (double& g : gains) g = ramp.Next();
  return gains;
}

// -18 dB is 0.125893; a second at each rate, reached on the last sample of it and held.
TEST(GainRamp, FallsInAStraightLineOverItsTimeAtEveryRate) {
  const double target = std::pow(10.0, -18.0 / 20);
  for (double rate : {44100.0, 48000.0, 96000.0}) {
    SCOPED_TRACE(rate);
    GainRamp ramp;
    ramp.Setup(1000, rate);
    EXPECT_EQ(ramp.length, int(rate));
    EXPECT_EQ(Gains(ramp, 100), std::vector<double>(100, 1.0));  // at rest
    ramp.SetTarget(target);
    const std::vector<double> g = Gains(ramp, int(rate) + 100);
    const double slope = (target - 1) / rate;
    for (int n : {0, 1, int(rate) / 3, int(rate) / 2, int(rate) - 2})
      EXPECT_NEAR(g[size_t(n)], 1 + slope * (n + 1), 1e-9) << n;
    EXPECT_NEAR(g[size_t(rate) - 1], target, 1e-9);
    EXPECT_GT(g[size_t(rate) - 2], target + 1e-7);  // not there before the last sample
    for (size_t n = size_t(rate); n < g.size(); ++n) ASSERT_EQ(g[n], target) << n;
  }
}

TEST(GainRamp, TurnsBackFromWhereverItIs) {
  GainRamp ramp;
  ramp.Setup(1000, 48000);
  ramp.SetTarget(0.1);
  const double halfway = Gains(ramp, 24000).back();
  EXPECT_NEAR(halfway, 0.55, 1e-9);
  ramp.SetTarget(1);
  const std::vector<double> g = Gains(ramp, 48001);
  EXPECT_NEAR(g[0], halfway + 0.45 / 48000, 1e-12);  // no jump, the new way at once
  EXPECT_NEAR(g[23999], 0.775, 1e-9);                // a whole move's time for what is left
  EXPECT_NEAR(g[47999], 1, 1e-9);
  EXPECT_EQ(g[48000], 1.0);
  // The same target again starts nothing.
  ramp.SetTarget(0.1);
  Gains(ramp, 100);
  ramp.SetTarget(0.1);
  EXPECT_NEAR(Gains(ramp, 1)[0], 1 - 101 * 0.9 / 48000, 1e-12);
}

TEST(GainRamp, ANewRateKeepsTheShareDoneAndTakesTheRestAtItsOwnPace) {
  GainRamp ramp;
  ramp.Setup(1000, 48000);
  ramp.SetTarget(0);
  const double quarter = Gains(ramp, 12000).back();
  EXPECT_NEAR(quarter, 0.75, 1e-9);
  ramp.Setup(1000, 96000);  // three quarters of a second still to go, now of 96000 samples each
  const std::vector<double> g = Gains(ramp, 72001);
  EXPECT_NEAR(g[35999], 0.375, 1e-9);
  EXPECT_NEAR(g[71999], 0, 1e-9);
  EXPECT_EQ(g[72000], 0.0);
  // At rest, a new rate only sets the time.
  ramp.Setup(1000, 22050);
  EXPECT_EQ(Gains(ramp, 3), std::vector<double>(3, 0.0));
  ramp.SetTarget(1);
  EXPECT_NEAR(Gains(ramp, 22050).back(), 1, 1e-9);
}

TEST(GainRamp, FinishPutsTheGainAtItsTarget) {
  GainRamp ramp;
  ramp.Setup(1000, 48000);
  ramp.SetTarget(0.25);
  EXPECT_GT(Gains(ramp, 10).back(), 0.99);
  ramp.Finish();
  EXPECT_EQ(Gains(ramp, 2), std::vector<double>(2, 0.25));
  ramp.SetTarget(1);  // and a new move starts from there
  EXPECT_NEAR(Gains(ramp, 1)[0], 0.25 + 0.75 / 48000, 1e-15);
}

}  // namespace
