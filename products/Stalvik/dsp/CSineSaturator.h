#pragma once
// Sine saturation of one channel: x held to [-1, 1], then sin(c x) / sin(c) with c = amount /
// divisor x pi, so that 100 % (c = pi / 2) is a quarter sine that maps +-1 onto +-1 and small
// amounts are nearly linear. Odd harmonics only; 0 % is the identity and is skipped by owners.
struct CSineSaturator {
  static constexpr double kDivisor = 200;

  double divisor = kDivisor;
  double amount = 0;  // percent
  double c = 0;
  double s = 0;  // sin(c)

  void SetAmount(double percent) noexcept;
  double Shape(double x) const noexcept;
};
