#pragma once
// Sine saturation of one channel: x held to [-1, 1], then sin(c x) / sin(c) with c = amount /
// divisor x pi, so that 100 % (c = pi / 2) is a quarter sine that maps +-1 onto +-1 and small
// amounts are nearly linear. Odd harmonics only; 0 % is the identity and is skipped by owners.
// The sine of an argument within +-pi / 2 is its Taylor series to the 21st power (a remainder
// below 2e-18), branch-free, so that a block runs two or four samples at a time in vector
// registers.
#include <cstring>

struct CSineSaturator {
  static constexpr double kDivisor = 200;

  double divisor = kDivisor;
  double amount = 0;  // percent, 0..100
  double c = 0;
  double s = 0;  // sin(c)
  double inverseS = 0;

  void SetAmount(double percent) noexcept;
  double Shape(double x) const noexcept;
  // Shape of every sample of x, in place: ShapeBlockWide where the processor has the wider
  // instructions (UseWideInstructions), else ShapeBlockPairs. Both give Shape's bits.
  void ShapeBlock(double* x, int frames) const noexcept;
  // Two samples at a time in SSE2 registers, four at a time in AVX ones (no fused multiply-adds,
  // which would round differently); ShapeBlockWide only where the processor has AVX.
  void ShapeBlockPairs(double* x, int frames) const noexcept;
  void ShapeBlockWide(double* x, int frames) const noexcept;
  // sin(t) for |t| <= pi / 2, of a number or of each lane of a vector.
  template <class T>
  static T QuarterSine(T t) noexcept;
  // Shape of x[0 ..] in runs as wide as the GCC vector type Lanes while a whole run remains;
  // returns the samples it shaped. Each file that builds it gives it its own instructions.
  template <class Lanes>
  int ShapeLanes(double* x, int frames) const noexcept;
};

template <class T>
inline T CSineSaturator::QuarterSine(T t) noexcept {
  // (-1)^k / (2k + 1)! for k = 10 down to 1, by Horner's rule in t^2.
  const T t2 = t * t;
  T p = t2 * -1.9572941063391262e-20 + 8.2206352466243295e-18;
  p = p * t2 - 2.8114572543455206e-15;
  p = p * t2 + 7.6471637318198164e-13;
  p = p * t2 - 1.6059043836821613e-10;
  p = p * t2 + 2.5052108385441720e-08;
  p = p * t2 - 2.7557319223985893e-06;
  p = p * t2 + 1.9841269841269841e-04;
  p = p * t2 - 8.3333333333333333e-03;
  p = p * t2 + 1.6666666666666667e-01;
  return t - t * t2 * p;
}

template <class Lanes>
inline int CSineSaturator::ShapeLanes(double* x, int frames) const noexcept {
  constexpr int kWidth = sizeof(Lanes) / sizeof(double);
  // Each lane held to [-1, 1] as Shape holds a number (a NaN stays one).
  const Lanes low = Lanes{} - 1.0, high = Lanes{} + 1.0;
  auto held = [&](Lanes v) {
    v = v < low ? low : v;
    return v > high ? high : v;
  };
  int i = 0;
  for (; i + kWidth <= frames; i += kWidth) {
    Lanes v;
    std::memcpy(&v, x + i, sizeof v);
    v = held(QuarterSine(held(v) * c) * inverseS);
    std::memcpy(x + i, &v, sizeof v);
  }
  return i;
}

inline double CSineSaturator::Shape(double x) const noexcept {
  if (s == 0) return x;
  const double held = x < -1 ? -1 : x > 1 ? 1 : x;
  const double y = QuarterSine(c * held) * inverseS;
  return y < -1 ? -1 : y > 1 ? 1 : y;
}
