/*
 * Checks the natural-order FFT pair in three ways: against phasors known in closed form, against a
 * reference DFT's sums, and against each other in a round trip. Impulses and round trips run over
 * the full list of sizes, while the sums stop at 1024. The last test passes sizes and pointers the
 * pair must refuse and compares the buffer afterwards.
 */
#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "framework/dsp/tests/DftReference.h"
#include "products/Lurasol/dsp/NaturalOrderFft.h"

namespace {

using dftref::Complex;

std::vector<int> AllSizes() { return dftref::PowersOfTwo(2, kFftMaxSize); }

double Largest(const std::vector<double>& v) {
  double m = 0;
  for (double x : v) m = std::max(m, std::abs(x));
  return m;
}

TEST(NaturalOrderFft, ImpulsesGiveTheirPhasorsInNaturalOrderAtEverySize) {
  for (int n : AllSizes()) {
    std::vector<double> d(2 * size_t(n), 0.0);
    d[0] = 1.0;
    ASSERT_TRUE(ComplexFftForwardInPlace(d.data(), n));
    // Exact equality holds because the 1 only meets zeros and products with zero, so nothing is
    // rounded, and a -0.0 passes as 0.0.
    for (int k = 0; k < n; ++k) ASSERT_TRUE(d[2 * k] == 1.0 && d[2 * k + 1] == 0.0) << n << " bin " << k;

    // 1 at index 1: e^(+2 pi i k / n) at bin k.
    std::fill(d.begin(), d.end(), 0.0);
    // d[2] is the real part of sample 1. For n = 4, bin 1 must then be +i; a flipped exponent sign
    // or swapped bins 1 and 3 would give -i.
    d[2] = 1.0;
    ASSERT_TRUE(ComplexFftForwardInPlace(d.data(), n));
    double worst = 0;
    for (int k = 0; k < n; ++k) {
      const double angle = 2 * std::numbers::pi * k / n;
      worst = std::max({worst, std::abs(d[2 * k] - std::cos(angle)), std::abs(d[2 * k + 1] - std::sin(angle))});
    }
    EXPECT_LT(worst, 1e-12) << n;
  }
}

// Both directions against the defining sums: forward with e^(+...) unscaled, inverse with
// e^(-...) and 1 / n.
TEST(NaturalOrderFft, ForwardAndInverseAreTheDefiningSums) {
  for (int n = 2; n <= 1024; n *= 2) {
    const std::vector<double> raw = dftref::RandomSignal(2 * size_t(n), unsigned(n));
    std::vector<Complex> x(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) x[size_t(i)] = Complex(raw[2 * i], raw[2 * i + 1]);
    const std::vector<Complex> forward = dftref::Dft(x, +1), backward = dftref::Dft(x, -1);
    std::vector<double> f = raw, b = raw;
    ASSERT_TRUE(ComplexFftForwardInPlace(f.data(), n));
    ASSERT_TRUE(ComplexFftInverseInPlace(b.data(), n));
    double worstForward = 0, worstInverse = 0;
    for (int k = 0; k < n; ++k) {
      worstForward = std::max(worstForward, std::abs(Complex(f[2 * k], f[2 * k + 1]) - forward[size_t(k)]));
      worstInverse = std::max(worstInverse, std::abs(Complex(b[2 * k], b[2 * k + 1]) - backward[size_t(k)] / double(n)));
    }
    // The unscaled forward sums grow with n, so their error limit does too; the inverse is divided
    // by n and keeps a fixed one.
    EXPECT_LT(worstForward, 1e-13 * n) << n;
    EXPECT_LT(worstInverse, 1e-13) << n;
  }
}

TEST(NaturalOrderFft, InverseUndoesForwardAtEverySize) {
  for (int n : AllSizes()) {
    const std::vector<double> x = dftref::RandomSignal(2 * size_t(n), unsigned(7 * n));
    std::vector<double> d = x;
    ASSERT_TRUE(ComplexFftForwardInPlace(d.data(), n));
    ASSERT_TRUE(ComplexFftInverseInPlace(d.data(), n));
    double worst = 0;
    for (size_t i = 0; i < d.size(); ++i) worst = std::max(worst, std::abs(d[i] - x[i]));
    EXPECT_LT(worst / Largest(x), 1e-12) << n;
  }
}

TEST(NaturalOrderFft, OtherSizesAndNoDataAreRefusedAndLeaveTheDataAlone) {
  std::vector<double> d = dftref::RandomSignal(2 * 4096, 3);
  const std::vector<double> before = d;
  // 1 is a power of two below the smallest size and 2 * kFftMaxSize one above the largest; 6, 12
  // and 1000 are even but not powers of two.
  for (int n : {0, 1, 3, 6, 12, 1000, -8, 2 * kFftMaxSize}) {
    EXPECT_FALSE(ComplexFftForwardInPlace(d.data(), n)) << n;
    EXPECT_FALSE(ComplexFftInverseInPlace(d.data(), n)) << n;
  }
  EXPECT_EQ(d, before);
  EXPECT_FALSE(ComplexFftForwardInPlace(nullptr, 64));
  EXPECT_FALSE(ComplexFftInverseInPlace(nullptr, 64));
}

}  // namespace
