/*
 * Reduces blocks of samples to single-number features of the signal's recent past. The Add calls
 * each write one slot of a fixed ring, and the read-outs condense the whole ring.
 * DetectorWindowsPrepare has to run before the slope and flux features, whose windows are all zero
 * until then. The re and im arrays are the caller's scratch space and are overwritten. The two
 * modulation peaks also update stored history, so calling one twice changes later results.
 */
#include "dsp/loudness/DetectorFeatures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "dsp/loudness/DetectorFft.h"
#include "platform/os/Once.h"

namespace {
float gWindow512[512];
float gWindow1024[1024];
platform::OnceInit gWindowsOnce;

// Hamming windows taken at half-sample offsets, which makes them symmetric: the first and last
// entries are equal.
void BuildWindows() {
  for (int i = 0; i < 512; ++i)
    gWindow512[i] = static_cast<float>(0.54 - 0.46 * std::cos(2.0 * std::numbers::pi * (i + 0.5) / 512.0));
  for (int i = 0; i < 1024; ++i)
    gWindow1024[i] = static_cast<float>(0.54 - 0.46 * std::cos(2.0 * std::numbers::pi * (i + 0.5) / 1024.0));
}

float MaxAbs(const float* x, int n) {
  float m = 0.0f;
  for (int i = 0; i < n; ++i) m = std::max(m, std::fabs(x[i]));
  return m;
}

// Power spectrum, then its transform: the autocorrelation of the zero-padded input in re.
void Autocorrelate(float* re, float* im, int n) {
  DetectorFft(re, im, n);
  for (int i = 0; i < n; ++i) {
    re[i] = re[i] * re[i] + im[i] * im[i];
    im[i] = 0.0f;
  }
  // The same transform serves for the way back because the power spectrum of real input is even. A
  // constant scale factor does not matter, as callers divide by lag 0.
  DetectorFft(re, im, n);
}
}  // namespace

void DetectorWindowsPrepare() noexcept { gWindowsOnce.Run(BuildWindows); }
const float* DetectorWindow512() noexcept { return gWindow512; }
const float* DetectorWindow1024() noexcept { return gWindow1024; }

void SpectralSlopeFeature::Clear() noexcept {
  std::fill(slopes, slopes + 64, 0.0f);
  // Until 16 loud enough frames have replaced these, the divisor in AddFrame stays at 32768 or
  // more.
  std::fill(maxima, maxima + 16, 32768.0f);
  slopeIndex = maximaIndex = 0;
}

void SpectralSlopeFeature::AddFrame(const float* x, float* re, float* im) noexcept {
  float sumAbs = 0.0f, sum = 0.0f;
  for (int i = 0; i < 512; ++i) {
    sumAbs += std::fabs(x[i]);
    sum += x[i];
  }
  float slope = 0.0f;
  // 5120 over 512 samples is a mean magnitude of 10. Quieter frames record a slope of 0 and leave
  // the maxima alone.
  if (!(sumAbs < 5120.0f)) {
    maxima[maximaIndex] = std::max(1.0f, MaxAbs(x, 512));
    maximaIndex = (maximaIndex + 1) % 16;
    const float c = std::max(1.0f, *std::max_element(maxima, maxima + 16));
    const float mean = sum / 512.0f;
    const float* w = DetectorWindow512();
    for (int i = 0; i < 512; ++i) {
      re[i] = (x[i] - mean) * w[i] / c;
      im[i] = 0.0f;
    }
    DetectorFft(re, im, 512);
    float sumKE = 0.0f, sumE = 0.0f;
    for (int k = 0; k < 256; ++k) {
      const float p = re[k] * re[k] + im[k] * im[k];
      const float e = p > 0.0f ? 10.0f * std::log10(p) : -120.0f;
      sumKE += static_cast<float>(k) * e;
      sumE += e;
    }
    // Least-squares slope of dB over bin number for k = 0 to 255: the sum of k is 32640, the sum
    // of k squared 5559680, and 256 * 5559680 - 32640 * 32640 = 357908480.
    slope = (256.0f * sumKE - sumE * 32640.0f) / 357908480.0f;
  }
  slopes[slopeIndex] = slope;
  slopeIndex = (slopeIndex + 1) % 64;
}

