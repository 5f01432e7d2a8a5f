/*
 * Evaluates the band-pass transfer function from its coefficients to check the centre, the upper
 * band edge and the separately kept gain.
 */
#include <cmath>
#include <complex>
#include <numbers>

#include <gtest/gtest.h>

#include "framework/dsp/CResonantBandPass.h"

namespace {

constexpr double kFs = 48000.0;
constexpr double kPi = std::numbers::pi;

TEST(CResonantBandPass, CoefficientsMakeAUnitPeakBandPass) {
  CResonantBandPass bp;
  bp.Setup(0.5, 2000.0, 6.0, kFs);
  auto magnitude = [&](double f) {
    const std::complex<double> z1 = std::polar(1.0, -2 * kPi * f / kFs);
    return std::abs(bp.b * (1.0 - z1 * z1) / (1.0 + bp.a1 * z1 + bp.a2 * z1 * z1));
  };
  EXPECT_NEAR(magnitude(2000.0), 1.0, 1e-12);
  // d s / (s^2 + d s + 1) is 3 dB down where |w - 1/w| = d on the pre-warped axis.
  const double d = 0.999 * 0.5 + 0.001;
  const double w0 = std::tan(kPi * 2000.0 / kFs);
  // The positive root of u^2 - d u - 1 = 0 with u = w / w0: d = 0.5005 gives u = 1.281.
  const double upper = w0 * (d / 2 + std::sqrt(d * d / 4 + 1));
  EXPECT_NEAR(20 * std::log10(magnitude(std::atan(upper) * kFs / kPi)), 10 * std::log10(0.5), 1e-9);
  // 6 dB is 10^(6/20); b leaves it out, so the peak above stays 1.
  EXPECT_NEAR(bp.gain, std::pow(10.0, 0.3), 1e-12);
}

}  // namespace
