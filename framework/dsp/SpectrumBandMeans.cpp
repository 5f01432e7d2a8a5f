#include "framework/dsp/SpectrumBandMeans.h"

#include <algorithm>
#include <cmath>

namespace {

// values[first .. last - 1] in four running sums, so that the additions do not wait on each other.
double RangeSum(const double* __restrict values, int first, int last) noexcept {
  double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
  int k = first;
  for (; k + 4 <= last; k += 4) {
    s0 += values[k];
    s1 += values[k + 1];
    s2 += values[k + 2];
    s3 += values[k + 3];
  }
  for (; k < last; ++k) s0 += values[k];
  return (s0 + s1) + (s2 + s3);
}

}  // namespace

double SpectrumRangeMean(const double* values, int first, int last) noexcept {
  return RangeSum(values, first, last + 1) / (last - first + 1);
}

void SpectrumBandMeans(const double* magnitudes, int bins, const double* frequencies, int count, double* out,
                       double sampleRate, SpectrumBandEnds ends) noexcept {
  if (bins < 2 || !(sampleRate > 0) || count <= 0) return;
  const double nyquist = sampleRate * 0.5;
  // Bin of a frequency as f (N - 1) / nyquist rather than f / width, so that the Nyquist
  // frequency itself lands exactly on the last bin.
  const auto bin = [&](double f) { return std::clamp(int(std::trunc(f * (bins - 1) / nyquist)), 0, bins - 1); };
  // Band j spans the bins from edge j - 1 to edge j + 1, edge i the bin of frequencies[i]. The
  // bins between two edges are summed once, as the segment from edge i up to edge i + 1, and
  // serve both bands that span it: band j is segments j - 1 and j and the bin of edge j + 1.
  double below = 0;  // the segment under the current band's own edge
  int edge = bin(frequencies[0]);
  for (int j = 0; j < count; ++j) {
    const int next = j + 1 < count ? bin(frequencies[j + 1]) : edge;
    const double segment = RangeSum(magnitudes, edge, next);
    const int low = j > 0 ? bin(frequencies[j - 1]) : edge;
    const double high = frequencies[std::min(j + 1, count - 1)];
    if (nyquist >= high) {
      const bool end = j == 0 || j == count - 1;
      if (end && ends == SpectrumBandEnds::kOwnBin)
        out[j] = magnitudes[edge];
      else
        out[j] = ((j > 0 ? below : 0.0) + segment + magnitudes[next]) / (next - low + 1);
    }
    below = segment;
    edge = next;
  }
}
