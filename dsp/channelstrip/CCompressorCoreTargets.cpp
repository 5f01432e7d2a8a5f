// CCompressorCore::Targets, built so that the compiler vectorises the logarithm and the
// exponential of a run (CMakeLists.txt gives this file its options). Every level is finite.
#include "dsp/channelstrip/CCompressorCore.h"

void CCompressorCore::Targets(const double* detector, double* target, int count) const noexcept {
  const double t = threshold, e = exponent, k = thresholdFactor;
  for (int i = 0; i < count; ++i) {
    const double x = detector[i];
    const double above = std::exp(std::log(x) * e) * k;
    target[i] = x > t ? above : 1.0;
  }
}
