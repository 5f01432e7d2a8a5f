/*
 * Computes windowed-sinc taps one after another, each multiplied by a window value from a callback
 * that advances the designer's counter. The window therefore has to be set up anew before each
 * kernel, for the order its builder uses: from the centre outwards for the symmetric one, from tap
 * -H upwards for the other.
 */
#include "framework/dsp/FirKernelDesigner.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "framework/dsp/BesselI0.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Kaiser (beta, exponent) by integer half length 3 .. 15.
constexpr double kKaiserRows[13][2] = {
    {3.41547411, 1.41275111},  {3.72300147, 1.75212634},  {4.34839223, 1.85801372}, {4.90860405, 1.97194591},
    {5.17430411, 2.20609617},  {21.08445389, 0.59684098}, {9.14552738, 1.57619894}, {22.02344341, 0.71669064},
    {16.41763757, 1.05884118}, {12.55262798, 1.51553897}, {9.8486121, 2.09912671},  {9.73150659, 2.29079494},
    {10.42657217, 2.29183875},
};

// Half lengths outside the table share its end rows: 20 takes the row for 15.
const double* KaiserRow(int32_t halfLength) { return kKaiserRows[std::clamp(halfLength, 3, 15) - 3]; }

}  // namespace

void SineRecurrence::Start(double w, double phase) noexcept {
  amplitude = 1;
  current = std::sin(phase);
  // The state stands at n = 0, so the first Advance yields sin(phase + w).
  previous = std::sin(phase - w);
  coefficient = 2 * std::cos(w);
}

bool FirKernelDesigner::SetupWindow(int32_t type, const double* params, bool useExponent,
                                    bool symmetricStart) noexcept {
  if (type != kKaiser) return false;
  counter = symmetricStart ? 0 : -halfLengthInt;
  const double* row = KaiserRow(halfLengthInt);
  // A negative exponent means that no power is applied; fabs keeps a given one from being read
  // that way.
  exponent = !useExponent ? -1.0 : params ? std::fabs(params[1]) : row[1];
  shape = params ? std::clamp(params[0], 1.0, 350.0) : row[0];
  derived = BesselI0(shape);
  // Counting from the centre the window is already centred; from tap -H it follows the delay d.
  offset = symmetricStart ? 0.0 : w1 / halfLength;
  return true;
}

double FirKernelDesigner::NextWindowValue(WindowSource window) noexcept {
  const double w = window(*this);
  if (exponent < 0) return w;
  // The power is taken of the magnitude, as a negative base with a fractional exponent would give
  // NaN.
  return std::copysign(std::pow(std::fabs(w), exponent), w);
}

void FirKernelDesigner::BuildSymmetricKernel(double* out, WindowSource window) noexcept {
  const int32_t h = halfLengthInt;
  out[h] = (w2 - w1) * NextWindowValue(window) / kPi;
  for (int32_t i = 1; i <= h; ++i) {
    const double s2 = sine2.Advance();
    const double s1 = sine1.Advance();
    const double tap = (s2 - s1) * NextWindowValue(window) / (i * kPi);
    out[h - i] = tap;
    out[h + i] = tap;
  }
}

void FirKernelDesigner::BuildKernelSine(double* out, WindowSource window, int stride) noexcept {
  const int32_t h = halfLengthInt;
  const double d = w1;
  const double sinPiD = std::sin(kPi * d);
  // sin(pi (k + d)) = (-1)^k sin(pi d).
  double sine = (h % 2 == 0) ? sinPiD : -sinPiD;
  for (int32_t k = -h; k < h; ++k, sine = -sine) {
    const double x = k + d;
    const double w = NextWindowValue(window);
    double tap = std::fabs(x) <= 1e-13 ? w : sine * w / (kPi * x);
    // An end tap whose point lies outside the half length is dropped: with h = 8 and d = -0.25,
    // tap -8 sits at -8.25. Its window value was still drawn, which keeps the counter in step.
    if ((k == -h && x < -halfLength) || (k == h - 1 && !(x <= halfLength))) tap = 0;
    out[(k + h) * stride] = tap;
  }
}

double KaiserWindow::Next(FirKernelDesigner& designer) noexcept {
  const int32_t k = designer.counter++;
  const double t = k / designer.halfLength + designer.offset;
  const double u = 1 - t * t;
  return u >= 0 ? BesselI0(designer.shape * std::sqrt(u)) / designer.derived : 0.0;
}
