#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "framework/dsp/CPeakHoldDetector.h"

namespace {

TEST(CPeakHoldDetector, CoefficientsAndHoldLengthFollowTheTimes) {
  CPeakHoldDetector d{};
  d.Setup(0, 3, 0.1, 48000, 10);
  EXPECT_EQ(d.attack, 0.0);
  EXPECT_DOUBLE_EQ(d.release, std::pow(10.0, -1.0 / 4800));
  EXPECT_EQ(d.holdLength, 144000);
  // After `release` seconds of release the distance to the input has fallen by the base.
  d.Setup(0.01, 0.002, 0.1, 44100, 10);
  EXPECT_NEAR(std::pow(d.release, 0.1 * 44100), 0.1, 1e-12);
  EXPECT_NEAR(std::pow(d.attack, 0.01 * 44100), 0.1, 1e-12);
  EXPECT_EQ(d.holdLength, 88);
}

TEST(CPeakHoldDetector, JumpsToPeaksHoldsThenReleases) {
  for (int hold : {0, 1, 25}) {
    SCOPED_TRACE(hold);
    CPeakHoldDetector d{};
    d.Setup(0, hold / 1000.0, 0.01, 1000, 10);
    EXPECT_EQ(d.Process(-0.8), 0.8);  // magnitude, at once
    for (int n = 0; n < hold; ++n) ASSERT_EQ(d.Process(0.1), 0.8) << n;
    const double released = d.Process(0.1);
    EXPECT_NEAR(released, 0.1 + 0.7 * d.release, 1e-15);
    EXPECT_EQ(d.state, CPeakHoldDetector::kReleasing);
    // It keeps releasing on later input below the envelope, and the maximum stays.
    EXPECT_LT(d.Process(0.2), released);
    EXPECT_EQ(d.maximum, 0.8);
  }
}

TEST(CPeakHoldDetector, InvertedModeHoldsTheDeepestGainReduction) {
  CPeakHoldDetector d{};
  d.inverted = 1;
  d.Setup(0, 0.005, 0.01, 1000, 10);  // hold 5 samples
  EXPECT_DOUBLE_EQ(d.Process(0.5), 0.5);
  for (int n = 0; n < 5; ++n) ASSERT_DOUBLE_EQ(d.Process(0.8), 0.5) << n;
  const double out = d.Process(0.8);
  EXPECT_GT(out, 0.5);
  EXPECT_LT(out, 0.8);
  EXPECT_DOUBLE_EQ(d.Process(0.0), 0.0);  // a gain of 0 is the deepest reduction
  EXPECT_DOUBLE_EQ(d.maximum, 1.0);
  for (int n = 0; n < 5; ++n) d.Process(1.7);  // gains above 1 count as no reduction
  EXPECT_GT(d.Process(1.7), 0.0);
}

// Without hold the branch-free step follows noise, gains and silence as Process does, bit for bit.
TEST(CPeakHoldDetector, WithoutHoldTheBranchFreeStepIsProcess) {
  for (int inverted : {0, 1}) {
    CPeakHoldDetector a{};
    a.inverted = inverted;
    a.Setup(0.0005, 0, 0.02, 48000, 10);
    CPeakHoldDetector b = a;
    uint32_t seed = 3;
    for (int n = 0; n < 20000; ++n) {
      seed = seed * 1664525u + 1013904223u;
      const double x = n % 5000 < 1000 ? 0.0 : (double(seed >> 8) / double(1 << 24) - 0.5) * 2.5;
      ASSERT_EQ(b.ProcessWithoutHold(x), a.Process(x)) << inverted << " " << n;
      ASSERT_EQ(b.maximum, a.maximum);
    }
  }
}

}  // namespace
