#pragma once
// The level scales of the loudness engine. Silence maps to -144 dB, never to -inf.
#include <cmath>

// BS.1770's -0.691 dB: internal loudness carries it, read-outs add it back.
inline constexpr double kLoudnessOffset = 0.691;
inline constexpr double kSilentMeanSquare = 4.667e-15;
inline constexpr double kSilentAmplitude = 6.309e-8;
inline constexpr double kFloorDb = -144.0;

// 10 log10(m) - 0.691, the scale every gate compares on.
inline double InternalLoudness(double meanSquare) noexcept {
  return meanSquare <= kSilentMeanSquare ? kFloorDb : 10.0 * std::log10(meanSquare) - kLoudnessOffset;
}

// 10 log10(m), without the offset.
inline double PlainLevel(double meanSquare) noexcept {
  return meanSquare <= kSilentMeanSquare ? kFloorDb : 10.0 * std::log10(meanSquare);
}

inline double PeakLevel(double amplitude) noexcept {
  const double a = std::fabs(amplitude);
  return a <= kSilentAmplitude ? kFloorDb : 20.0 * std::log10(a);
}

// Read-outs are shown to 0.1 dB.
inline double RoundToTenth(double x) noexcept { return std::floor(10.0 * x + 0.5) / 10.0; }