float SpectralSlopeFeature::Skewness() const noexcept {
  float m = 0.0f;
  for (float s : slopes) m += s;
  m /= 64.0f;
  float t = 0.0f;
  for (float s : slopes) t += (s - m) * (s - m) * (s - m);
  // The third central moment, not divided by the spread. Its sign is dropped so that the logarithm
  // exists.
  t = std::fabs(t / 64.0f);
  return t > 0.0f ? std::log(t) : 0.0f;
}

void SubframeEnergy::Clear() noexcept {
  std::fill(ring, ring + 128, 0.0f);
  index = 0;
}

void SubframeEnergy::Add(const float* x) noexcept {
  float e = 0.0f;
  for (int i = 0; i < 256; ++i) e += x[i] * x[i];
  ring[index] = e / 256.0f;
  index = (index + 1) % 128;
}

void EnergyModulation::Clear() noexcept {
  energy.Clear();
  std::fill(history, history + 128, 0.0f);
}

float EnergyModulationPeak(EnergyModulation& s, float* re, float* im) noexcept {
  float total = 0.0f;
  for (int i = 0; i < 128; ++i) total += s.energy.ring[i] + s.history[i];
  const float mean = total / 256.0f;
  for (int i = 0; i < 128; ++i) {
    re[i] = s.history[i] - mean;
    // index is the next slot to be overwritten, hence the oldest, so the ring follows the history
    // in time order.
    re[128 + i] = s.energy.ring[(s.energy.index + i) % 128] - mean;
  }
  // 256 zeros after 256 values keep the circular correlation from wrapping into the lags read
  // below.
  std::fill(re + 256, re + 512, 0.0f);
  std::fill(im, im + 512, 0.0f);
  std::copy(s.history + 32, s.history + 128, s.history);
  // The 32 oldest energies move into the history just before new ones overwrite them. History and
  // ring stay continuous only if 32 subframes are added between calls.
  for (int i = 0; i < 32; ++i) s.history[96 + i] = s.energy.ring[(s.energy.index + i) % 128];
  Autocorrelate(re, im, 512);
  // Constant or silent energy has no variation left once the mean is gone, and dividing by lag 0
  // would fail.
  if (!(re[0] > 0.0f)) return 0.0f;
  return *std::max_element(re + 30, re + 256) / re[0];
}

int EnergyDipCount(const SubframeEnergy& s) noexcept {
  float a = 0.0f;
  for (float e : s.ring) a += e;
  a /= 128.0f;
  int count = 0;
  for (int i = 1; i < 128; ++i)
    if (4.0f * s.ring[i] < a && a < 4.0f * s.ring[i - 1]) ++count;
  return count;
}

void SubframeVariance::Clear() noexcept {
  std::fill(ring, ring + 128, 0.0f);
  std::fill(previous1, previous1 + 128, 0.0f);
  std::fill(previous2, previous2 + 128, 0.0f);
  index = 0;
}

void SubframeVariance::Add(const float* x) noexcept {
  float mean = 0.0f;
  for (int i = 0; i < 256; ++i) mean += x[i];
  mean /= 256.0f;
  float v = 0.0f;
  for (int i = 0; i < 256; ++i) v += (x[i] - mean) * (x[i] - mean);
  ring[index] = v / 256.0f;
  index = (index + 1) % 128;
}

float VarianceModulationPeak(SubframeVariance& s, float* re, float* im) noexcept {
  float m = 0.0f;
  for (float v : s.ring) m += v;
  m /= 128.0f;
  // Silence returns before the stored lags are touched, so they wait for the next call with
  // signal.
  if (m <= 0.0f) return 0.0f;
  float sumV = 0.0f;
  for (int k = 0; k < 128; ++k) {
    // Dividing by the mean makes the result independent of the signal's level.
    re[k] = s.ring[(s.index + k) % 128] / m;
    sumV += re[k];
  }
  for (int k = 0; k < 128; ++k) re[k] -= sumV / 128.0f;
  std::fill(re + 128, re + 256, 0.0f);
  std::fill(im, im + 256, 0.0f);
  Autocorrelate(re, im, 256);
  // im is free again after the transforms: it holds the smoothed lags.
  float* smoothed = im;
  for (int k = 0; k < 128; ++k) {
    smoothed[k] = re[k] + 0.5f * s.previous1[k] + 0.25f * s.previous2[k];
    // previous2 must take the old lags before previous1 is replaced. The stored lags are the
    // unsmoothed ones, so a call's influence ends after two more.
    s.previous2[k] = s.previous1[k];
    s.previous1[k] = re[k];
  }
  if (smoothed[0] == 0.0f) return 0.0f;
  return *std::max_element(smoothed + 10, smoothed + 128) / smoothed[0];
}

