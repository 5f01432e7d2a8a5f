/*
 * Evaluates a polynomial in (x / 3.75)^2 near zero and scales another by e^|x| / sqrt(|x|) beyond,
 * so x and -x give the same value.
 */
#include "framework/dsp/BesselI0.h"

#include <cmath>

double BesselI0(double x) noexcept {
  const double ax = std::fabs(x);
  if (ax < 3.75) {
    const double y = (x / 3.75) * (x / 3.75);
    return 1 + y * (3.5156229 + y * (3.0899424 + y * (1.2067492 + y * (0.2659732 + y * (0.0360768 + y * 0.0045813)))));
  }
  // ax is at least 3.75, so z is at most 1.
  const double z = 3.75 / ax;
  return std::exp(ax) / std::sqrt(ax) *
         (0.39894228 +
          z * (0.01328592 +
               z * (0.00225319 +
                    z * (-0.00157565 +
                         z * (0.00916281 + z * (-0.02057706 + z * (0.02635537 + z * (-0.01647633 + z * 0.00392377))))))));
}
