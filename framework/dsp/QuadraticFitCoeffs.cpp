/*
 * Applies fixed stencil weights; y[i] = i, for example, gives (3, 1, 0).
 */
#include "framework/dsp/QuadraticFitCoeffs.h"

void QuadraticFitCoeffs(double* out, const double* y) noexcept {
  out[0] = y[3];
  out[1] = (61 * (y[4] - y[2]) + 16 * (y[1] - y[5]) + 3 * (y[6] - y[0])) / 76;
  out[2] = (106 * (y[2] + y[4]) + 10 * y[6] + 6 * y[0] - 3 * y[7] - 29 * (y[1] + y[5]) - 167 * y[3]) / 76;
}
