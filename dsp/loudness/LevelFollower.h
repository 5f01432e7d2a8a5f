#pragma once
// One-pole follower of |x| with separate rise and fall coefficients (0 follows at once; a
// coefficient 10^(-1/(t fs)) falls by 20 dB in t seconds of zero input).
#include <cmath>

struct LevelFollower {
  double rise = 0.0;
  double fall = 0.0;
  double y = 0.0;
  double maximum = 0.0;

  double Process(double x) noexcept {
    const double a = std::fabs(x);
    if (a > maximum) maximum = a;
    y = (y - a) * (a > y ? rise : fall) + a;
    return y;
  }
  void Clear() noexcept { y = maximum = 0.0; }
};

// 10^(-1/(seconds * fs)): 20 dB per the given time; 0 for a time of 0.
inline double FallCoefficient(double seconds, double sampleRate) noexcept {
  const double samples = seconds * sampleRate;
  return samples > 0.0 ? std::pow(10.0, -1.0 / samples) : 0.0;
}
