/*
 * Prewarps f through the cotangent K, which needs 0 < f < fs / 2, then divides a1, a2 and b by a0.
 */
#include "framework/dsp/CResonantBandPass.h"

#include <cmath>
#include <numbers>

void CResonantBandPass::Setup(double damping, double f, double gainDb, double fs) noexcept {
  d = 0.999 * damping + 0.001;
  K = 1 / std::tan(std::numbers::pi * f / fs);
  a0 = (K + d) * K + 1;
  a1 = 2 * (1 - K * K) / a0;
  a2 = ((K - d) * K + 1) / a0;
  b = K * d / a0;
  gain = std::pow(10.0, gainDb / 20);
}
