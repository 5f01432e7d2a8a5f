// The glide against its rule: the distance left falls tenfold per time constant, the value lands
// exactly on its target, and the steps report a change while it moves, once as it lands, and
// not again until the target moves past the threshold.
#include <gtest/gtest.h>

#include <cmath>

#include "products/Nyssar/dsp/CGlideValue.h"

namespace {

TEST(GlideValue, TheDistanceFallsTenfoldPerTimeConstant) {
  const double rate = 48000;
  for (double seconds : {0.1, 0.3}) {
    CGlideValue glide;
    glide.Setup(0.0, 1e-9, CGlideValue::Coefficient(seconds, rate));
    const int steps = int(std::lround(seconds * rate));
    for (int i = 0; i < steps; ++i) glide.Step(1.0);
    EXPECT_NEAR(1.0 - glide.current, 0.1, 1e-9) << seconds;
    for (int i = 0; i < steps; ++i) glide.Step(1.0);
    EXPECT_NEAR(1.0 - glide.current, 0.01, 1e-10) << seconds;
  }
  EXPECT_EQ(CGlideValue::Coefficient(0.0, rate), 0.0);
}

TEST(GlideValue, ReportsEveryMoveTheLandingAndThenNothingUntilTheTargetMovesAway) {
  CGlideValue glide;
  glide.Setup(10.0, 0.5, 0.5);
  // The first step reports the value it starts at, even on its target.
  EXPECT_TRUE(glide.Step(10.0));
  EXPECT_FALSE(glide.Step(10.0));
  // Within the threshold: no change, and the value is the target.
  EXPECT_FALSE(glide.Step(10.4));
  EXPECT_EQ(glide.current, 10.4);
  // Away by 8: halved each step (14.4, 16.4, 17.4, 17.9); 0.5 left is not more than the
  // threshold, so the next step lands.
  EXPECT_TRUE(glide.Step(18.4));
  EXPECT_DOUBLE_EQ(glide.current, 14.4);
  EXPECT_TRUE(glide.Step(18.4));
  EXPECT_TRUE(glide.Step(18.4));
  EXPECT_TRUE(glide.Step(18.4));
  EXPECT_DOUBLE_EQ(glide.current, 17.9);
  EXPECT_TRUE(glide.Step(18.4));
  EXPECT_EQ(glide.current, 18.4);
  EXPECT_FALSE(glide.Step(18.4));
}

TEST(GlideValue, ACoefficientOfZeroJumpsInOneStep) {
  CGlideValue glide;
  glide.Setup(-100.0, 0.001, 0.0);
  glide.Step(-100.0);
  EXPECT_TRUE(glide.Step(25.0));
  EXPECT_EQ(glide.current, 25.0);
  EXPECT_TRUE(glide.Step(25.0));  // the landing
  EXPECT_FALSE(glide.Step(25.0));
}

}  // namespace
