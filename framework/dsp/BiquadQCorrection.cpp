/*
 * Interpolates between the anchors with cubic Hermite pieces: Factor clamps the row, finds the
 * interval around it and blends the two end values with the slopes Tangent derives from
 * neighbouring secants.
 */
#include "framework/dsp/BiquadQCorrection.h"

#include <cmath>

namespace {

// Measured rows the curve passes through; between them a monotone cubic (Fritsch-Carlson)
// keeps the rise smooth without overshoot.
constexpr int kAnchors = 11;
constexpr double kRow[kAnchors] = {0, 2205, 4410, 6615, 8820, 11025, 13230, 15435, 17640, 19845, 22040};
constexpr double kFactor[kAnchors] = {0.951, 0.960, 0.979, 1.004, 1.036, 1.077,
                                      1.131, 1.210, 1.327, 1.521, 1.886};

double Secant(int k) { return (kFactor[k + 1] - kFactor[k]) / (kRow[k + 1] - kRow[k]); }

double Tangent(int k) {
  if (k == 0) return Secant(0);
  if (k == kAnchors - 1) return Secant(kAnchors - 2);
  const double left = Secant(k - 1), right = Secant(k);
  // A flat or reversing neighbour gets a level slope, which prevents overshoot and keeps zero out
  // of the divisions below.
  if (left * right <= 0) return 0;
  // Weighted harmonic mean of the neighbouring secants.
  const double h0 = kRow[k] - kRow[k - 1], h1 = kRow[k + 1] - kRow[k];
  const double w0 = 2 * h1 + h0, w1 = h1 + 2 * h0;
  return (w0 + w1) / (w0 / left + w1 / right);
}

}  // namespace

double BiquadQCorrection::Factor(int32_t row) noexcept {
  if (row <= 0) return kFactor[0];
  if (row >= kRows - 1) return kFactor[kAnchors - 1];
  // Rows 1 to 22039 remain here, so the search ends by k = 9 and k + 1 stays inside the arrays.
  int k = 0;
  while (row > kRow[k + 1]) ++k;
  const double h = kRow[k + 1] - kRow[k];
  const double t = (row - kRow[k]) / h;
  const double t2 = t * t, t3 = t2 * t;
  const double value = (2 * t3 - 3 * t2 + 1) * kFactor[k] + (t3 - 2 * t2 + t) * h * Tangent(k) +
                       (-2 * t3 + 3 * t2) * kFactor[k + 1] + (t3 - t2) * h * Tangent(k + 1);
  return std::round(value * 1000.0) / 1000.0;
}
