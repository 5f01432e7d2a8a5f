#pragma once
// Constants of the meters and detectors: one-pole coefficients, hold lengths, reference gains.
#include <cmath>
#include <cstdint>

// base^(-1 / (seconds fs)): after `seconds` the distance to a step has fallen by `base`.
// A time of 0 gives 0, an envelope that jumps to its input.
inline double BallisticCoefficient(double base, double seconds, double fs) noexcept {
  return std::pow(base, -1 / (seconds * fs));
}

// int(seconds fs), kept within the range of the counters.
inline int32_t SamplesForSeconds(double seconds, double fs) noexcept {
  const double n = seconds * fs;
  if (!(n > 0)) return 0;
  return n >= 2147483647.0 ? 2147483647 : int32_t(n);
}

// 10^(-referenceDb / 20), the gain that reads a signal at the reference as 0 dB; a reference of
// 144 dB or more mutes.
inline double ReferenceGain(double referenceDb) noexcept {
  return referenceDb < 144 ? std::pow(10.0, -referenceDb / 20) : 0.0;
}
