#pragma once
// Coefficients of the damped band pass d s / (s^2 + d s + 1) by the bilinear transform
// (numerator b, 0, -b; denominator 1, a1, a2), with a linear output gain.
struct CResonantBandPass {
  double d = 0, K = 0, a0 = 0, a1 = 0, a2 = 0, b = 0, gain = 1;

  void Setup(double damping, double f, double gainDb, double fs) noexcept;
};
