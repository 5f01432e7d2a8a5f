/*
 * Turns a law's index into its centre gain, and a position with that gain into the two channel
 * gains.
 */
#include "products/Nyssar/dsp/PanLaw.h"

#include <cmath>
#include <numbers>

PanLaw PanLawAt(int index) noexcept {
  constexpr double kCentreDb[] = {0.0, -2.5, -3.0, -4.5, -6.0};
  if (index < 1 || index > 5) return {};
  // dB / (20 / ln 10)
  return {true, std::exp(kCentreDb[index - 1] / 8.685889638065037)};
}

void ComputePanLawGains(double* gains, double positionPercent, bool sineLaw, double centreGain) noexcept {
  const double a = positionPercent / 100.0;
  if (!sineLaw) {
    // At position 50 the left gain is 0.25 and the right stays 1.
    gains[0] = a > 0 ? (1 - a) * (1 - a) : 1.0;
    gains[1] = a < 0 ? (1 + a) * (1 + a) : 1.0;
    return;
  }
  constexpr double kQuarter = std::numbers::pi / 4;
  const double root2 = std::numbers::sqrt2;
  // Scales the constant-power pair so that the centre is 1 and a side 1/gc.
  const double k = (root2 * 0.5 / centreGain - 1) / (root2 - 1);
  // At the centre s is root2, making both gains 1; at either side it is 1 / centreGain.
  const double s = root2 * ((1 / std::cos(a * kQuarter) - 1) * k + 1);
  gains[0] = std::cos((a + 1) * kQuarter) * s;
  gains[1] = std::sin((a + 1) * kQuarter) * s;
}
