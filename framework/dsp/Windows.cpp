/*
 * Builds window tables: MakeWindow allocates the array, then either fills it through KaiserWindow
 * or evaluates one formula per point, the cosine windows sharing CosineSum and differing in their
 * coefficients. Both routes normalise through ScaleToSum, so the Kaiser types return at once and
 * are not scaled a second time.
 */
#include "framework/dsp/Windows.h"

#include <cmath>
#include <new>
#include <numbers>

#include "framework/dsp/ScaleToSum.h"

namespace {

// Modified Bessel function of order 0 by its power series.
double PowerSeriesI0(double z) noexcept {
  // Each term is the one before times (z / 2k) squared, which needs no factorials: z = 2 gives 1,
  // 1, 0.25, 0.0278.
  double term = 1.0;
  double sum = 1.0;
  const double half = z / 2.0;
  for (int k = 1;; ++k) {
    const double f = half / k;
    term *= f * f;
    sum += term;
    // Terms are never negative, and one below 1e-21 of the sum is too small to change a double.
    if (term < 1e-21 * sum) return sum;
  }
}

// The alternating signs are held in the coefficient tables, so the terms are simply added.
double CosineSum(const double* terms, int termCount, double x) noexcept {
  double value = 0.0;
  for (int t = 0; t < termCount; ++t) value += terms[t] * std::cos(t * x);
  return value;
}

}  // namespace

double* KaiserWindow(double* values, int count, double beta, int normalise) noexcept {
  if (!values || count < 1) return values;
  if (count == 1) {
    values[0] = 1.0;
    return values;
  }
  const double denominator = PowerSeriesI0(beta);
  const int half = count / 2;
  for (int i = 0; i < count; ++i) {
    // Four points give r = -2/3, -1/3, 0, 1/3, with the peak of 1 at i = half. Two points reach r
    // = -1, where the root is just 0.
    const double r = static_cast<double>(i - half) / (count - 1);
    values[i] = PowerSeriesI0(beta * std::sqrt(1.0 - r * r)) / denominator;
  }
  if (normalise) ScaleToSum(values, count, 1.0, 1);
  return values;
}

double Sinc(double x) noexcept { return std::fabs(x) < 1e-14 ? 1.0 : std::sin(x) / x; }

double* MakeWindow(int count, int type, int normalise) noexcept {
  if (count < 1) return nullptr;
  double* values = new (std::nothrow) double[static_cast<size_t>(count)];
  if (!values) return nullptr;
  // One point would make last 0 and the positions below 0 / 0.
  if (count == 1) {
    values[0] = 1.0;
    return values;
  }
  switch (type) {
    case 2: return KaiserWindow(values, count, 4.0, normalise);
    case 3: return KaiserWindow(values, count, 5.0, normalise);
    case 4: return KaiserWindow(values, count, 6.0, normalise);
    case 5: return KaiserWindow(values, count, 8.0, normalise);
    default: break;
  }
  static constexpr double kBlackman[] = {0.42, -0.5, 0.08};
  static constexpr double kHann[] = {0.5, -0.5};
  static constexpr double kHamming[] = {0.53836, -0.46164};
  static constexpr double kBlackmanHarris4[] = {0.358750287312166, -0.4882901074726, 0.141279712970519,
                                                -0.011679892244715};
  static constexpr double kFlatTop[] = {1.0, -1.93, 1.29, -0.388, 0.028};
  static constexpr double kBlackmanHarris7[] = {0.2712203605850388,    -0.4334446123274422,  0.2180041228929303,
                                                -0.06578534329560609,  0.01076186730534183,  -0.0007700127105808265,
                                                0.00001368088305992921};
  const double last = count - 1;
  for (int i = 0; i < count; ++i) {
    // Dividing by count - 1 puts the last point on a full turn, so both end points of a cosine
    // window have the same value.
    const double x = 2.0 * std::numbers::pi * i / last;
    double v;
    switch (type) {
      case 1: v = CosineSum(kBlackman, 3, x); break;
      case 6: v = 1.0; break;
      case 7: v = CosineSum(kHann, 2, x); break;
      // Five points give 0, 0.5, 1, 0.5, 0.
      case 8: v = 1.0 - std::fabs(i - last / 2.0) * 2.0 / last; break;
      case 9: v = CosineSum(kBlackmanHarris4, 4, x); break;
      case 10: v = CosineSum(kFlatTop, 5, x); break;
      case 11: v = CosineSum(kHann, 2, x); v *= v; break;
      case 12: v = Sinc((i - count / 2.0) / std::numbers::pi * 0.25); break;
      case 13: v = CosineSum(kBlackmanHarris7, 7, x); break;
      default: v = CosineSum(kHamming, 2, x); break;
    }
    values[i] = v;
  }
  // A window that sums to 0 (Hann and its kin over two points) is left as it is.
  if (normalise) ScaleToSum(values, count, 1.0, 1);
  return values;
}
