#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "products/Lurasol/dsp/MinimumPhase.h"
#include "products/Lurasol/dsp/NaturalOrderFft.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kN = 4096;

// The one-pole low pass (1 - a) / (1 - a e^(-i w)) at bin k of n.
std::complex<double> OnePole(double a, int k, int n) {
  return (1 - a) / (1.0 - a * std::polar(1.0, -2 * kPi * k / n));
}

// A kernel's spectrum in natural order (the imaginary parts of the kernel 0).
std::vector<double> Spectrum(const std::vector<double>& kernel, int n) {
  std::vector<double> d(2 * size_t(n), 0.0);
  for (size_t m = 0; m < kernel.size(); ++m) d[2 * m] = kernel[m];
  EXPECT_TRUE(ComplexFftForwardInPlace(d.data(), n));
  return d;
}

// The kernel the equalisers build from a magnitude response: every bin real |H[k]|, given the
// minimum phase, transformed back. Returns the complex kernel, interleaved.
std::vector<double> MinimumPhaseKernel(const std::vector<double>& magnitude) {
  const int n = int(magnitude.size());
  std::vector<double> d(2 * size_t(n), 0.0);
  for (int k = 0; k < n; ++k) d[2 * size_t(k)] = magnitude[size_t(k)];
  EXPECT_TRUE(MakeMinimumPhaseInPlace(d.data(), n));
  EXPECT_TRUE(ComplexFftInverseInPlace(d.data(), n));
  return d;
}

double LargestImaginary(const std::vector<double>& d) {
  double m = 0;
  for (size_t i = 1; i < d.size(); i += 2) m = std::max(m, std::abs(d[i]));
  return m;
}

TEST(FoldCepstrumToMinimumPhase, AFlatMagnitudeHasNoPhase) {
  for (int n : {2, 4, 64, kN}) {
    std::vector<double> d(2 * size_t(n), 0.0);
    ASSERT_TRUE(FoldCepstrumToMinimumPhase(d.data(), n));
    for (double v : d) ASSERT_EQ(v, 0.0) << n;
  }
}

// The one-pole low pass is minimum phase: the fold of its log magnitude gives its own phase,
// -atan2(a sin w, 1 - a cos w), and keeps the log magnitude.
TEST(FoldCepstrumToMinimumPhase, GivesTheOnePolesOwnPhase) {
  const double a = 0.9;
  std::vector<double> d(2 * size_t(kN), 0.0);
  for (int k = 0; k < kN; ++k) d[2 * k] = std::log(std::abs(OnePole(a, k, kN)));
  const std::vector<double> logMagnitude = d;
  ASSERT_TRUE(FoldCepstrumToMinimumPhase(d.data(), kN));
  double worstPhase = 0, worstMagnitude = 0;
  for (int k = 0; k < kN; ++k) {
    const double w = 2 * kPi * k / kN;
    worstPhase = std::max(worstPhase, std::abs(d[2 * k + 1] + std::atan2(a * std::sin(w), 1 - a * std::cos(w))));
    worstMagnitude = std::max(worstMagnitude, std::abs(d[2 * k] - logMagnitude[2 * k]));
  }
  EXPECT_LT(worstPhase, 1e-10);
  EXPECT_LT(worstMagnitude, 1e-12);
}

// From the magnitude of the one-pole low pass the kernel is its impulse response (1 - a) a^m,
// from index 0 on, and nothing at the end of the array (before index 0, circularly).
TEST(MakeMinimumPhaseInPlace, TheOnePolesMagnitudeGivesItsCausalImpulseResponse) {
  const double a = 0.9;
  std::vector<double> magnitude(kN);
  for (int k = 0; k < kN; ++k) magnitude[size_t(k)] = std::abs(OnePole(a, k, kN));
  const std::vector<double> h = MinimumPhaseKernel(magnitude);
  double worst = 0, late = 0;
  for (int m = 0; m < kN; ++m) {
    worst = std::max(worst, std::abs(h[2 * m] - (1 - a) * std::pow(a, m)));
    if (m >= kN / 2) late += h[2 * m] * h[2 * m];
  }
  EXPECT_LT(worst, 1e-9);
  EXPECT_LT(late, 1e-20);
  EXPECT_LT(LargestImaginary(h), 1e-12);
}

