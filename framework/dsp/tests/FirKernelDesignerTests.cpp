/*
 * Checks a windowed-sinc FIR designer together with the Bessel function, scaling and quadratic fit
 * that sit beside it. CSincKernel::Build prepares a designer, then a kernel builder fills the taps
 * and calls a window function for its factors. The window's position lives in the designer and
 * moves on with each KaiserWindow::Next call, so a kernel has to be built straight after Build or
 * SetupWindow. Expected values come from closed formulas or a plain power series, not from stored
 * output.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "framework/dsp/BesselI0.h"
#include "framework/dsp/CSincKernel.h"
#include "framework/dsp/FirKernelDesigner.h"
#include "framework/dsp/QuadraticFitCoeffs.h"
#include "framework/dsp/ScaleToSum.h"
#include "framework/dsp/tests/SignalProbe.h"

namespace {

constexpr double kPi = std::numbers::pi;

// I0 by its power series, summed to full precision.
double SeriesI0(double x) {
  double term = 1, sum = 1;
  // Each term is the previous one times (x/2/k)^2, so no factorial is ever formed; for x = 2 the
  // terms run 1, 1, 0.25, 0.0278. The loop ends once a term no longer changes the sum.
  for (int k = 1; k < 500 && term > 1e-18 * sum; ++k) {
    term *= (x / 2 / k) * (x / 2 / k);
    sum += term;
  }
  return sum;
}

// Stands in for a window and leaves the designer untouched, so the taps come out as the bare sinc
// values.
double Rectangular(FirKernelDesigner&) noexcept { return 1.0; }

// w1 and w2 are band edges in radians per sample for a symmetric kernel, while the delayed kernel
// takes its fractional delay in w1. The result still needs Build before tapCount is usable.
FirKernelDesigner Designer(double halfLength, double w1, double w2) {
  FirKernelDesigner d;
  d.halfLength = halfLength;
  d.w1 = w1;
  d.w2 = w2;
  return d;
}

TEST(BesselI0, FollowsThePowerSeriesOnBothRangesAndTheyMeet) {
  EXPECT_DOUBLE_EQ(BesselI0(0), 1.0);
  // The steps pass -0.03 and 0.34 but not 0, hence the separate check above. The ratio makes the
  // error relative, as I0 grows to about 1e12 at 30.
  for (double x = -30; x <= 30; x += 0.37) {
    EXPECT_NEAR(BesselI0(x) / SeriesI0(std::fabs(x)), 1.0, 2.5e-7) << x;
  }
  EXPECT_NEAR(BesselI0(3.75 - 1e-12) / BesselI0(3.75), 1.0, 5e-7);
}

TEST(KaiserWindow, IsTheKaiserShapeInsideAndZeroOutside) {
  const double beta = 7.5;
  FirKernelDesigner d = Designer(10, 0, kPi / 2);
  ASSERT_TRUE(CSincKernel::Build(d, FirKernelDesigner::kKaiser, (const double[]){beta, 1.0}, false));
  EXPECT_DOUBLE_EQ(KaiserWindow::Next(d), 1.0);  // symmetric start: the centre first
  // At k = 10 the root is 0 and the window is still 1 / I0(7.5), about 0.004; only the next call
  // falls outside.
  for (int k = 1; k <= 10; ++k) {
    const double t = k / 10.0;
    EXPECT_NEAR(KaiserWindow::Next(d), SeriesI0(beta * std::sqrt(1 - t * t)) / SeriesI0(beta), 3e-7) << k;
  }
  EXPECT_EQ(KaiserWindow::Next(d), 0.0);  // t = 1.1
  // The delayed start runs from tap -H with the fractional delay as offset.
  FirKernelDesigner f = Designer(15, 0.25, 0);
  ASSERT_TRUE(CSincKernel::Build(f, FirKernelDesigner::kKaiser, nullptr, false));
  // Build leaves the symmetric start, so the window is set up again to begin at the first tap.
  ASSERT_TRUE(f.SetupWindow(FirKernelDesigner::kKaiser, nullptr, true, false));
  EXPECT_EQ(f.counter, -15);
  EXPECT_DOUBLE_EQ(f.shape, 10.42657217);
  EXPECT_DOUBLE_EQ(f.exponent, 2.29183875);
  const double t = (-15 + 0.25) / 15;
  // The last argument above is false, and the expected value is the bare Bessel ratio although
  // f.exponent holds 2.29.
  EXPECT_NEAR(KaiserWindow::Next(f), SeriesI0(f.shape * std::sqrt(1 - t * t)) / SeriesI0(f.shape), 1e-9);
  // Parameters are clamped; only the Kaiser shape is available.
  EXPECT_TRUE(f.SetupWindow(FirKernelDesigner::kKaiser, (const double[]){900, -1.5}, true, true));
  // 900 comes down to the limit of 350, while -1.5 turns into its absolute value.
  EXPECT_EQ(f.shape, 350.0);
  EXPECT_EQ(f.exponent, 1.5);
  EXPECT_FALSE(f.SetupWindow(2, nullptr, false, true));
}

TEST(FirKernelDesigner, SymmetricTapsAreTheIdealBandPassTimesTheWindow) {
  FirKernelDesigner d = Designer(3, 0, kPi / 2);
  ASSERT_TRUE(CSincKernel::Build(d, FirKernelDesigner::kKaiser, nullptr, false));
  double taps[7];
  d.BuildSymmetricKernel(taps, Rectangular);
  EXPECT_EQ(d.tapCount, 7);
  // The centre is (w2 - w1) / pi = 0.5; tap i from it is (sin(i w2) - sin(i w1)) / (i pi), so 1 /
  // pi at i = 1 and 0 at i = 2.
  EXPECT_DOUBLE_EQ(taps[3], 0.5);
  EXPECT_NEAR(taps[2], 1 / kPi, 1e-15);
  EXPECT_NEAR(taps[4], 1 / kPi, 1e-15);
  EXPECT_NEAR(taps[1], 0, 1e-15);

  // A long band pass: the recurrences stay on the directly computed sines.
  const double w1 = 0.3, w2 = 1.9;
  FirKernelDesigner band = Designer(400.7, w1, w2);
  ASSERT_TRUE(CSincKernel::Build(band, FirKernelDesigner::kKaiser, nullptr, false));
  // The fraction of the half length adds no tap: 2 * 400 + 1 = 801.
  ASSERT_EQ(band.tapCount, 801);
  std::vector<double> long_(801);
  band.BuildSymmetricKernel(long_.data(), Rectangular);
  for (int i = 1; i <= 400; ++i) {
    ASSERT_NEAR(long_[400 + i], (std::sin(i * w2) - std::sin(i * w1)) / (i * kPi), 1e-12) << i;
    ASSERT_EQ(long_[400 - i], long_[400 + i]);
  }
}

TEST(FirKernelDesigner, KaiserLowPassReachesItsStopBand) {
  // beta 8 gives about 80 dB; the transition is (A - 8) / (2.285 (N - 1)) rad/sample wide.
  const double edge = 0.25 * kPi;
  FirKernelDesigner d = Designer(64, 0, edge);
  ASSERT_TRUE(CSincKernel::Build(d, FirKernelDesigner::kKaiser, (const double[]){8.0, 1.0}, false));
  std::vector<double> taps(d.tapCount);
  d.BuildSymmetricKernel(taps.data(), KaiserWindow::Next);
  // A sum of 1 puts the gain at w = 0 on 0 dB, which the pass band limits below are measured from.
  ScaleToSum(taps.data(), d.tapCount, 1.0, 1);
  // With 129 taps this is 72 / 292.5 / 2 = 0.123, so the pass band is checked up to 0.66 and the
  // stop band from 0.92.
  const double halfTransition = (80 - 8) / (2.285 * 128) / 2;
  for (double w = 0; w < edge - halfTransition; w += 0.01)
    EXPECT_NEAR(probe::GainDb(taps, w, 2 * kPi), 0, 0.01) << w;
  for (double w = edge + halfTransition + 0.01; w < kPi; w += 0.01)
    EXPECT_LT(probe::GainDb(taps, w, 2 * kPi), -80) << w;
}

TEST(FirKernelDesigner, FractionalDelayKernelInterpolatesBetweenSamples) {
  // At delay 0 the kernel is a single tap at k = 0, and at delay 1 a single tap at k = -1.
  for (double delay : {0.0, 0.3, 0.77, 1.0}) {
    SCOPED_TRACE(delay);
    FirKernelDesigner d = Designer(15, delay, 0);
    ASSERT_TRUE(CSincKernel::Build(d, FirKernelDesigner::kKaiser, nullptr, false));
    ASSERT_TRUE(d.SetupWindow(FirKernelDesigner::kKaiser, nullptr, true, false));
    double taps[60];
    d.BuildKernelSine(taps, KaiserWindow::Next, 2);  // every second entry
    ScaleToSum(taps, 30, 1.0, 2);
    // sum_k tap(k) s(m - k) is s(m + d) for a band-limited s.
    const double w = 2 * kPi * 0.05;
    for (int m = 20; m < 40; ++m) {
      double y = 0;
      // k = -15 .. 14 maps to the even entries 0 .. 58, the ones the stride of 2 wrote.
      for (int k = -15; k < 15; ++k) y += taps[(k + 15) * 2] * std::cos(w * (m - k));
      EXPECT_NEAR(y, std::cos(w * (m + delay)), 2e-4) << m;
    }
  }
  // Delays just outside 0 .. 1 push the first or the last tap beyond the half length.
  struct Edge {
    double delay;
    bool firstZero, lastZero;
  };
  for (const Edge& e : {Edge{-0.001, true, false}, Edge{0.5, false, false}, Edge{1.001, false, true}}) {
    FirKernelDesigner d = Designer(15, e.delay, 0);
    ASSERT_TRUE(CSincKernel::Build(d, FirKernelDesigner::kKaiser, nullptr, false));
    ASSERT_TRUE(d.SetupWindow(FirKernelDesigner::kKaiser, nullptr, true, false));
    double taps[30];
    // Tap k sits at k + delay: -15 - 0.001 and 14 + 1.001 both lie beyond 15. The window here is 1
    // throughout, so the zeros come from the kernel builder itself.
    d.BuildKernelSine(taps, Rectangular, 1);
    EXPECT_EQ(taps[0] == 0.0, e.firstZero) << e.delay;
    EXPECT_EQ(taps[29] == 0.0, e.lastZero) << e.delay;
  }
}

TEST(ScaleToSum, ScalesOnlyTheStridedValues) {
  double v[6] = {1, 100, 2, 100, 5, 100};
  ScaleToSum(v, 3, 1.0, 2);
  EXPECT_DOUBLE_EQ(v[0] + v[2] + v[4], 1.0);
  // The strided sum is 1 + 2 + 5 = 8, so 5 becomes 5 / 8.
  EXPECT_DOUBLE_EQ(v[4], 0.625);
  EXPECT_EQ(v[1], 100);
  double zero[2] = {1, -1};
  ScaleToSum(zero, 2, 1.0, 1);
  // A sum of 0 cannot be scaled to 1, and the values stay as they were.
  EXPECT_EQ(zero[0], 1);
}

TEST(QuadraticFitCoeffs, IsExactForQuadraticsAndInterpolatesSmoothData) {
  struct Case {
    double y[8];
    // The fit is c0 + c1 f + c2 f^2 with f counted from y[3]: for the squares, (3 + f)^2 = 9 + 6 f
    // + f^2.
    double c0, c1, c2;
  };
  const Case cases[] = {
      {{0, 1, 2, 3, 4, 5, 6, 7}, 3, 1, 0},
      {{0, 1, 4, 9, 16, 25, 36, 49}, 9, 6, 1},
      {{2, 2, 2, 2, 2, 2, 2, 2}, 2, 0, 0},
  };
  for (const Case& c : cases) {
    double out[3];
    QuadraticFitCoeffs(out, c.y);
    EXPECT_NEAR(out[0], c.c0, 1e-12);
    EXPECT_NEAR(out[1], c.c1, 1e-12);
    EXPECT_NEAR(out[2], c.c2, 1e-12);
  }
  // A finely sampled sine between its fourth and fifth sample.
  const double step = 0.01;
  double y[8];
  for (int k = 0; k < 8; ++k) y[k] = std::sin(1 + k * step);
  double out[3];
  QuadraticFitCoeffs(out, y);
  for (double f = 0; f < 1; f += 0.125)
    EXPECT_NEAR(out[0] + out[1] * f + out[2] * f * f, std::sin(1 + (3 + f) * step), 3e-7) << f;
}

}  // namespace
