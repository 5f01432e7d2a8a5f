#include "dsp/loudness/SlidingPeakMaximum.h"

#include <algorithm>

#include "dsp/loudness/LoudnessScale.h"

bool SlidingPeakMaximum::Init(double windowMs, double hopMs, double sampleRate) noexcept {
  const int length = std::max(1, static_cast<int>(windowMs * 0.001 * sampleRate));
  const int hop = std::max(1, static_cast<int>(hopMs * 0.001 * sampleRate));
  return mHops.Configure(length, hop);
}

double SlidingPeakMaximum::GetMax() const noexcept {
  if (!mHops.HasHop()) return 0.0;
  // The 0.1 dB step below the level, as a histogram of 0.1 dB bins from -145 dB would give it.
  const double level = std::clamp(PeakLevel(mHops.Value()), -144.0, 144.0);
  const int bin = static_cast<int>((level + 145.0) * 10.0);
  return (bin - 1450) / 10.0;
}
