/*
 * Checks two in-place power-of-two transforms against a directly computed reference sum,
 * closed-form signals and round trips. Sign 1 runs forward without scaling, and sign -1 runs back
 * with the 1/size factor included, so a forward and inverse pair needs no rescaling by the caller.
 * Spectra are interleaved real and imaginary doubles. A real signal of n samples needs a buffer of
 * n + 2, because bins 0 to n/2 take one more pair than the samples fill.
 */
#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "framework/dsp/RadixTwoFft.h"
#include "framework/dsp/tests/DftReference.h"

namespace {

using dftref::Complex;

TEST(RadixTwoComplexFft, MatchesTheDefiningSumForBothSigns) {
  for (int count : {1, 2, 4, 8, 32, 256, 1024}) {
    const std::vector<double> x = dftref::RandomSignal(2 * count, count);
    std::vector<Complex> xc(count);
    for (int i = 0; i < count; ++i) xc[i] = Complex(x[2 * i], x[2 * i + 1]);
    for (int sign : {1, -1}) {
      const std::vector<Complex> expected = dftref::Dft(xc, sign);
      std::vector<double> data = x;
      RadixTwoComplexFft(data.data(), count, sign);
      // The reference sum is unscaled for both signs, so only the inverse's expectation is
      // divided: for count 8 each bin is multiplied by 0.125.
      const double scale = sign == -1 ? 1.0 / count : 1.0;
      for (int k = 0; k < count; ++k) {
        EXPECT_NEAR(data[2 * k], expected[k].real() * scale, 1e-11 * count) << count << " " << sign << " " << k;
        EXPECT_NEAR(data[2 * k + 1], expected[k].imag() * scale, 1e-11 * count);
      }
    }
  }
}

TEST(RadixTwoComplexFft, InverseUndoesForward) {
  for (int count : {2, 64, 4096, 65536}) {
    const std::vector<double> x = dftref::RandomSignal(2 * count, 7);
    std::vector<double> data = x;
    RadixTwoComplexFft(data.data(), count, 1);
    RadixTwoComplexFft(data.data(), count, -1);
    for (int i = 0; i < 2 * count; ++i) ASSERT_NEAR(data[i], x[i], 1e-12) << count << " " << i;
  }
}

TEST(RealFftInPlace, ConstantsAlternationAndSinusoids) {
  for (int n : {2, 4, 16, 1024}) {
    std::vector<double> ones(n + 2, 1.0);
    RealFftInPlace(ones.data(), n, 1);
    EXPECT_NEAR(ones[0], n, 1e-12);
    for (int i = 1; i < n + 2; ++i) EXPECT_NEAR(ones[i], 0.0, 1e-12) << n << " " << i;

    std::vector<double> alternating(n + 2, 0.0);
    for (int i = 0; i < n; ++i) alternating[i] = (i % 2) ? -1.0 : 1.0;
    RealFftInPlace(alternating.data(), n, 1);
    // The alternating signal lies wholly in bin n/2, whose real part is at index 2 * (n/2) = n:
    // for n = 4, data[4] is 4 and the rest are zero.
    for (int i = 0; i < n + 2; ++i) EXPECT_NEAR(alternating[i], i == n ? n : 0.0, 1e-12) << n << " " << i;
  }
  // Positive exponent: a sine lands at +n/2 in the imaginary part of its bin.
  const int n = 256;
  // Bins 0 and n/2 = 128 are left out because a sine there samples to zero and a cosine sums to n,
  // not n/2.
  for (int m : {1, 5, 64, 127}) {
    std::vector<double> c(n + 2, 0.0), s(n + 2, 0.0);
    for (int j = 0; j < n; ++j) {
      c[j] = std::cos(2 * std::numbers::pi * m * j / n);
      s[j] = std::sin(2 * std::numbers::pi * m * j / n);
    }
    RealFftInPlace(c.data(), n, 1);
    RealFftInPlace(s.data(), n, 1);
    for (int i = 0; i < n + 2; ++i) {
      EXPECT_NEAR(c[i], i == 2 * m ? n / 2.0 : 0.0, 1e-11) << m << " " << i;
      EXPECT_NEAR(s[i], i == 2 * m + 1 ? n / 2.0 : 0.0, 1e-11) << m << " " << i;
    }
  }
}

TEST(RealFftInPlace, MatchesTheDefiningSumAndInverts) {
  for (int n : {2, 4, 8, 64, 512, 8192}) {
    const std::vector<double> x = dftref::RandomSignal(n, n);
    std::vector<double> data(x);
    // The filler in the last two slots must be overwritten by bin n/2, which the loop below
    // compares at k = n/2.
    data.resize(n + 2, 123.0);
    RealFftInPlace(data.data(), n, 1);
    // Length 8192 is checked by the round trip alone.
    if (n <= 512) {
      std::vector<Complex> xc(x.begin(), x.end());
      const std::vector<Complex> expected = dftref::Dft(xc, 1);
      for (int k = 0; k <= n / 2; ++k) {
        EXPECT_NEAR(data[2 * k], expected[k].real(), 1e-11 * n) << n << " " << k;
        EXPECT_NEAR(data[2 * k + 1], expected[k].imag(), 1e-11 * n) << n << " " << k;
      }
    }
    RealFftInPlace(data.data(), n, -1);
    for (int i = 0; i < n; ++i) ASSERT_NEAR(data[i], x[i], 1e-12) << n << " " << i;
    // The inverse leaves exact zeros in the two slots past the samples.
    EXPECT_EQ(data[n], 0.0);
    EXPECT_EQ(data[n + 1], 0.0);
  }
}

TEST(RealFftInPlace, OtherSignsDoNothing) {
  std::vector<double> data = {1, 2, 3, 4, 5, 6};
  const std::vector<double> before = data;
  RealFftInPlace(data.data(), 4, 0);
  RealFftInPlace(data.data(), 4, 2);
  EXPECT_EQ(data, before);
}

}  // namespace
