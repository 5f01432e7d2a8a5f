#pragma once
// Detector of two channels: optionally BS.1770 K-weighted, then a one-pole smoothed mean square.
//
// Types: 0 unweighted a^2 + b^2, 1 unweighted (a^2 + b^2) / 2, 2 K-weighted over 0.4 s,
// 3 K-weighted over 3 s, 4 K-weighted over the given time, 5 the same halved.
#include <cmath>
#include <cstdint>

#include "framework/dsp/CPrewarpedBiquad.h"

struct CLoudnessDetectorFilter {
  double meanSquare = 0;
  double maximum = 0;
  double coefficient = 0;
  double power = 0;  // the last instantaneous power
  CPrewarpedBiquad shelfA, highPassA, shelfB, highPassB;
  int32_t type = 0;
  double levelFactor = 1;  // 10^(-0.691 / 20) for the weighted types

  // Time in seconds (types 2 and 3 use their own). Clears the mean square, maximum and histories.
  void Setup(double timeSeconds, double fs, int32_t type) noexcept;
  void ProcessPair(double a, double b) noexcept;
  // The mean square, maximum and weighting histories back to rest; the set-up stays.
  void Clear() noexcept;
  // Clears the mean square, maximum and histories when any holds a NaN or an infinity (once a
  // block, after its last sample); true when it did.
  bool ClearNonFiniteState() noexcept;
  double Level() const noexcept { return std::sqrt(meanSquare) * levelFactor; }
};

inline void CLoudnessDetectorFilter::ProcessPair(double a, double b) noexcept {
  if (type >= 2 && type <= 5) {
    a = highPassA.ProcessSample(shelfA.ProcessSample(a));
    b = highPassB.ProcessSample(shelfB.ProcessSample(b));
  }
  power = a * a + b * b;
  if (type == 1 || type == 5) power *= 0.5;
  meanSquare = power + (meanSquare - power) * coefficient;
  maximum = meanSquare > maximum ? meanSquare : maximum;
}
