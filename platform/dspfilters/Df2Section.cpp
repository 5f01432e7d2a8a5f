#include "platform/dspfilters/Df2Section.h"

#include <cmath>
#include <numbers>

namespace platform {

void Df2Section::SetRoots(int order, Complex pole1, Complex pole2, Complex zero1, Complex zero2,
                          double refOmega) noexcept {
  if (order == 1) {
    mA1 = -pole1.real();
    mA2 = 0.0;
    mB0 = 1.0;
    mB1 = -zero1.real();
    mB2 = 0.0;
  } else {
    // (1 - p1 z^-1)(1 - p2 z^-1): the imaginary parts cancel for a conjugate or a real pair.
    mA1 = -(pole1 + pole2).real();
    mA2 = (pole1 * pole2).real();
    mB0 = 1.0;
    mB1 = -(zero1 + zero2).real();
    mB2 = (zero1 * zero2).real();
  }
  // At 0 and pi the response is real: no trigonometry for the usual references.
  double magnitude;
  if (refOmega == 0.0) magnitude = std::abs((mB0 + mB1 + mB2) / (1.0 + mA1 + mA2));
  else if (refOmega == std::numbers::pi) magnitude = std::abs((mB0 - mB1 + mB2) / (1.0 - mA1 + mA2));
  else magnitude = std::abs(Response(refOmega));
  if (magnitude > 0.0 && std::isfinite(magnitude)) {
    const double scale = 1.0 / magnitude;
    mB0 *= scale;
    mB1 *= scale;
    mB2 *= scale;
  }
}

Df2Section::Complex Df2Section::Response(double omega) const noexcept {
  const Complex z1 = std::polar(1.0, -omega);
  const Complex z2 = z1 * z1;
  return (mB0 + mB1 * z1 + mB2 * z2) / (1.0 + mA1 * z1 + mA2 * z2);
}

}  // namespace platform
