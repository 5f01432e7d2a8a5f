#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "products/Drevik/dsp/CSegmentLimiter.h"

namespace {

constexpr double kFs = 48000;

struct Passage {
  std::vector<double> out;    // what Process returned
  std::vector<double> gain;   // the applied gain of each
  std::vector<double> limited;  // the two multiplied: the limiter stage's output
};

Passage Limit(CSegmentLimiter& limiter, const std::vector<double>& x, int32_t mode) {
  Passage r;
  for (double v : x) {
    r.out.push_back(limiter.Process(v, mode));
    r.gain.push_back(limiter.appliedGain);
    r.limited.push_back(r.out.back() * r.gain.back());
    EXPECT_EQ(limiter.lastGain, limiter.appliedGain);
    EXPECT_EQ(limiter.lastOutput, r.out.back());
  }
  return r;
}

CSegmentLimiter Made(double fs, double ms, double ceilingDb, double gainDb = 0, double attackS = 0,
                     double releaseS = 0, int autoRelease = 0) {
  CSegmentLimiter limiter;
  EXPECT_TRUE(limiter.Init(fs, ms));
  limiter.SetParameters(ceilingDb, gainDb, attackS, releaseS, autoRelease);
  return limiter;
}

std::vector<double> Sine(double frequency, double amplitude, size_t n) {
  std::vector<double> x(n);
  for (size_t i = 0; i < n; ++i) x[i] = amplitude * std::sin(2 * std::numbers::pi * frequency * double(i) / kFs);
  return x;
}

// The two look-ahead times keep their delay lengths at every rate; another time is its samples.
TEST(CSegmentLimiter, TheLookAheadsAre513And2561EntriesAtEveryRate) {
  for (double fs : {22050.0, 48000.0, 768000.0, 3072000.0}) {
    EXPECT_EQ(Made(fs, 10, 0).delayLength, 513) << fs;
    EXPECT_EQ(Made(fs, 50, 0).delayLength, 2561) << fs;
  }
  EXPECT_EQ(Made(48000, 2, 0).delayLength, 96);
}

// Below the ceiling every segment's gain is 1: the input raised by the gain comes out d - 1
// samples late, after silence, in both segmentations and with both look-aheads.
TEST(CSegmentLimiter, BelowTheCeilingTheRaisedInputLeavesDMinusOneSamplesLate) {
  const std::vector<double> x = Sine(997, 0.2, 8000);
  for (const double ms : {10.0, 50.0}) {
    for (const int32_t mode : {CSegmentLimiter::kHalfWaves, CSegmentLimiter::kSlopes}) {
      SCOPED_TRACE(testing::Message() << ms << " ms, mode " << mode);
      CSegmentLimiter limiter = Made(kFs, ms, 0, 6);
      const Passage r = Limit(limiter, x, mode);
      const size_t delay = size_t(limiter.delayLength - 1);
      for (size_t i = 0; i < x.size(); ++i) {
        ASSERT_NEAR(r.out[i], i < delay ? 0.0 : x[i - delay] * std::exp2(1.0), 1e-15) << i;
        if (i >= delay) {
          ASSERT_EQ(r.gain[i], 1.0) << i;
        }
      }
    }
  }
}

// A sine at twice the ceiling in half-waves with attack and release 0: each half-wave leaves at
// the ceiling, its gain set where it starts and nowhere else. Half-waves longer than the ring
// (20 and 30 Hz at 10 ms) are held at the ceiling by the limiter alone as well.
TEST(CSegmentLimiter, HalfWavesAtTwiceTheCeilingLeaveAtTheCeiling) {
  const double ceiling = std::exp2(-1.0);  // -6 "dB"
  for (const double frequency : {997.0, 61.0, 30.0, 20.0}) {
    SCOPED_TRACE(frequency);
    const std::vector<double> x = Sine(frequency, 2 * ceiling, size_t(4 * kFs / frequency) + 2000);
    CSegmentLimiter limiter = Made(kFs, 10, -6);
    const Passage r = Limit(limiter, x, CSegmentLimiter::kHalfWaves);
    const size_t delay = 512;
    const bool shortHalfWaves = kFs / frequency / 2 < delay;
    double peak = 0;
    for (size_t i = delay + 1; i < x.size(); ++i) {
      peak = std::max(peak, std::fabs(r.limited[i]));
      ASSERT_LE(std::fabs(r.limited[i]), ceiling * (1 + 1e-12)) << i;
      const bool starts = std::signbit(x[i - delay]) != std::signbit(x[i - delay - 1]);
      if (shortHalfWaves && !starts) {
        ASSERT_EQ(r.gain[i], r.gain[i - 1]) << i;
      }
    }
    EXPECT_NEAR(peak, ceiling, 1e-4);
  }
}

// Segments of lengths around the ring's: each loud one leaves at the ceiling (none passes at its
// own level or spills its gain into the next), each quiet one passes unchanged.
TEST(CSegmentLimiter, EverySegmentLengthIsReducedAndTheQuietOnesPassUnchanged) {
  const double ceiling = std::exp2(-1.0);
  const int d = 513;
  for (const int length : {d - 3, d - 2, d - 1, d, d + 1, 3 * d}) {
    SCOPED_TRACE(length);
    // Alternating signs; levels over, under, over, far over and under the ceiling.
    const double levels[] = {0.9, 0.3, 0.7, 2.0, 0.45, 0.8, 0.2};
    std::vector<double> x;
    for (int s = 0; s < 7; ++s)
      for (int i = 0; i < length; ++i) x.push_back((s % 2 ? -1 : 1) * levels[s] * (0.5 + 0.5 * i / length));
    x.resize(x.size() + size_t(d), 0.0);
    CSegmentLimiter limiter = Made(kFs, 10, -6);
    const Passage r = Limit(limiter, x, CSegmentLimiter::kHalfWaves);
    for (size_t i = size_t(d - 1); i < x.size(); ++i) {
      const double in = x[i - size_t(d - 1)];
      const bool quiet = levels[std::min<size_t>(6, (i - size_t(d - 1)) / size_t(length))] <= ceiling;
      if (quiet) {
        ASSERT_EQ(r.limited[i], in) << i;
      } else {
        ASSERT_LE(std::fabs(r.limited[i]), ceiling * (1 + 1e-12)) << i;
      }
    }
  }
}

// In slopes a segment is a rising or a falling run; each run's gain is reached through the
// smoother, whose distance shrinks to 10^(-1 / 2L) a sample for a run of length counter L.
TEST(CSegmentLimiter, SlopeRunsGlideToTheirGains) {
  CSegmentLimiter limiter = Made(kFs, 10, -6);
  // A run 0.4, 1.0 (counter 1, peak 1.0: gain 0.5), then a falling one from 0.8.
  std::vector<double> x = {0.4, 1.0, 0.8, 0.7, 0.6, 0.5, 0.4};
  x.resize(600, 0.4);
  const Passage r = Limit(limiter, x, CSegmentLimiter::kSlopes);
  const double c = std::pow(10.0, -0.5);  // 0.316
  EXPECT_NEAR(c, 0.316, 5e-4);
  EXPECT_EQ(r.out[512], 0.4);
  EXPECT_NEAR(r.gain[512], 0.5 + 0.5 * c, 1e-12);
  EXPECT_NEAR(r.gain[513], 0.5 + 0.5 * c * c, 1e-12);
}

// Exact zeros form no segment of their own: they end none and join the half-wave after them, so
// loud half-waves around zeros leave at the ceiling and a quiet one after them unchanged.
TEST(CSegmentLimiter, ZerosJoinTheHalfWaveAfterThem) {
  CSegmentLimiter limiter = Made(kFs, 10, -6);
  std::vector<double> x(40, 1.0);
  x.resize(140, 0.0);
  x.resize(180, -2.0);
  x.resize(280, 0.0);
  x.resize(320, 0.25);
  x.resize(1000, 0.0);
  const Passage r = Limit(limiter, x, CSegmentLimiter::kHalfWaves);
  for (size_t i = 512; i < x.size(); ++i) {
    const double in = x[i - 512];
    ASSERT_EQ(r.limited[i], in == 1.0 ? 0.5 : in == -2.0 ? -0.5 : in) << i;
  }
}

// Auto release: the release time follows the level above the ceiling less 7 dB.
TEST(CSegmentLimiter, AutoReleaseTimesFollowTheLevel) {
  const struct {
    double over, seconds;
  } kTimes[] = {{0, 0.0125}, {3.5, 0.063}, {7, 0.321}, {9.45, 1.0}, {12, 3.26}, {14, 8.26}};
  for (const auto& t : kTimes) {
    CSegmentLimiter limiter = Made(kFs, 10, -3, 0, 0.001, 0.2, 1);
    limiter.Process(std::pow(10.0, (t.over - 7 - 3) / 20), CSegmentLimiter::kHalfWaves);
    const double seconds = -1 / (kFs * std::log10(limiter.peakFollower.release));
    EXPECT_NEAR(seconds, t.seconds, t.seconds * 0.01) << t.over;
    EXPECT_EQ(limiter.peakFollower.attack, CSegmentLimiter::Coefficient(0.001, kFs));
  }
  CSegmentLimiter plain = Made(kFs, 10, -3, 0, 0.001, 0.2, 0);
  plain.Process(0.5, CSegmentLimiter::kHalfWaves);
  EXPECT_EQ(plain.peakFollower.release, CSegmentLimiter::Coefficient(0.2, kFs));
}

// A cleared ring gives silence with the gain 1 until the samples after the clear come out; a
// restart leaves the limiter as Init does.
TEST(CSegmentLimiter, AClearedRingAndARestart) {
  const std::vector<double> x = Sine(997, 1.0, 3000);
  CSegmentLimiter limiter = Made(kFs, 10, -6);
  Limit(limiter, x, CSegmentLimiter::kSlopes);
  limiter.ClearDelay();
  const Passage cleared = Limit(limiter, std::vector<double>(511, 0.3), CSegmentLimiter::kSlopes);
  for (size_t i = 0; i < cleared.out.size(); ++i) ASSERT_EQ(cleared.out[i], 0.0) << i;
  limiter.Restart();
  CSegmentLimiter fresh = Made(kFs, 10, -6);
  const Passage a = Limit(limiter, x, CSegmentLimiter::kSlopes), b = Limit(fresh, x, CSegmentLimiter::kSlopes);
  EXPECT_EQ(a.limited, b.limited);
}

// A limiter set up again, for a longer look-ahead at a higher rate (a host's change), limits as
// one made for it, after shorter ones and at any earlier rate.
TEST(CSegmentLimiter, SetUpAgainItLimitsAsOneMadeForItsRateAndLookAhead) {
  const std::vector<double> x = Sine(997, 1.0, 6000);
  CSegmentLimiter limiter = Made(kFs, 10, -6);
  Limit(limiter, x, CSegmentLimiter::kSlopes);
  for (const auto& [fs, ms] : {std::pair{4 * kFs, 10.0}, std::pair{kFs, 50.0}, std::pair{2 * kFs, 50.0}}) {
    ASSERT_TRUE(limiter.Init(fs, ms));
    limiter.SetParameters(-6, 0, 0, 0, 0);
    CSegmentLimiter fresh = Made(fs, ms, -6);
    EXPECT_EQ(Limit(limiter, x, CSegmentLimiter::kSlopes).limited, Limit(fresh, x, CSegmentLimiter::kSlopes).limited)
        << fs << " Hz, " << ms << " ms";
  }
}

}  // namespace
