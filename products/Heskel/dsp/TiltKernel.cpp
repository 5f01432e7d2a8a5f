/*
 * Shapes a kernel by its spectrum: it keeps the magnitudes of the values given, weights them by a
 * slope in octaves around a centre frequency and transforms back in place. Starting from a unit
 * impulse, whose spectrum is flat, the result is the slope alone.
 */
#include "products/Heskel/dsp/TiltKernel.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "products/Lurasol/dsp/MinimumPhase.h"
#include "products/Lurasol/dsp/NaturalOrderFft.h"

void FillUnitImpulse(double* values, int count) noexcept {
  if (!values || count <= 0) return;
  std::fill_n(values, count, 0.0);
  values[0] = 1.0;
}

bool BuildZeroPhaseKernel(double* values, int count, bool limitSpectrum, double tiltDb, double centreHz,
                          double sampleRate, bool linearPhase, double* unitGain) noexcept {
  if (!values || count < 2 || !(sampleRate > 0)) return false;
  int m = 2;
  while (m < count && m < (1 << 30)) m *= 2;
  if (!NaturalOrderFftSize(m)) return false;
  // Zeroed on allocation, so imaginary parts and padding need no filling.
  const std::unique_ptr<double[]> bins(new (std::nothrow) double[2 * size_t(m)]());
  if (!bins) return false;
  for (int i = 0; i < count; ++i) bins[2 * size_t(i)] = values[i];
  if (!ComplexFftForwardInPlace(bins.get(), m)) return false;

  // At least bin 1, as log2 of 0 has no finite value. With m = 512, 1000 Hz at 44100 gives 11.6,
  // cut to bin 11.
  const double centre = std::max(1.0, std::trunc(m * centreHz / sampleRate));
  const double centreOctave = std::log2(centre);
  double inputSum = 0, tiltedSum = 0;
  for (int j = 0; j <= m / 2; ++j) {
    const double re = bins[2 * size_t(j)], im = bins[2 * size_t(j) + 1];
    const double magnitude = std::sqrt(re * re + im * im);
    // Bin 0 takes the gain of bin 1.
    const double octave = j >= 1 ? std::log2(double(j)) : 0.0;
    // With tiltDb = 6 and the centre at bin 11, bin 22 gets a gain of 2.
    double gain = std::exp2((octave - centreOctave) * tiltDb / 6.0);
    if (limitSpectrum && gain >= 1.0) gain = 1.0;
    bins[2 * size_t(j)] = magnitude * gain;
    bins[2 * size_t(j) + 1] = 0.0;
    inputSum += magnitude;
    tiltedSum += magnitude * gain;
  }
  // Real and even: bin j is bin m - j, a zero-phase filter.
  for (int j = m / 2 + 1; j < m; ++j) {
    bins[2 * size_t(j)] = bins[2 * size_t(m - j)];
    bins[2 * size_t(j) + 1] = 0.0;
  }
  if (!linearPhase && !MakeMinimumPhaseInPlace(bins.get(), m)) return false;
  if (!ComplexFftInverseInPlace(bins.get(), m)) return false;
  const int first = (m - count) / 2;
  for (int i = 0; i < count; ++i) values[i] = bins[2 * size_t(first + i)];
  // Mean gain over bins 0 to m / 2, weighted by magnitude.
  if (unitGain) *unitGain = inputSum > 0 ? tiltedSum / inputSum : 1.0;
  return true;
}
