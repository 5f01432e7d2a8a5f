// The scopes' curves against known results: the transfer curve against the textbook's static law,
// the step response's segments and time constants, and the step response at the host rate drawn
// where the one at eight times the rate is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "products/Corvith/dsp/CorvithScopeCurves.h"

namespace {

constexpr int kPoints = ScopeCurve::kPoints;

CorvithSettings Compressor(double thresholdDb, double ratio, double kneeDb) {
  CorvithSettings s;
  s.thresholdDb = thresholdDb;
  s.ratio = ratio;
  s.kneeDb = kneeDb;
  return s;
}

ScopeCurve Transfer(const CorvithSettings& s) {
  CChannelCompressor core;
  core.Init(48000, 0, false);
  ScopeCurve curve;
  ComputeTransferCurve(core, s, kPoints, curve);
  return curve;
}

ScopeCurve Step(const CorvithSettings& s, double rate) {
  CChannelCompressor core;
  ScopeCurve curve;
  ComputeStepResponse(core, s, rate, kPoints, curve);
  return curve;
}

// How long after `from` the curve takes to cover half of its change over the points strictly
// between `from` and `to` (a step of the test level lies on `from`).
double HalfChangeMs(const ScopeCurve& c, double from, double to) {
  int first = 0, last = c.count - 1;
  while (first < c.count && c.x[first] <= from) ++first;
  while (last > 0 && c.x[last] >= to) --last;
  const double half = (c.y[first] + c.y[last]) / 2;
  for (int i = first + 1; i <= last; ++i)
    if ((c.y[i - 1] - half) * (c.y[i] - half) <= 0 && c.y[i] != c.y[i - 1])
      return c.x[i - 1] + (c.x[i] - c.x[i - 1]) * (half - c.y[i - 1]) / (c.y[i] - c.y[i - 1]) - from;
  return -1;
}

TEST(TransferCurve, LevelsRunFromMinusSixtyToTwentyAndTheLastLandsOnTheLastPoint) {
  const ScopeCurve c = Transfer(Compressor(0, 1, 0));
  ASSERT_EQ(c.count, kPoints);
  EXPECT_NEAR(c.x[0], -60, 1e-9);
  for (int i = 1; i < kPoints - 1; ++i) EXPECT_NEAR(c.x[i] - c.x[i - 1], 80.0 / kPoints, 1e-9) << i;
  // Level 121 of 122 steps (19.34 dB) was overwritten by the 123rd, +20 dB.
  EXPECT_NEAR(c.x[kPoints - 1], 20, 1e-9);
  // Ratio 1: the 45-degree line over the whole plot.
  for (int i = 0; i < kPoints; ++i) EXPECT_NEAR(c.y[i], c.x[i], 1e-9) << i;
}

// Below the threshold the level passes, above it rises by 1 / ratio of its rise: T + (L - T) / R.
// Make-up is left out of the curve, automatic or not.
TEST(TransferCurve, FollowsTheStaticLawOfTheTextbook) {
  const struct {
    double threshold, ratio, makeUp;
    int autoMakeUp;
  } cases[] = {{-20, 4, 0, 0}, {-20, 4, 6, 0}, {-35, 2.5, 0, 1}, {-6, 10, -3, 0}};
  for (const auto& k : cases) {
    CorvithSettings s = Compressor(k.threshold, k.ratio, 0);
    s.makeUpDb = k.makeUp;
    s.autoMakeUp = k.autoMakeUp;
    const ScopeCurve c = Transfer(s);
    for (int i = 0; i < c.count; ++i) {
      const double in = c.x[i];
      const double textbook = in <= k.threshold ? in : k.threshold + (in - k.threshold) / k.ratio;
      EXPECT_NEAR(c.y[i], textbook, 0.05) << k.threshold << " dB, ratio " << k.ratio << ", at " << in << " dB";
    }
  }
}

// A limit ratio holds every level above the threshold at it; a soft knee bends the curve only
// within the knee and meets the hard one outside it.
TEST(TransferCurve, LimiterHoldsTheThresholdAndTheKneeBendsOnlyInside) {
  CorvithSettings limiter = Compressor(-12, 50, 0);
  const ScopeCurve l = Transfer(limiter);
  for (int i = 0; i < l.count; ++i)
    if (l.x[i] > -12) {
      EXPECT_NEAR(l.y[i], -12, 1e-6) << l.x[i];
    }
  const ScopeCurve hard = Transfer(Compressor(-24, 3, 0)), soft = Transfer(Compressor(-24, 3, 12));
  for (int i = 0; i < hard.count; ++i) {
    if (std::fabs(hard.x[i] + 24) > 12.5) {
      EXPECT_NEAR(soft.y[i], hard.y[i], 0.1) << hard.x[i];
    }
  }
  const int atThreshold = int(std::lround(36 / (80.0 / kPoints)));  // -24 dB, the knee's middle
  EXPECT_NEAR(hard.x[atThreshold], -24, 0.5);
  EXPECT_LT(soft.y[atThreshold] - hard.y[atThreshold], -0.5);
}

// Attack, hold and release under 10 ms: 10 ms of silence, full scale for 20 ms, half scale until
// 200 ms; the limiter at -3 dB takes full scale down to 0.708 and lets half scale through.
TEST(StepResponse, ShortTimesMakeATwoHundredMillisecondTest) {
  CorvithSettings s;
  s.attackMs = 1;
  s.holdMs = 2;
  s.releaseMs = 5;
  s.thresholdDb = 12;  // the test's own threshold holds whatever the setting
  s.makeUpDb = 6;
  for (double rate : {44100.0, 96000.0}) {
    SCOPED_TRACE(rate);
    const ScopeCurve c = Step(s, rate);
    ASSERT_EQ(c.count, kPoints);
    EXPECT_EQ(c.x[0], 0);
    EXPECT_GT(c.x[kPoints - 1], 198);
    EXPECT_LT(c.x[kPoints - 1], 200);
    for (int i = 0; i < c.count; ++i) {
      const double t = c.x[i];
      const double expected = t < 10 ? 0 : t > 20 && t < 30 ? std::pow(10, -3 / 20.0) : t > 120 ? 0.5 : c.y[i];
      EXPECT_NEAR(c.y[i], expected, 0.01) << t;
    }
  }
}

// Doubling a time constant doubles the time the response takes to cover half of its segment's
// change: the attack's from 10 ms, the release's from the end of the full-scale segment. "Classic"
// smooths with one pole; "Clean" holds peaks over a window of its own (up to 10 ms) and releases
// in two stages, so only its long times scale so.
TEST(StepResponse, DoublingAttackOrReleaseDoublesItsHalfChangeTime) {
  const struct {
    int compType;
    bool attack;
    double ms;
  } cases[] = {{0, true, 20}, {0, true, 150}, {0, false, 50}, {0, false, 400}, {1, true, 150}, {1, false, 1000}};
  for (const auto& k : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << k.compType << (k.attack ? " attack " : " release ") << k.ms);
    double half[2];
    for (int doubled = 0; doubled < 2; ++doubled) {
      CorvithSettings s;
      s.compType = k.compType;
      s.attackMs = k.attack ? k.ms * (1 + doubled) : 10;
      s.releaseMs = k.attack ? 50 : k.ms * (1 + doubled);
      const ScopeCurve c = Step(s, 48000);
      StepResponseRun run;
      CChannelCompressor core;
      run.Start(core, s, 48000, kPoints);
      half[doubled] = k.attack ? HalfChangeMs(c, StepResponseRun::kSilenceMs, run.FullScaleEndMs())
                               : HalfChangeMs(c, run.FullScaleEndMs(), run.EndMs());
      ASSERT_GT(half[doubled], 0);
    }
    EXPECT_NEAR(half[1] / half[0], 2, 0.1) << half[0] << " and " << half[1] << " ms";
  }
}

