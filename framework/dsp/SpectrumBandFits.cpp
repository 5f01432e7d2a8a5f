/*
 * Fits straight lines to log magnitudes band by band, and separately picks spectrum values at
 * listed frequencies. FitSpectrumBands turns two neighbouring frequencies into a bin range and
 * gives it to FitLogSpectrumLine, whose start value becomes the band's value.
 */
#include "framework/dsp/SpectrumBandFits.h"

#include <algorithm>
#include <cmath>

void FitLogSpectrumLine(const double* magnitudes, int first, int last, double width, double* outStart,
                        double* outEnd) noexcept {
  const int n = last - first + 1;
  *outStart = *outEnd = 0;
  if (n < 1) return;
  double meanX = 0, meanY = 0;
  for (int k = first; k <= last; ++k) {
    // Written as a negation so that NaN is refused too; both outputs are already 0 by now.
    if (!(magnitudes[k] > 0)) return;
    meanX += k * width;
    meanY += std::log(magnitudes[k]);
  }
  meanX /= n;
  meanY /= n;
  double covariance = 0, variance = 0;
  for (int k = first; k <= last; ++k) {
    const double dx = k * width - meanX;
    covariance += (std::log(magnitudes[k]) - meanY) * dx;
    variance += dx * dx;
  }
  // A single bin has no spread in x; slope 0 then makes both ends equal that bin's magnitude.
  const double slope = variance > 0 ? covariance / variance : 0.0;
  const double intercept = meanY - slope * meanX;
  *outStart = std::exp(intercept + slope * first * width);
  *outEnd = std::exp(intercept + slope * last * width);
}

int FitSpectrumBands(const double* magnitudes, int bins, const double* frequencies, int count, double* out,
                     double sampleRate) noexcept {
  if (bins < 2 || count < 2 || !(sampleRate > 0)) return 0;
  const double nyquist = sampleRate * 0.5;
  // With 1025 bins at 48000 Hz, 1000 Hz gives 1000 x 1024 / 24000 = 42.67, so bin 42.
  const auto bin = [&](double f) { return std::clamp(int(std::trunc(f * (bins - 1) / nyquist)), 0, bins - 1); };
  for (int i = 0; i + 1 < count; ++i) {
    if (nyquist < frequencies[i + 1]) continue;
    int lo = bin(frequencies[i]), hi = bin(frequencies[i + 1]);
    // A line needs two bins; at the last bin the range grows downwards.
    if (lo == hi) {
      if (hi < bins - 1)
        ++hi;
      else
        --lo;
    }
    double start, end;
    FitLogSpectrumLine(magnitudes, lo, hi, nyquist / (bins - 1), &start, &end);
    out[i] = start;
    if (i == count - 2 && i > 0) out[i + 1] = end;
  }
  return count - 1;
}

int SampleSpectrumAtFrequencies(const double* values, int count, const double* frequencies, int frequencyCount,
                                double* out, double sampleRate) noexcept {
  int q = 0;
  for (int j = 0; j < count && q < frequencyCount; ++j) {
    // Both indices only move forward, so of two frequencies closer together than the value
    // spacing, the second takes the following value.
    if (double(j) / count * sampleRate * 0.5 >= frequencies[q]) out[q++] = values[j];
  }
  return q;
}
