#include "framework/dsp/SpectrumBandMeans.h"

#include <algorithm>
#include <cmath>

double SpectrumRangeMean(const double* values, int first, int last) noexcept {
  double sum = 0;
  for (int k = first; k <= last; ++k) sum += values[k];
  return sum / (last - first + 1);
}

void SpectrumBandMeans(const double* magnitudes, int bins, const double* frequencies, int count, double* out,
                       double sampleRate, SpectrumBandEnds ends) noexcept {
  if (bins < 2 || !(sampleRate > 0)) return;
  const double nyquist = sampleRate * 0.5;
  // Bin of a frequency as f (N - 1) / nyquist rather than f / width, so that the Nyquist
  // frequency itself lands exactly on the last bin.
  const auto bin = [&](double f) { return std::clamp(int(std::trunc(f * (bins - 1) / nyquist)), 0, bins - 1); };
  for (int j = 0; j < count; ++j) {
    const double low = frequencies[std::max(j - 1, 0)];
    const double high = frequencies[std::min(j + 1, count - 1)];
    if (nyquist < high) continue;
    const bool end = j == 0 || j == count - 1;
    out[j] = end && ends == SpectrumBandEnds::kOwnBin ? magnitudes[bin(frequencies[j])]
                                                      : SpectrumRangeMean(magnitudes, bin(low), bin(high));
  }
}
