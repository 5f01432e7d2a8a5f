/*
 * Checks the analysis windows against closed-form values worked out in the tests themselves. Most
 * cases go through the Window helper, which picks a window by type number and frees the array
 * afterwards; Sinc and KaiserWindow are also called directly. The tests cover raw shapes first,
 * then scaling to a sum of one, then the smallest counts.
 */
#include <cmath>
#include <memory>
#include <numbers>

#include <gtest/gtest.h>

#include "framework/dsp/Windows.h"

namespace {

// Takes ownership of the array MakeWindow returns and releases it with delete[], so MakeWindow has
// to allocate with new[]. A null result just gives an empty pointer.
std::unique_ptr<double[]> Window(int count, int type, int normalise) {
  return std::unique_ptr<double[]>(MakeWindow(count, type, normalise));
}

TEST(Sinc, IsOneNearZeroAndSinOverXElsewhere) {
  EXPECT_EQ(Sinc(0.0), 1.0);
  EXPECT_EQ(Sinc(1e-15), 1.0);
  EXPECT_EQ(Sinc(-1e-15), 1.0);
  EXPECT_EQ(Sinc(1e-13), std::sin(1e-13) / 1e-13);
  EXPECT_DOUBLE_EQ(Sinc(std::numbers::pi / 2), 2 / std::numbers::pi);
  // In double precision sin(pi) is about 1.2e-16, so the quotient is about 3.9e-17 rather than
  // exactly zero.
  EXPECT_NEAR(Sinc(std::numbers::pi), 0.0, 1e-16);
}

TEST(MakeWindow, KnownValuesAtEndsAndCentre) {
  // An odd count puts i = (N - 1)/2 at the centre of every cosine-sum window.
  constexpr int N = 101;
  struct Case {
    int type;
    double end;
    double centre;
  } cases[] = {
      {1, 0.0, 1.0},                           // Blackman
      {6, 1.0, 1.0},                           // rectangular
      {7, 0.0, 1.0},                           // Hann
      {8, 0.0, 1.0},                           // triangular
      {9, 6.000056537e-05, 1.0},               // four-term Blackman-Harris
      {10, 0.0, 4.636},                        // flat top, peak not 1
      {11, 0.0, 1.0},                          // squared Hann
      {13, 6.3332742e-08, 1.0},                // seven-term Blackman-Harris
      {0, 0.07672, 1.0},                       // Hamming, also for unknown types
      {14, 0.07672, 1.0},
      {-3, 0.07672, 1.0},
  };
  for (const Case& c : cases) {
    auto w = Window(N, c.type, 0);
    ASSERT_TRUE(w);
    EXPECT_NEAR(w[0], c.end, 1e-9) << "type " << c.type;
    EXPECT_NEAR(w[N - 1], c.end, 1e-9) << "type " << c.type;
    EXPECT_NEAR(w[N / 2], c.centre, 1e-9) << "type " << c.type;
    for (int i = 0; i < N; ++i) EXPECT_NEAR(w[i], w[N - 1 - i], 1e-12) << "type " << c.type << " symmetric";
  }
  // With N = 101, index 25 is a quarter of the 100 steps: Hann gives 0.5 * (1 - cos(pi / 2)) =
  // 0.5, and the triangle is halfway up its slope.
  auto hann = Window(N, 7, 0);
  EXPECT_NEAR(hann[25], 0.5, 1e-12);  // a quarter of the way
  auto triangle = Window(N, 8, 0);
  EXPECT_NEAR(triangle[25], 0.5, 1e-12);
}

// The centre is n / 2.0, not (n - 1) / 2. For 64 it falls on sample 32, where y is 0; for 65 it is
// 32.5, between two samples, so no sample reaches the exact peak.
TEST(MakeWindow, SincWindowIsCentredOnTheExactHalf) {
  for (int n : {64, 65}) {
    auto w = Window(n, 12, 0);
    for (int i = 0; i < n; ++i) {
      const double y = (i - n / 2.0) / (4 * std::numbers::pi);
      EXPECT_DOUBLE_EQ(w[i], y == 0 ? 1.0 : std::sin(y) / y) << n << " " << i;
    }
  }
}

TEST(KaiserWindow, ValuesFollowTheBesselFunctionOverHalfTheRange) {
  // k = -2..2 over N - 1 = 4: the ends sit at r = 1/2, not at the edge of the window.
  auto w = Window(5, 2, 0);
  const double i0 = std::cyl_bessel_i(0.0, 4.0);
  for (int i = 0; i < 5; ++i) {
    const double r = (i - 2) / 4.0;
    EXPECT_NEAR(w[i], std::cyl_bessel_i(0.0, 4.0 * std::sqrt(1 - r * r)) / i0, 1e-14) << i;
  }
  EXPECT_NEAR(w[0], 0.633, 0.001);

  // Types 2 to 5 differ only in beta, listed here in type order.
  const double betas[] = {4, 5, 6, 8};
  for (int type = 2; type <= 5; ++type) {
    auto even = Window(64, type, 0);
    EXPECT_LT(even[0], even[63]) << "k runs -32..31";
    EXPECT_DOUBLE_EQ(even[32], 1.0);
    const double r = -32.0 / 63;
    EXPECT_NEAR(even[0], std::cyl_bessel_i(0.0, betas[type - 2] * std::sqrt(1 - r * r)) /
                             std::cyl_bessel_i(0.0, betas[type - 2]), 1e-13);
  }

  double values[7];
  EXPECT_EQ(KaiserWindow(values, 7, 6.0, 1), values);
  double sum = 0;
  for (double v : values) sum += v;
  EXPECT_NEAR(sum, 1.0, 1e-15);
}

TEST(MakeWindow, NormalisedWindowsSumToOne) {
  for (int type = 0; type <= 14; ++type)
    for (int n : {2, 31, 1024}) {
      auto w = Window(n, type, 1);
      double sum = 0;
      for (int i = 0; i < n; ++i) sum += w[i];
      // With two samples both are ends, so a Hann window sums to 0. The sum must still be finite
      // here: a NaN from dividing by zero would fail this comparison and then the expectation
      // below.
      if (n == 2 && std::fabs(sum) < 1e-12) continue;  // zero at both ends: nothing to scale
      EXPECT_NEAR(sum, 1.0, 1e-12) << "type " << type << " count " << n;
    }
  auto flat = Window(16, 6, 1);
  for (int i = 0; i < 16; ++i) EXPECT_DOUBLE_EQ(flat[i], 1.0 / 16);
}

// Zero and negative counts give null, while a single sample is 1.0 even for types whose ends are
// zero.
TEST(MakeWindow, CountsBelowTwo) {
  EXPECT_EQ(MakeWindow(0, 7, 0), nullptr);
  EXPECT_EQ(MakeWindow(-4, 7, 0), nullptr);
  for (int type = 0; type <= 14; ++type) {
    auto w = Window(1, type, 1);
    EXPECT_EQ(w[0], 1.0) << "type " << type;
  }
}

}  // namespace
