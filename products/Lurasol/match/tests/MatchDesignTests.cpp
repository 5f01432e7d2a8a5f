#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "products/Lurasol/dsp/NaturalOrderFft.h"
#include "products/Lurasol/match/BuiltInReferences.h"
#include "products/Lurasol/match/CurveSmooth.h"
#include "products/Lurasol/match/MatchDesign.h"

namespace {

constexpr int kN = kMatchKernelLength;
constexpr double kRate = 48000;

double Db(double v) { return 20 * std::log10(v); }

// The analyser's sixth-octave grid: 10 2^(i / 6) Hz, the last band 22000 Hz.
SpectrumCurve AnalyserGrid() {
  SpectrumCurve c;
  c.Allocate(kMatchBandCount);
  for (int i = 0; i < kMatchBandCount; ++i) c.frequencies[i] = 10 * std::exp2(i / 6.0);
  c.frequencies[kMatchBandCount - 1] = 22000;
  return c;
}

// |H| in dB of a kernel at every bin up to n / 2.
std::vector<double> MagnitudeDb(const std::vector<double>& kernel) {
  const int n = int(kernel.size());
  std::vector<double> d(2 * size_t(n), 0.0);
  for (int m = 0; m < n; ++m) d[2 * size_t(m)] = kernel[size_t(m)];
  EXPECT_TRUE(ComplexFftForwardInPlace(d.data(), n));
  std::vector<double> out(size_t(n / 2 + 1));
  for (int k = 0; k <= n / 2; ++k) out[size_t(k)] = Db(std::hypot(d[2 * size_t(k)], d[2 * size_t(k) + 1]));
  return out;
}

TEST(EvaluateCurveSmooth, PassesThroughItsPointsAndFollowsAStraightLine) {
  const double xs[] = {1, 2, 4, 8, 9}, line[] = {3, 5, 9, 17, 19}, bumpy[] = {0, 6, -3, 2, 10};
  for (int i = 1; i < 5; ++i) EXPECT_NEAR(EvaluateCurveSmooth(xs, bumpy, 5, xs[i]), bumpy[i], 0.05) << i;
  // Collinear points give the line itself, inside (to the bisection's 0.01 in x) and beyond.
  for (double x : {-2.0, 0.5, 1.5, 3.0, 6.2, 8.7, 12.0}) EXPECT_NEAR(EvaluateCurveSmooth(xs, line, 5, x), 2 * x + 1, 0.03) << x;
  EXPECT_EQ(EvaluateCurveSmooth(xs, line, 5, std::nan("")), 0.0);
  // Between two points it stays between their levels when its neighbours do not pull it out.
  const double steps[] = {0, 0, 10, 10, 10};
  for (double x = 2; x <= 4; x += 0.1) {
    const double y = EvaluateCurveSmooth(xs, steps, 5, x);
    EXPECT_GE(y, -0.5);
    EXPECT_LE(y, 10.5);
  }
}

TEST(BuiltInReferences, HoldTheGivenBandsAndTheRowGrids) {
  struct Given {
    int record;
    double v10, v100, v1k, v10k, v20k;
  };
  const Given given[] = {{0, 3.2e-05, 0.040447, 0.013445, 0.001908, 0.00011},
                         {1, 2.8e-05, 0.04715, 0.011469, 0.001626, 9.4e-05},
                         {2, 3.8e-05, 0.048593, 0.01252, 0.000754, 4.2e-05},
                         {3, 7.7e-05, 0.041173, 0.007263, 0.001843, 0.000119}};
  for (const Given& g : given) {
    const SEPCREFDATA2& r = BuiltInReference(g.record);
    EXPECT_EQ(r.version, 3);
    const SEPCREFDATA2::Row& row = r.rows[kMatchRow];
    ASSERT_EQ(row.count, 67);
    const int at[] = {0, 20, 40, 60, 66};
    const double want[] = {g.v10, g.v100, g.v1k, g.v10k, g.v20k};
    for (int a = 0; a < 5; ++a) EXPECT_EQ(row.values[at[a]], want[a]) << g.record << " " << a;
    // The finer rows pass the same bands at the same values.
    EXPECT_EQ(r.rows[4].values[80], g.v100);
    EXPECT_EQ(r.rows[3].values[120], g.v10k);
    // One smooth curve: finite, positive and without steps between sixth octaves.
    for (int k = 0; k < row.count; ++k) {
      ASSERT_TRUE(std::isfinite(row.values[k]) && row.values[k] > 0) << k;
      if (k > 0) {
        EXPECT_LT(std::abs(Db(row.values[k]) - Db(row.values[k - 1])), 6.0) << g.record << " " << k;
      }
    }
  }
  const int counts[] = {12, 34, 67, 133, 265};
  for (int r = 0; r < SEPCREFDATA2::kRows; ++r) {
    const SEPCREFDATA2::Row& row = BuiltInReference(0).rows[r];
    EXPECT_EQ(row.index, r);
    EXPECT_EQ(row.count, counts[r]);
    EXPECT_EQ(row.frequencies[0], 10.0);
    EXPECT_EQ(row.frequencies[row.count - 1], 20480.0);
  }
  const SEPCREFDATA2::Row& six = BuiltInReference(1).rows[2];
  const double start[] = {10, 11.2, 12.6, 14.1, 15.9, 17.8, 20, 22.4};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(six.frequencies[k], start[k]);
  EXPECT_EQ(six.frequencies[64], 16255.0);
  EXPECT_EQ(six.frequencies[65], 18245.6);
  SpectrumCurve fallback;
  ASSERT_TRUE(fallback.LoadBuiltInDefault());
  EXPECT_EQ(fallback.count, 67);
  EXPECT_EQ(fallback.values[20], 0.040447);
}

TEST(ComputeDifferenceCurve, CentresTheLevelDifferenceInTheMidBand) {
  const SEPCREFDATA2::Row& ref = BuiltInReference(2).rows[kMatchRow];
  SpectrumCurve capture = AnalyserGrid(), diff = AnalyserGrid();
  // A capture equal to the reference: flat, no offset.
  std::copy_n(ref.values, ref.count, capture.values.get());
  EXPECT_EQ(ComputeDifferenceCurve(ref.count, ref.values, ref.frequencies, {}, capture, diff, kRate), 0.0);
  for (int i = 0; i < diff.count; ++i) EXPECT_NEAR(diff.values[i], 0.0, 1e-12) << i;

  // The capture 6 dB under the reference everywhere but one mid band that is silent: that band
  // reads reference + 144 dB, the others 6 dB, and the offset centres both extremes.
  for (int i = 0; i < ref.count; ++i) capture.values[i] = ref.values[i] / std::pow(10, 6 / 20.0);
  capture.values[30] = 0;
  const double top = Db(ref.values[30]) + 144;
  const double offset = ComputeDifferenceCurve(ref.count, ref.values, ref.frequencies, {}, capture, diff, kRate);
  EXPECT_NEAR(offset, (6 + top) / 2, 1e-9);
  EXPECT_NEAR(diff.values[10], 6 - offset, 1e-9);
  EXPECT_NEAR(diff.values[30], top - offset, 1e-9);

  // At 32 kHz the bands above 16 kHz are outside: 0 dB before the centring.
  for (int i = 0; i < ref.count; ++i) capture.values[i] = ref.values[i] / 2;
  const double o32 = ComputeDifferenceCurve(ref.count, ref.values, ref.frequencies, {}, capture, diff, 32000);
  EXPECT_NEAR(o32, Db(2), 1e-9);
  for (int i = 0; i < ref.count; ++i)
    EXPECT_NEAR(diff.values[i], ref.frequencies[i] > 16000 ? -o32 : 0.0, 1e-9) << i;
}

// A difference curve of the analyser's grid with value(octaves from 10 Hz) in every band.
template <typename Shape>
SpectrumCurve Curve(Shape shape) {
  SpectrumCurve c = AnalyserGrid();
  for (int i = 0; i < c.count; ++i) c.values[i] = shape(std::log2(c.frequencies[i] / 10));
  return c;
}

TEST(BuildMatchKernel, AFlatCurveIsADelayedOrPlainUnitImpulse) {
  for (double level : {0.0, -6.0}) {
    const SpectrumCurve flat = Curve([&](double) { return level; });
    for (bool linear : {false, true}) {
      std::vector<double> k(kN, 1.0);
      ASSERT_TRUE(BuildMatchKernel(k.data(), kN, flat, kRate, linear));
      const int peak = linear ? kLinearPhaseDelay : 0;
      for (int m = 0; m < kN; ++m)
        ASSERT_NEAR(k[size_t(m)], m == peak ? std::pow(10, level / 20) : 0.0, 1e-9) << linear << " " << m;
    }
  }
}

// A tilt of -3 dB per octave with a 4 dB ripple: each phase meets every band's level at the bin
// nearest it, and the minimum-phase kernel is causal with the linear-phase magnitude.
TEST(BuildMatchKernel, FollowsTheCurveInBothPhases) {
  const SpectrumCurve curve = Curve([](double oct) { return -3 * (oct - 7) + 4 * std::sin(oct * std::numbers::pi / 2); });
  std::vector<double> lin(kN), min(kN);
  ASSERT_TRUE(BuildMatchKernel(lin.data(), kN, curve, kRate, true));
  ASSERT_TRUE(BuildMatchKernel(min.data(), kN, curve, kRate, false));
  const std::vector<double> a = MagnitudeDb(lin), b = MagnitudeDb(min);
  for (int i = 0; i < curve.count; ++i) {
    const double f = curve.frequencies[i];
    if (f < 50 || f > 16000) continue;
    const int bin = int(std::lround(f * kN / kRate));
    EXPECT_NEAR(a[size_t(bin)], curve.values[i], 0.3) << f;
  }
  for (int bin = int(20 * kN / kRate); bin <= int(20000 * kN / kRate); ++bin)
    ASSERT_NEAR(b[size_t(bin)], a[size_t(bin)], 0.05) << bin * kRate / kN;
  double total = 0, tail = 0;
  for (int m = 0; m < kN; ++m) {
    total += min[size_t(m)] * min[size_t(m)];
    if (m >= 3 * kN / 4) tail += min[size_t(m)] * min[size_t(m)];
  }
  EXPECT_LT(tail, 1e-8 * total);
  // The linear-phase kernel is symmetric about its delay.
  for (int j = 1; j < 2000; ++j) ASSERT_NEAR(lin[size_t(kLinearPhaseDelay + j)], lin[size_t(kLinearPhaseDelay - j)], 1e-12);
}

TEST(BuildMatchKernel, HoldsTheEndBandsAtHighRatesAndRefusesWhatItCannotBuild) {
  // A steep top: straight on it would reach hundreds of dB at 96 kHz; held, it stays at the
  // last band's level.
  const SpectrumCurve steep = Curve([](double oct) { return oct > 10.5 ? 12.0 : 0.0; });
  std::vector<double> k(kN);
  ASSERT_TRUE(BuildMatchKernel(k.data(), kN, steep, 192000, true));
  const std::vector<double> m = MagnitudeDb(k);
  EXPECT_NEAR(m[size_t(kN / 2)], 12.0, 0.01);
  EXPECT_NEAR(m[size_t(kN / 4)], 12.0, 0.01);
  std::vector<double> untouched(64, 7.0);
  SpectrumCurve one;
  one.Allocate(1);
  EXPECT_FALSE(BuildMatchKernel(untouched.data(), 64, one, kRate, true));
  EXPECT_FALSE(BuildMatchKernel(untouched.data(), 63, steep, kRate, true));
  for (double v : untouched) EXPECT_EQ(v, 7.0);
}

}  // namespace