// At the host rate the curve lies within a pixel of the one at eight times the rate, on the
// scope's plot of 121 x 42 pixels, so the editor runs it there.
TEST(StepResponse, AtTheHostRateItIsDrawnWhereItIsDrawnAtEightTimesTheRate) {
  constexpr double kWidth = 121, kHeight = 42;
  const struct {
    int compType, detection;
    double rms, attack, hold, release;
    int gainStage;
  } cases[] = {{1, 0, 0, 10, 0, 50, 0},  {0, 0, 0, 0.05, 0, 25, 0},  {1, 0, 0, 100, 50, 1000, 0},
               {0, 1, 10, 3, 0, 200, 1}, {1, 2, 400, 30, 5, 300, 0}, {1, 0, 0, 0, 0, 0, 2}};
  for (const auto& k : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << k.compType << " detection " << k.detection << " attack " << k.attack
                                      << " release " << k.release);
    CorvithSettings s;
    s.compType = k.compType;
    s.detection = k.detection;
    s.rmsWindowMs = k.rms;
    s.attackMs = k.attack;
    s.holdMs = k.hold;
    s.releaseMs = k.release;
    s.gainStageMode = k.gainStage;
    const ScopeCurve host = Step(s, 48000), engine = Step(s, 8 * 48000);
    ASSERT_EQ(host.count, engine.count);
    const double pixelsPerMs = kWidth / host.x[host.count - 1];
    for (int i = 0; i < host.count; ++i) {
      EXPECT_NEAR(host.x[i] * pixelsPerMs, engine.x[i] * pixelsPerMs, 1) << i;
      // Where the test level jumps a point may fall either side of the jump: within a pixel of
      // the other curve's neighbouring points then.
      const double y = host.y[i] * kHeight, lo = engine.y[std::max(i - 1, 0)] * kHeight,
                   hi = engine.y[std::min(i + 1, host.count - 1)] * kHeight;
      const bool near =
          std::fabs(y - engine.y[i] * kHeight) <= 1 || (y >= std::min(lo, hi) - 1 && y <= std::max(lo, hi) + 1);
      EXPECT_TRUE(near) << "point " << i << " at " << host.x[i] << " ms: " << host.y[i] << " against " << engine.y[i];
    }
  }
}

}  // namespace
