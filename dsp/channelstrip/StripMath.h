#pragma once
// Level and time conversions shared by the channel-strip modules.
#include <cmath>
#include <numbers>

namespace strip {

constexpr double kDbPerNeper = 20 / std::numbers::ln10;  // dB = kDbPerNeper ln(gain)
constexpr double kNeperPerDb = std::numbers::ln10 / 20;
// The VCA/OPTO core and the clip curve read a level of x "dB" as 2^(x/6): 6 / ln 2.
constexpr double kSixDbDivisor = 8.65617025;

inline double DbToGain(double db) noexcept { return std::exp(db * kNeperPerDb); }
// exp(-1 / (ms / 1000 fs)): the one-pole coefficient of a time in ms; 0 for a time of 0.
inline double OnePole(double ms, double fs) noexcept {
  const double samples = ms / 1000 * fs;
  return samples > 0 ? std::exp(-1 / samples) : 0.0;
}

}  // namespace strip
