/*
 * Drives a saturator, a soft-clip curve and a tolerance function with known inputs and compares
 * the results with closed-form values. For the saturator's harmonics, a sine goes through RunSine,
 * and Harmonic and Mean then measure the collected samples. The drift and tolerance tests seed the
 * shared random generator first, because they check ranges and averages over many draws. The
 * remaining tests look at edges: zero input or amounts, overdrive, values at a limit and an empty
 * range.
 */
#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "dsp/channelstrip/CSoftClipCurve.h"
#include "dsp/channelstrip/CStripSaturator.h"
#include "dsp/channelstrip/ComponentTolerance.h"
#include "platform/os/Random.h"

namespace {

constexpr double kFs = 48000;
constexpr double kF = 1000;  // 48 samples per period

// Amplitude of harmonic k of kF in y, over whole periods.
double Harmonic(const std::vector<double>& y, int k) {
  // Projects y on a sine and a cosine, so phase does not matter. Other harmonics cancel only over
  // whole periods, so y.size() must be a multiple of 48.
  double s = 0, c = 0;
  for (size_t n = 0; n < y.size(); ++n) {
    const double w = 2 * std::numbers::pi * k * kF * double(n) / kFs;
    s += y[n] * std::sin(w);
    c += y[n] * std::cos(w);
  }
  return 2 * std::hypot(s, c) / double(y.size());
}

double Mean(const std::vector<double>& y) {
  double m = 0;
  for (double v : y) m += v;
  return m / double(y.size());
}

// Returns 200 periods after dropping the first settle samples. With drifting set, the saturator's
// own fields apply and the arguments from even to dc are ignored.
std::vector<double> RunSine(CStripSaturator& sat, double amplitude, bool drifting, double even, double odd, int mode,
                        int stages, bool dc, int settle = 0) {
  std::vector<double> y;
  for (int n = 0; n < settle + 48 * 200; ++n) {
    const double x = amplitude * std::sin(2 * std::numbers::pi * kF * n / kFs);
    const double v = drifting ? sat.Process(x) : sat.Shape(x, even, odd, mode, stages, dc);
    if (n >= settle) y.push_back(v);
  }
  return y;
}

TEST(CStripSaturator, CleanCurveHarmonicsOfASine) {
  // x + odd x^3 + even x^2 for x = A sin: H2 = even A^2 / 2, H3 = odd A^3 / 4, DC = even A^2 / 2.
  CStripSaturator sat;
  sat.Setup(kFs);
  const double a = 0.5, even = 0.2, odd = 0.4;
  const std::vector<double> y = RunSine(sat, a, false, even, odd, 0, 1, false);
  // The cube also feeds the fundamental, since sin^3 holds 3/4 of sin: 0.5 + 0.75 * 0.4 * 0.125 =
  // 0.5375.
  EXPECT_NEAR(Harmonic(y, 1), a + 0.75 * odd * a * a * a, 1e-9);
  EXPECT_NEAR(Harmonic(y, 2), even * a * a / 2, 1e-9);
  EXPECT_NEAR(Harmonic(y, 3), odd * a * a * a / 4, 1e-9);
  EXPECT_NEAR(Mean(y), even * a * a / 2, 1e-9);
  // With the DC filters the DC goes and the harmonics pass the three two-sample averages.
  sat.Setup(kFs);
  // Four seconds are discarded first so that the start-up transient of the DC filters does not
  // count in the mean.
  const std::vector<double> f = RunSine(sat, a, false, even, odd, 0, 1, true, 48000 * 4);
  EXPECT_NEAR(Mean(f), 0, 1e-4);
  // A two-sample average has gain cos(pi f / fs). At 2 kHz three of them give about 0.9746,
  // lowering H2 from 0.025 to 0.02436, a drop larger than the tolerance below.
  const double smoothing = std::pow(std::cos(std::numbers::pi * 2 * kF / kFs), 3);
  EXPECT_NEAR(Harmonic(f, 2), even * a * a / 2 * smoothing, 2e-4);
}

TEST(CStripSaturator, ZeroAmountsPassTheInputUnchanged) {
  CStripSaturator sat;
  sat.Setup(kFs);
  sat.fluctuation = 100;
  // Equality is exact, so even -3 must come back without clipping.
  for (double x : {-3.0, -0.5, 0.0, 0.25, 2.0}) EXPECT_EQ(sat.Process(x), x);
}

TEST(CStripSaturator, EveryCurveStaysFiniteAndBoundedAtFullDrive) {
  // Five stages of full amounts on an overdriven input: the outputs stay in [-1, 1], and a
  // quiet signal afterwards comes through clean (the DC filters were never made infinite).
  for (int mode = 0; mode < 3; ++mode) {
    CStripSaturator sat;
    sat.Setup(kFs);
    sat.evenPercent = sat.oddPercent = 100;
    sat.mode = mode;
    sat.stages = 5;
    for (int n = 0; n < 48000; ++n) {
      const double y = sat.Process(4 * std::sin(2 * std::numbers::pi * 50 * n / kFs));
      ASSERT_TRUE(std::isfinite(y) && std::abs(y) <= 1) << "mode " << mode << " n " << n;
    }
    sat.evenPercent = sat.oddPercent = 0;
    EXPECT_EQ(sat.Process(0.01), 0.01);
    // Zero amounts return the input exactly, which would hide a bad filter state. A small amount
    // brings the curve back, and a NaN would fail the comparison after the silence.
    sat.evenPercent = 1;
    double y = 0;
    for (int n = 0; n < 48000 * 4; ++n) y = sat.Process(0.0);
    EXPECT_LT(std::abs(y), 1e-3) << "mode " << mode;
  }
}

TEST(CStripSaturator, FluctuationDriftsTheAmountWithinItsRange) {
  platform::SeedRandom(7);
  CStripSaturator sat;
  sat.Setup(kFs);
  sat.fluctuation = 100;
  sat.evenPercent = 10;
  double lo = 1, hi = 0, sum = 0;
  const int count = int(kFs) * 20;
  for (int n = 0; n < count; ++n) {
    sat.Process(0.1);
    const double d = sat.evenDrift.value;
    lo = std::min(lo, d);
    hi = std::max(hi, d);
    sum += d;
    // The 10 percent amount less the drift, floored at zero: a drift of 0.04 leaves 0.06, and 0.5
    // leaves 0. A negative drift would break the upper bound.
    const double even = std::max(0.1 - d, 0.0);
    ASSERT_GE(even, 0);
    ASSERT_LE(even, 0.1);
  }
  EXPECT_GE(lo, 0);
  EXPECT_LE(hi, 1);
  EXPECT_GT(hi - lo, 0.3);  // it does move
  EXPECT_NEAR(sum / count, 0.5, 0.15);
}

TEST(CSoftClipCurve, LinearBelowTheKneeAndNeverAboveTheCeiling) {
  CSoftClipCurve clip;
  clip.Setup(0, 0, 0);
  EXPECT_NEAR(clip.ceiling, 1, 1e-12);
  // About 0.99885, so every input in the loop below lies past the knee.
  EXPECT_NEAR(clip.knee, std::pow(2.0, -0.01 / 6), 1e-9);
  double g = 0;
  EXPECT_EQ(clip.Process(0.5, g), 0.5);
  EXPECT_EQ(g, 1);
  EXPECT_EQ(clip.Process(0, g), 0);
  // The gain at zero input must be 1, although y / x would be 0 / 0 there.
  EXPECT_EQ(g, 1);
  for (double x : {1.0, 1.5, 10.0, -100.0}) {
    const double y = clip.Process(x, g);
    EXPECT_LE(std::abs(y), 1);
    EXPECT_GT(std::abs(y), clip.knee);
    EXPECT_NEAR(g, y / x, 1e-15);
  }
  clip.Setup(0, -6, 0);  // -6 "dB" is half
  EXPECT_NEAR(clip.ceiling, 0.5, 1e-9);
  EXPECT_LE(std::abs(clip.Process(-3, g)), clip.ceiling);
  // This field uses true decibels, 10^(-0.3) = 0.5012, whereas ceiling halves exactly at -6.
  EXPECT_NEAR(clip.ceilingLinear, std::pow(10.0, -6 / 20.0), 1e-12);
}

TEST(ComponentTolerance, MovesByAtMostOnePercentOfTheRange) {
  platform::SeedRandom(1);
  double sumLog = 0, sumSqLog = 0, sumLin = 0;
  const int count = 20000;
  for (int i = 0; i < count; ++i) {
    const double f = ApplyComponentTolerance(1000, 20, 20000, 0);
    // 20 to 20000 spans three decades, so p is the shift as a fraction of the range. One percent
    // is 0.03 decade, which takes 1000 to 1071.5 at most.
    const double p = (std::log10(f) - std::log10(1000.0)) / 3;
    ASSERT_LE(std::abs(p), 0.01 + 1e-12);
    sumLog += p;
    sumSqLog += p * p;
    const double g = ApplyComponentTolerance(-3, -18, 18, 1);
    ASSERT_LE(std::abs(g + 3) / 36, 0.01 + 1e-12);
    sumLin += (g + 3) / 36;
  }
  // Uniform in +-1 %: mean 0, deviation 0.01 / sqrt 3.
  EXPECT_NEAR(sumLog / count, 0, 2e-4);
  // With 20000 draws the mean's standard error is about 4e-5, so the 2e-4 allowed for the means is
  // roughly five of them.
  EXPECT_NEAR(std::sqrt(sumSqLog / count), 0.01 / std::sqrt(3.0), 2e-4);
  EXPECT_NEAR(sumLin / count, 0, 2e-4);
}

TEST(ComponentTolerance, StaysInsideTheRangeAndNeverGivesNan) {
  platform::SeedRandom(3);
  for (int i = 0; i < 2000; ++i) {
    // The value already sits on the limit, so an upward shift has to be held at 20000.
    const double top = ApplyComponentTolerance(20000, 20, 20000, 2);
    EXPECT_LE(top, 20000);
    EXPECT_GE(ApplyComponentTolerance(-18, -18, 18, 4), -18);
    // A logarithmic setting whose range starts at 0 or below.
    for (double min : {0.0, -5.0}) {
      const double v = ApplyComponentTolerance(3, min, 10, 3);
      ASSERT_TRUE(std::isfinite(v));
      EXPECT_GE(v, min);
      EXPECT_LE(v, 10);
      // The allowed shift here is linear, one percent of the span: 0.15 when min is -5.
      EXPECT_NEAR(v, 3, 0.01 * (10 - min) + 1e-12);
    }
  }
  // A last argument of 6 gives 0 whatever lies in the range, and a range of zero width returns its
  // single value.
  EXPECT_EQ(ApplyComponentTolerance(5, 0, 10, 6), 0);
  EXPECT_EQ(ApplyComponentTolerance(5, 5, 5, 1), 5);
}

}  // namespace
