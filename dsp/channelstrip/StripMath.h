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
// base^exponent for the gain computers' sample steps, through log2 and exp2 (together cheaper
// than pow): within 1e-13 of pow, relatively, while |exponent log2(base)| is at most 64 (a gain
// of 2^-64, -385 dB); more than 160 dB below the gain it stands for. Bases that are not positive
// and finite go to pow, which defines them.
inline double GainPower(double base, double exponent) noexcept {
  return base > 0 && base < HUGE_VAL ? std::exp2(exponent * std::log2(base)) : std::pow(base, exponent);
}
// exp(-1 / (ms / 1000 fs)): the one-pole coefficient of a time in ms; 0 for a time of 0.
inline double OnePole(double ms, double fs) noexcept {
  const double samples = ms / 1000 * fs;
  return samples > 0 ? std::exp(-1 / samples) : 0.0;
}

}  // namespace strip
