/*
 * Works in two steps: a captured and a reference spectrum become a centred difference curve in dB,
 * and that curve becomes FIR taps. The second step samples the curve at each FFT bin as a real,
 * even spectrum, optionally converts it to minimum phase, and transforms it back to time.
 */
#include "products/Lurasol/match/MatchDesign.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "dsp/eq/KernelArrays.h"
#include "products/Lurasol/dsp/MinimumPhase.h"
#include "products/Lurasol/dsp/NaturalOrderFft.h"
#include "products/Lurasol/match/CurveSmooth.h"

namespace {

// The floor keeps log10 away from zero, so silence gives a finite level.
double LevelDb(double value) noexcept {
  return std::abs(value) > kSilentMagnitude ? 20 * std::log10(std::abs(value)) : kSilentDb;
}

}  // namespace

double ComputeDifferenceCurve(int count, const double* referenceValues, const double* referenceFrequencies,
                              const DifferenceLimits& limits, const SpectrumCurve& captured,
                              SpectrumCurve& difference, double sampleRate) noexcept {
  count = std::min({count, captured.count, difference.count});
  const double top = std::min(limits.upper, sampleRate / 2);
  double* d = difference.values.get();
  double smallest = 0, largest = 0;
  bool centred = false;
  for (int i = 0; i < count; ++i) {
    const double f = referenceFrequencies[i];
    d[i] = 0;
    if (f >= limits.lower && f <= top) {
      const double c = captured.values[i];
      d[i] = LevelDb(referenceValues[i]) - (std::abs(c) > kSilentMagnitude ? LevelDb(c) : kSilentDb);
    }
    if (f >= limits.centreLow && f <= limits.centreHigh) {
      // The first band in the centre range seeds both extremes. Starting from 0 instead would skew
      // a one-sided curve: bands from +2 to +10 dB give an offset of 6, not 5.
      smallest = centred ? std::min(smallest, d[i]) : d[i];
      largest = centred ? std::max(largest, d[i]) : d[i];
      centred = true;
    }
  }
  const double offset = (smallest + largest) / 2;
  // Bands outside the limits move too, from 0 to -offset.
  for (int i = 0; i < count; ++i) d[i] -= offset;
  return offset;
}

bool BuildMatchKernel(double* kernel, int n, const SpectrumCurve& difference, double sampleRate, bool linear) noexcept {
  const int bands = difference.count;
  if (bands < 2 || !NaturalOrderFftSize(n)) return false;
  const std::unique_ptr<double[]> spectrum(new (std::nothrow) double[2 * size_t(n)]);
  if (!spectrum) return false;
  const double* fs = difference.frequencies.get();
  const double* gs = difference.values.get();
  // The curve's straight continuation beyond its bands would grow without bound towards the
  // Nyquist frequency of a high rate (74 kHz above the last band at 192 kHz): the end values hold.
  const double low = fs[0], high = fs[bands - 1];
  for (int k = 0; k <= n / 2; ++k) {
    const double f = std::clamp(k * sampleRate / n, low, high);
    const double g = EvaluateCurveSmooth(fs, gs, bands, f);
    // The factor is ln(10) / 20, so 20 dB becomes exp(2.3026) = 10. A level at or below the silent
    // floor becomes exactly zero.
    spectrum[2 * size_t(k)] = g > kSilentDb ? std::exp(g * 0.11512925464970228) : 0.0;
    spectrum[2 * size_t(k) + 1] = 0;
  }
  // Real and even: bin k is bin n - k, a zero-phase filter.
  for (int k = n / 2 + 1; k < n; ++k) {
    spectrum[2 * size_t(k)] = spectrum[2 * size_t(n - k)];
    spectrum[2 * size_t(k) + 1] = 0;
  }
  if (!linear && !MakeMinimumPhaseInPlace(spectrum.get(), n)) return false;
  if (!ComplexFftInverseInPlace(spectrum.get(), n)) return false;
  // The kernel is first written here, after each step that can fail, which is what leaves it
  // untouched on false.
  for (int m = 0; m < n; ++m) kernel[m] = spectrum[2 * size_t(m)];
  // The zero-phase kernel is centred on index 0 with its left half wrapped to the end; the
  // rotation brings the centre to 16383 for 32768 taps.
  if (linear) RotateArrayCircular(kernel, n, (n - 1) / 2);
  return true;
}