// A linear-phase FIR (a boost of up to 6 dB between 0.05 and 0.15 of the rate, 63 taps centred
// on tap 31): the kernel of its magnitude has that magnitude, is causal, and holds at every index
// at least as much of its energy as the original does by then.
TEST(MakeMinimumPhaseInPlace, ALinearPhaseFirsMagnitudeGivesTheEarliestKernelOfThatMagnitude) {
  constexpr int kTaps = 63, kCentre = 31;
  std::vector<double> fir(kTaps, 0.0);
  for (int m = 0; m < kTaps; ++m) {
    const int i = m - kCentre;
    const double band = i == 0 ? 2 * (0.15 - 0.05) : (std::sin(2 * kPi * 0.15 * i) - std::sin(2 * kPi * 0.05 * i)) / (kPi * i);
    const double hann = 0.5 + 0.5 * std::cos(kPi * i / (kCentre + 1));
    fir[size_t(m)] = band * hann + (i == 0 ? 1.0 : 0.0);
  }
  const std::vector<double> spectrum = Spectrum(fir, kN);
  std::vector<double> magnitude(kN);
  for (int k = 0; k < kN; ++k) magnitude[size_t(k)] = std::hypot(spectrum[2 * k], spectrum[2 * k + 1]);
  const std::vector<double> h = MinimumPhaseKernel(magnitude);
  EXPECT_LT(LargestImaginary(h), 1e-12);

  std::vector<double> real(kN);
  for (int m = 0; m < kN; ++m) real[size_t(m)] = h[2 * m];
  const std::vector<double> response = Spectrum(real, kN);
  double worstDb = 0;
  for (int k = 0; k < kN; ++k)
    worstDb = std::max(worstDb, std::abs(20 * std::log10(std::hypot(response[2 * k], response[2 * k + 1]) / magnitude[size_t(k)])));
  EXPECT_LT(worstDb, 0.01);

  double total = 0, beyond = 0;
  for (int m = 0; m < kN; ++m) {
    total += real[size_t(m)] * real[size_t(m)];
    if (m >= 2 * kTaps) beyond += real[size_t(m)] * real[size_t(m)];
  }
  EXPECT_LT(beyond, 1e-12 * total);

  double mine = 0, original = 0, worstLag = 0;
  for (int m = 0; m < kN; ++m) {
    mine += real[size_t(m)] * real[size_t(m)];
    if (m < kTaps) original += fir[size_t(m)] * fir[size_t(m)];
    worstLag = std::max(worstLag, original - mine);
    if (m == 4) {
      EXPECT_GT(mine, 0.5 * total);
      EXPECT_LT(original, 0.01 * total);
    }
  }
  EXPECT_LT(worstLag, 1e-12 * total);
}

// A bin of magnitude 0 (a notch) would make its logarithm infinite and every sample of the
// kernel not a number; counted at -144 dB it leaves a finite kernel with the notch in place.
TEST(MakeMinimumPhaseInPlace, ZeroBinsGiveAFiniteKernelWithTheirZeros) {
  std::vector<double> magnitude(kN, 1.0);
  magnitude[kN / 8] = magnitude[kN - kN / 8] = 0.0;
  const std::vector<double> h = MinimumPhaseKernel(magnitude);
  for (double v : h) ASSERT_TRUE(std::isfinite(v));
  std::vector<double> real(kN);
  for (int m = 0; m < kN; ++m) real[size_t(m)] = h[2 * m];
  const std::vector<double> response = Spectrum(real, kN);
  EXPECT_LT(std::hypot(response[2 * (kN / 8)], response[2 * (kN / 8) + 1]), 1e-12);
  EXPECT_NEAR(std::hypot(response[2], response[3]), 1.0, 1e-9);
}

TEST(MakeMinimumPhaseInPlace, OtherSizesAndNoDataAreRefused) {
  std::vector<double> d(2 * 64, 0.5);
  const std::vector<double> before = d;
  for (int n : {0, 1, 3, 48, -2, 2 * kFftMaxSize}) {
    EXPECT_FALSE(MakeMinimumPhaseInPlace(d.data(), n)) << n;
    EXPECT_FALSE(FoldCepstrumToMinimumPhase(d.data(), n)) << n;
  }
  EXPECT_EQ(d, before);
  EXPECT_FALSE(MakeMinimumPhaseInPlace(nullptr, 64));
  EXPECT_FALSE(FoldCepstrumToMinimumPhase(nullptr, 64));
}

}  // namespace
