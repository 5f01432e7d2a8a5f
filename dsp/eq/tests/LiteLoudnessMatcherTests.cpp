// The lite loudness match against steady and delayed signals: where its gain settles, its
// limits, silence, the latency alignment and a non-finite input.
#include <cmath>
#include <limits>
#include <numbers>

#include <gtest/gtest.h>

#include "dsp/eq/LiteLoudnessMatcher.h"

namespace {

constexpr double kFs = 48000.0;
constexpr double kPi = std::numbers::pi;

double Db(double gain) { return 20 * std::log10(gain); }

// A stereo tone of steady power: sine on the left, cosine on the right.
struct Tone {
  double amplitude;
  double frequency = 997.0;
  double Left(long n) const { return amplitude * std::sin(2 * kPi * frequency * double(n) / kFs); }
  double Right(long n) const { return amplitude * std::cos(2 * kPi * frequency * double(n) / kFs); }
};

// Runs output = factor x input through the matcher for seconds; returns the last gain.
double SettledGain(LiteLoudnessMatcher& matcher, double factor, double seconds) {
  const Tone in{0.25};
  double gain = 0;
  for (long n = 0; n < long(seconds * kFs); ++n)
    gain = matcher.ProcessSample(in.Left(n), in.Right(n), factor * in.Left(n), factor * in.Right(n));
  return gain;
}

TEST(LiteLoudnessMatcher, SettlesToTheLevelDifferenceWithinFiveTimeConstants) {
  struct Case {
    int mode;
    double timeConstant;  // seconds
    double factor;        // output over input
    double weight;
    double expectedDb;
  };
  const double sixPerDoubling = 6 / std::numbers::ln2, decibel = 20 / std::numbers::ln10;
  const Case cases[] = {
      {1, 0.6, 2.0, sixPerDoubling, -6.0},     {2, 3.0, 2.0, sixPerDoubling, -6.0},
      {1, 0.6, 2.0, decibel, -6.0206},         {2, 3.0, 0.5, decibel, 6.0206},
      {1, 0.6, 0.7, sixPerDoubling, 3.087},    {3, 0.3, 1.0, sixPerDoubling, 0.0},
      {1, 0.6, 10.0, decibel, -12.0},          {1, 0.6, 0.1, decibel, 12.0},
      {2, 3.0, 1000.0, sixPerDoubling, -12.0},
  };
  for (const Case& c : cases) {
    LiteLoudnessMatcher matcher(c.weight);
    ASSERT_TRUE(matcher.Setup(c.mode, 0, kFs));
    EXPECT_DOUBLE_EQ(matcher.follower.first.attack, std::pow(10.0, -1 / (c.timeConstant * kFs)));
    EXPECT_NEAR(Db(SettledGain(matcher, c.factor, 5 * c.timeConstant)), c.expectedDb, 0.1)
        << "mode " << c.mode << " factor " << c.factor;
  }
}

TEST(LiteLoudnessMatcher, OffGivesUnityAndSilenceOnBothSidesGivesNothing) {
  LiteLoudnessMatcher matcher;
  ASSERT_TRUE(matcher.Setup(0, 64, kFs));
  EXPECT_EQ(matcher.ProcessSample(0.5, 0.5, 0.1, 0.1), 1.0);
  EXPECT_EQ(matcher.ProcessSample(0, 0, 0, 0), 1.0);
  for (int mode : {1, 2}) {
    ASSERT_TRUE(matcher.Setup(mode, 64, kFs));
    for (int n = 0; n < 1000; ++n) ASSERT_EQ(matcher.ProcessSample(0, 0, 0, 0), 0.0) << n;
    // Silence in with sound out: the most it takes away.
    EXPECT_NEAR(Db(matcher.ProcessSample(0, 0, 0.5, 0.5)), -12.0, 1e-9);
  }
}

// A product of 300 samples latency: its output is its input 300 samples late. Aligned, the
// match sees equal levels from the first sample on; without the alignment the onset of a burst
// looks like a boost the output lacks. The matcher ran before at a longer latency, so that the
// ring it keeps holds sound: none of it may reach the new alignment.
TEST(LiteLoudnessMatcher, TheInputIsComparedWithTheOutputOfTheSameMoment) {
  constexpr int kLatency = 300;
  const Tone tone{0.5};
  auto input = [&](long n) { return n >= 1000 && n < 30000 ? tone.Left(n) : 0.0; };
  for (int alignedBy : {kLatency, 0}) {
    LiteLoudnessMatcher matcher;
    ASSERT_TRUE(matcher.Setup(1, 4 * kLatency, kFs));
    for (long n = 0; n < 4000; ++n) matcher.ProcessSample(tone.Left(n), 0, tone.Left(n), 0);
    ASSERT_TRUE(matcher.Setup(1, alignedBy, kFs));
    double worst = 0;
    for (long n = 0; n < 60000; ++n) {
      const double in = input(n), out = input(n - kLatency);
      const double gain = matcher.ProcessSample(in, 0, out, 0);
      if (gain > 0) worst = std::max(worst, std::fabs(Db(gain)));
    }
    if (alignedBy == kLatency)
      EXPECT_LT(worst, 0.01);
    else
      EXPECT_GT(worst, 11.9);
  }
}

TEST(LiteLoudnessMatcher, ANonFiniteSampleDoesNotStick) {
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    LiteLoudnessMatcher matcher;
    ASSERT_TRUE(matcher.Setup(1, 128, kFs));
    const Tone in{0.25};
    for (long n = 0; n < 5 * long(0.6 * kFs); ++n) {
      const bool hit = n == 20000;
      matcher.ProcessSample(hit ? bad : in.Left(n), in.Right(n), hit ? bad : 2 * in.Left(n), 2 * in.Right(n));
    }
    const double gain = matcher.ProcessSample(in.Left(0), in.Right(0), 2 * in.Left(0), 2 * in.Right(0));
    EXPECT_NEAR(Db(gain), -6.0, 0.1) << bad;
  }
}

}  // namespace