void SpectralFluxFeature::Clear() noexcept {
  std::fill(flux, flux + 32, 0.0f);
  std::fill(previous, previous + 512, 0.0f);
  index = 0;
}

void SpectralFluxFeature::AddBlock(const float* x, float* re, float* im) noexcept {
  const float a = std::max(1.0f, MaxAbs(x, 1024));
  const float* w = DetectorWindow1024();
  for (int i = 0; i < 1024; ++i) {
    re[i] = x[i] / a * w[i];
    im[i] = 0.0f;
  }
  DetectorFft(re, im, 1024);
  float energy = 0.0f;
  for (int k = 0; k < 512; ++k) {
    re[k] = std::sqrt(re[k] * re[k] + im[k] * im[k]);  // magnitude, in place
    energy += previous[k] * previous[k] + re[k] * re[k];
  }
  // The RMS over both spectra's 1024 magnitudes, so the flux measures change of shape and relative
  // level; two silent blocks divide by 1.
  const float c = energy > 0.0f ? std::sqrt(energy / 1024.0f) : 1.0f;
  float sum = 0.0f;
  for (int k = 0; k < 512; ++k) {
    if (k >= 7 && k < 500) {
      const float d = (re[k] - previous[k]) / c;
      sum += d * d;
    }
    // Stored for all bins, also those outside the sum, because the energy above uses all 512.
    previous[k] = re[k];
  }
  flux[index] = sum;
  index = (index + 1) % 32;
}

float SpectralFluxFeature::LogMean() const noexcept {
  float m = 0.0f;
  for (float f : flux) m += f;
  m /= 32.0f;
  return m > 0.0f ? std::log(m) : 0.0f;
}

void ZeroCrossingCount::Clear() noexcept {
  std::fill(counts, counts + 128, 0.0f);
  index = 0;
  negative = 0;
}

void ZeroCrossingCount::Add(const float* x) noexcept {
  int n = 0;
  for (int i = 0; i < 256; ++i) {
    // The sign carries over between calls, so a crossing at a subframe edge is counted. Zeros keep
    // the last sign: 1, 0, -1 is one crossing and 1, 0, 1 none.
    if (x[i] > 0.0f && negative) {
      negative = 0;
      ++n;
    } else if (x[i] < 0.0f && !negative) {
      negative = 1;
      ++n;
    }
  }
  counts[index] = static_cast<float>(n);
  index = (index + 1) % 128;
}

float ZeroCrossingMedianRatio(const ZeroCrossingCount& s, float* sort) noexcept {
  // Sorting a copy of 128 values leaves the ring in its order.
  std::copy(s.counts, s.counts + 128, sort);
  // Descending, by repeated selection of the largest.
  for (int i = 0; i < 128; ++i) std::iter_swap(sort + i, std::max_element(sort + i, sort + 128));
  float mean = 0.0f;
  for (float c : s.counts) mean += c;
  mean /= 128.0f;
  const float median = (sort[63] + sort[64]) / 2.0f;
  return mean != 0.0f ? median / mean : 0.0f;
}

float ZeroCrossingSkewness(const ZeroCrossingCount& s) noexcept {
  float m = 0.0f;
  for (float c : s.counts) m += c;
  m /= 128.0f;
  float v = 0.0f, t = 0.0f;
  for (float c : s.counts) {
    v += (c - m) * (c - m);
    t += (c - m) * (c - m) * (c - m);
  }
  v /= 128.0f;
  t /= 128.0f;
  // Equal counts have no variance, and the division below would fail.
  if (t == 0.0f || v <= 0.0f) return 0.0f;
  // sqrt(v) * v is the cube of the standard deviation, which makes the skewness independent of
  // scale.
  return t / (std::sqrt(v) * v);
}
