#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/WideInstructions.h"
#include "products/Stalvik/dsp/CSineSaturator.h"

namespace {

constexpr double kFs = 48000, kTone = 1000;
constexpr int kLength = 4800;  // 100 whole periods

// The level of harmonic k of the shaped tone relative to its fundamental, in dB.
double HarmonicDb(const CSineSaturator& sat, double amplitude, int k) {
  auto magnitude = [&](int harmonic) {
    double re = 0, im = 0;
    for (int n = 0; n < kLength; ++n) {
      const double phase = 2 * std::numbers::pi * kTone * n / kFs;
      const double y = sat.Shape(amplitude * std::sin(phase));
      re += y * std::cos(harmonic * phase);
      im += y * std::sin(harmonic * phase);
    }
    return std::hypot(re, im);
  };
  return 20 * std::log10(magnitude(k) / magnitude(1));
}

// sin(z sin t) = 2 sum J(2k+1)(z) sin((2k+1) t): the odd harmonics of a sine through a sine.
double JacobiAngerDb(double z, int k) { return 20 * std::log10(std::cyl_bessel_j(k, z) / std::cyl_bessel_j(1, z)); }

TEST(CSineSaturator, HarmonicsOfAFullAndAHalfScaleToneAtFullAmount) {
  CSineSaturator sat;
  sat.SetAmount(100);
  EXPECT_DOUBLE_EQ(sat.c, std::numbers::pi / 2);
  EXPECT_DOUBLE_EQ(sat.s, 1);
  const double half = std::pow(10.0, -6.02 / 20);
  struct Case {
    double amplitude;
    int k;
    double expectedDb;
  } cases[] = {{1, 3, -18.3}, {1, 5, -48.0}, {half, 3, -31.5}};
  for (const Case& c : cases) {
    const double measured = HarmonicDb(sat, c.amplitude, c.k);
    EXPECT_NEAR(measured, JacobiAngerDb(c.amplitude * std::numbers::pi / 2, c.k), 0.01);
    EXPECT_NEAR(measured, c.expectedDb, 0.05) << "amplitude " << c.amplitude << " harmonic " << c.k;
  }
  // Even harmonics stay out: the curve is odd.
  EXPECT_LT(HarmonicDb(sat, 1, 2), -200);
}

TEST(CSineSaturator, InputHeldToFullScaleAndSmallAmountsNearlyLinear) {
  CSineSaturator sat;
  sat.SetAmount(100);
  EXPECT_DOUBLE_EQ(sat.Shape(2.0), 1.0);
  EXPECT_DOUBLE_EQ(sat.Shape(-7.5), -1.0);
  EXPECT_NEAR(sat.Shape(0.5), std::sin(std::numbers::pi / 4), 1e-15);
  sat.SetAmount(50);
  EXPECT_NEAR(sat.Shape(1.0), 1.0, 1e-15);
  EXPECT_NEAR(sat.Shape(0.5), std::sin(std::numbers::pi / 8) / std::sin(std::numbers::pi / 4), 1e-15);
  sat.SetAmount(1);
  EXPECT_NEAR(sat.Shape(0.3), 0.3, 1e-4);
  sat.SetAmount(0);
  EXPECT_EQ(sat.Shape(0.3), 0.3);
}

}  // namespace

// The series agrees with the library's sine over the quarter period, and a block with the sample
// steps, at every amount.
TEST(CSineSaturator, TheSeriesIsTheSineAndABlockIsItsSampleSteps) {
  for (int i = -2000; i <= 2000; ++i) {
    const double t = i / 2000.0 * std::numbers::pi / 2;
    ASSERT_NEAR(CSineSaturator::QuarterSine(t), std::sin(t), 2.3e-16) << t;
  }
  for (double amount : {3.0, 50.0, 75.3, 100.0}) {
    CSineSaturator sat;
    sat.SetAmount(amount);
    std::vector<double> x(999);
    for (size_t n = 0; n < x.size(); ++n) x[n] = 1.6 * std::sin(0.037 * double(n * n % 1013));
    // The block as the processor runs it, and each width it may take (four lanes where it can).
    std::vector<void (CSineSaturator::*)(double*, int) const> widths = {&CSineSaturator::ShapeBlock,
                                                                        &CSineSaturator::ShapeBlockPairs};
    if (UseWideInstructions()) widths.push_back(&CSineSaturator::ShapeBlockWide);
    for (size_t w = 0; w < widths.size(); ++w) {
      std::vector<double> block = x;
      (sat.*widths[w])(block.data(), int(block.size()));
      for (size_t n = 0; n < x.size(); ++n) {
        ASSERT_EQ(block[n], sat.Shape(x[n])) << "width " << w << ", sample " << n;
        const double held = std::clamp(x[n], -1.0, 1.0);
        ASSERT_NEAR(block[n], std::sin(sat.c * held) / std::sin(sat.c), 1e-15) << amount << " " << n;
      }
    }
  }
}
