/*
 * Collects audio into half-overlapped frames, turns each into a magnitude spectrum and folds that
 * into running per-bin statistics, which can then be averaged into logarithmic bands. Samples are
 * summed into one half of a two-half buffer; when that half is full, the frame is windowed and
 * transformed, the statistics are updated, and the halves swap roles. Changes of channel count,
 * rate, size, resolution or band source go through one rebuild that frees and reallocates the
 * arrays, so pointers handed out earlier die with it. The allocated flag gates analysis: after a
 * failed rebuild audio still passes through, but nothing is measured.
 */
#include "dsp/eq/CMFFT.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "framework/dsp/R80BandFrequency.h"
#include "framework/dsp/RadixTwoFft.h"
#include "framework/dsp/SpectrumBandMeans.h"
#include "framework/dsp/Windows.h"

namespace {

constexpr int kBlackmanHarris4 = 9;
// +8 dB on the unit-sum window.
constexpr double kWindowGain = 2.5118864315095801;
constexpr double kLowestBand = 10.0;
// Eleven octaves above 10 Hz (10 x 2^11 = 20480), so the grid ends on a whole octave at each
// resolution.
constexpr double kGridTop = 20480.0;
constexpr double kHighestBand = 22000.0;
constexpr double kMaxSampleRate = 1e6;
constexpr double kPeakFall = 0.25;

int BandsPerOctave(int resolution) {
  switch (resolution) {
    case 2: return 3;
    case 3: return 6;
    case 4: return 12;
    case 5: return 24;
    default: return 1;
  }
}

// Per bin, with the frame's magnitude m: the sum and the mean since the reset, the smoothed
// magnitude, the endless maximum and the peak that falls to a quarter a frame.
void UpdateBins(const double* __restrict m, double* __restrict sum, double* __restrict mean,
                double* __restrict smoothed, double* __restrict maximum, double* __restrict peak, int n, double a,
                double divisor) {
  // The statistics differ in memory. With a peak of 1.0 and a steady x of 0.5, the peak goes to
  // 0.25 and then back to 0.5, since a fall does not stop at x, while the maximum stays at 1.0.
  for (int k = 0; k < n; ++k) {
    const double x = m[k], high = maximum[k], fast = peak[k], fallen = fast * kPeakFall;
    sum[k] += x;
    mean[k] = sum[k] * divisor;
    // One-pole smoothing written as a step towards x: a near 1 holds the old value, a near 0
    // follows x.
    smoothed[k] = (smoothed[k] - x) * a + x;
    maximum[k] = x > high ? x : high;
    peak[k] = x > fast ? x : fallen;
  }
}

}  // namespace

CMFFT::CMFFT() noexcept { AllocateBuffers(); }

// Clears the flag and the band count along with the arrays, so that no caller is told of bands
// whose arrays are gone.
void CMFFT::FreeBuffers() noexcept {
  allocated = false;
  for (Array* a : {&work, &window, &frame, &magnitude, &maximum, &peak, &average, &smoothed, &sum, &bandFrequencies,
                   &bandValuesA, &bandValuesB})
    a->reset();
  bandCount = 0;
}

void CMFFT::AllocateBuffers() noexcept {
  FreeBuffers();
  const int n = bins;
  // The frame starts out zeroed with its second half as the newer one, so the first spectrum after
  // a rebuild is half silence, half audio.
  position = 0;
  newerHalf = 1;
  frameCount = 1;
  newData = false;
  // A frame arrives every N samples, and this factor shrinks a difference to a tenth per 10 ms.
  // For N = 256 at 48000 Hz it is 10^(-256 / 480), about 0.29 per frame.
  smoothing = std::pow(10.0, -n / (0.01 * sampleRate));
  work = NewZeroed(2 * int64_t(n) + 2);
  frame = NewZeroed(2 * int64_t(n));
  for (Array* a : {&magnitude, &maximum, &peak, &average, &smoothed, &sum}) *a = NewZeroed(n);
  window.reset(MakeWindow(2 * n, kBlackmanHarris4, 1));
  if (window)
    for (int i = 0; i < 2 * n; ++i) window[i] *= kWindowGain;

  const int perOctave = BandsPerOctave(resolution);
  const int count = CountLogFrequencyPoints(1, perOctave, kLowestBand, kGridTop);
  bandFrequencies = NewZeroed(count);
  bandValuesA = NewZeroed(count);
  bandValuesB = NewZeroed(count);
  // All or nothing: one failed allocation releases the rest, so the flag alone vouches for every
  // array.
  if (!work || !frame || !magnitude || !maximum || !peak || !average || !smoothed || !sum || !window ||
      !bandFrequencies || !bandValuesA || !bandValuesB) {
    FreeBuffers();
    return;
  }
  BuildLogFrequencyGrid(bandFrequencies.get(), 1, perOctave, kLowestBand, kGridTop);
  // Moves the last point from 20480 to 22000 Hz. The count is 11 x perOctave + 1, at least 12, so
  // the index is valid.
  bandFrequencies[count - 1] = kHighestBand;
  bandCount = count;
  allocated = true;
}

// Clears results only. The collected samples and the position stay, so the next frame can still
// contain audio from before the reset.
void CMFFT::Reset() noexcept {
  if (!allocated) return;
  for (Array* a : {&magnitude, &maximum, &peak, &average, &smoothed, &sum}) std::fill_n(a->get(), bins, 0.0);
  std::fill_n(bandValuesA.get(), bandCount, 0.0);
  std::fill_n(bandValuesB.get(), bandCount, 0.0);
  frameCount = 1;
  newData = false;
}

void CMFFT::SetInputChannels(int channels) noexcept {
  if (channels < 0 || channels > kMaxChannels) return;
  inputChannels = channels;
  AllocateBuffers();
}

void CMFFT::SetSampleRate(double rate) noexcept {
  // Written as a negated range so that NaN is refused too.
  if (!(rate > 0 && rate <= kMaxSampleRate)) return;
  sampleRate = rate;
  AllocateBuffers();
}

void CMFFT::SetParam(int index, double value) noexcept {
  switch (index) {
    case kBins: {
      const int n = SettingToInt(value);
      // A power of two shares no bit with its predecessor: 4096 & 4095 is 0, while 6 & 5 is 4 and
      // is refused.
      if (n < kMinBins || n > kMaxBins || (n & (n - 1)) != 0) return;
      bins = n;
      break;
    }
    case kResolution: resolution = SettingToInt(value); break;
    case kBandSource: bandSource = SettingToInt(value); break;
    // Returns before the rebuild below, so a reset allocates nothing and leaves the data pointers
    // valid.
    case kReset: Reset(); return;
    default: return;
  }
  AllocateBuffers();
}

double CMFFT::GetParam(int index) const noexcept {
  switch (index) {
    case kBins: return bins;
    case kResolution: return resolution;
    case kBandSource: return bandSource;
    default: return 0;
  }
}

double CMFFT::GetInfo(int id) const noexcept {
  switch (id) {
    case kInfoResolution: return resolution;
    case kInfoBins: return bins;
    // Reading does not clear the flag; it stays 1 from the first finished frame until a reset or
    // rebuild.
    case kInfoNewData: return newData ? 1 : 0;
    case kInfoBandCount: return bandCount;
    default: return 0;
  }
}

// Hands out the live arrays, which later frames overwrite in place; null while nothing is
// allocated.
const double* CMFFT::GetDataPointer(int id) const noexcept {
  switch (id) {
    case kAverage:
    case 8: return average.get();
    case kMaximum: return maximum.get();
    case kBandFrequencies: return bandFrequencies.get();
    case kBandValuesA: return bandValuesA.get();
    case kBandValuesB: return bandValuesB.get();
    default: return nullptr;
  }
}

bool CMFFT::GetName(char* buffer, int capacity) const noexcept { return CopyName("MFFT", buffer, capacity); }

void CMFFT::ProcessBlock(const double* const* in, double* const* out, int n) noexcept {
  if (n <= 0) return;
  PassThrough(in, out, n);
  // At resolution 0 the one-per-octave grid still exists, but its band values stay at zero.
  Analyse(in, n, resolution != 0);
}

void CMFFT::AnalyseBlock(const double* const* in, double* const* out, int n) noexcept {
  if (n <= 0) return;
  if (out) PassThrough(in, out, n);
  Analyse(in, n, false);
}

void CMFFT::Analyse(const double* const* in, int n, bool bands) noexcept {
  if (!allocated) return;
  // A block may end inside a half or span several. With N = 4096, position 4000 and 512 samples,
  // 96 complete a frame and the other 416 start the next half.
  for (int i = 0; i < n;) {
    // Up to the end of the frame's newer half: the sum of the channels.
    const int count = std::min(n - i, bins - position);
    // Taken afresh on each pass, because AnalyseFrame swaps the halves.
    double* __restrict to = frame.get() + int64_t(newerHalf) * bins + position;
    if (inputChannels == 0) std::fill_n(to, count, 0.0);
    if (inputChannels == 1) std::copy_n(in[0] + i, count, to);
    if (inputChannels >= 2) {
      // The first two in one pass.
      const double* __restrict a = in[0] + i;
      const double* __restrict b = in[1] + i;
      for (int k = 0; k < count; ++k) to[k] = a[k] + b[k];
    }
    for (int c = 2; c < inputChannels; ++c) {
      const double* __restrict from = in[c] + i;
      for (int k = 0; k < count; ++k) to[k] += from[k];
    }
    i += count;
    position += count;
    if (position < bins) continue;
    position = 0;
    AnalyseFrame();
    if (bands) ComputeBandAverages();
    newData = true;
  }
}

void CMFFT::AnalyseFrame() noexcept {
  const int n = bins;
  double* __restrict w = work.get();
  const double* __restrict older = frame.get() + int64_t(1 - newerHalf) * n;
  const double* __restrict newer = frame.get() + int64_t(newerHalf) * n;
  const double* __restrict v = window.get();
  // The halves are laid out in time order, older first, whichever half of the buffer holds them.
  for (int k = 0; k < n; ++k) w[k] = older[k] * v[k];
  for (int k = 0; k < n; ++k) w[n + k] = newer[k] * v[n + k];
  w[2 * n] = w[2 * n + 1] = 0;
  RealFftInPlace(w, 2 * n, 1);
  // Frames overlap by half: the newer half becomes the older one of the next frame.
  newerHalf = 1 - newerHalf;
  double* __restrict current = magnitude.get();
  // Reads N real and imaginary pairs; the pair at index N, half the sample rate, is left out.
  for (int k = 0; k < n; ++k) current[k] = std::sqrt(w[2 * k] * w[2 * k] + w[2 * k + 1] * w[2 * k + 1]);
  // The divisor already counts this frame: magnitudes 2 and then 4 give a sum of 6 over 2, a mean
  // of 3.
  UpdateBins(current, sum.get(), average.get(), smoothed.get(), maximum.get(), peak.get(), n, smoothing,
             1.0 / frameCount);
  // The sums keep growing; the divisor stops where an int ends.
  if (frameCount < INT_MAX) ++frameCount;
}

void CMFFT::ComputeBandAverages() noexcept {
  const double *a, *b;
  switch (bandSource) {
    case 0:
    case 2: a = average.get(), b = smoothed.get(); break;
    case 1:
    case 3: a = maximum.get(), b = peak.get(); break;
    default: return;
  }
  GetBandAverages(a, bins, bandFrequencies.get(), bandCount, bandValuesA.get(), sampleRate);
  GetBandAverages(b, bins, bandFrequencies.get(), bandCount, bandValuesB.get(), sampleRate);
}

void CMFFT::GetBandAverages(const double* bins, int binCount, const double* bandFreqs, int bandCount, double* out,
                            double fs) noexcept {
  SpectrumBandMeans(bins, binCount, bandFreqs, bandCount, out, fs, SpectrumBandEnds::kOwnBin);
}

int CMFFT::CountLogFrequencyPoints(int ratio, int pointsPerStep, double f0, double fTop) noexcept {
  if (ratio < 1 || pointsPerStep < 1 || !(f0 > 0) || !(fTop > f0)) return 0;
  const double step = std::log10(2.0 * ratio) / pointsPerStep;
  // The added 1 Hz keeps rounding from losing the last octave: from 10 to 20480 Hz, log2(20481 /
  // 10) is just above 11 and truncates to 11.
  const double steps = std::trunc((std::log10(fTop + 1) - std::log10(f0)) / (step * pointsPerStep));
  // Keeps the count, including its final + 1, within an int.
  if (!(steps >= 1) || steps * pointsPerStep >= INT_MAX) return 0;
  return pointsPerStep * int(steps) + 1;
}

void CMFFT::BuildLogFrequencyGrid(double* out, int ratio, int pointsPerStep, double f0, double fTop) noexcept {
  const int count = CountLogFrequencyPoints(ratio, pointsPerStep, f0, fTop);
  // The floor of 1 only avoids dividing by zero; the count is 0 for such input and nothing is
  // written. Otherwise out must hold as many points as CountLogFrequencyPoints returns for the
  // same arguments.
  const double step = std::log10(2.0 * ratio) / std::max(pointsPerStep, 1);
  for (int m = 0; m < count; ++m) out[m] = std::pow(10.0, std::log10(f0) + m * step);
}

int CMFFT::CountPreferredFrequencies(int stepSelector) noexcept { return PreferredBandFrequencies(stepSelector, nullptr); }

void CMFFT::GetPreferredFrequencies(int stepSelector, double* out) noexcept {
  PreferredBandFrequencies(stepSelector, out);
}

double CMFFT::PreferredFrequencyQuery(int i, int base, int stepSelector, double lo, double hi) noexcept {
  return R80BandFrequency(i, base, stepSelector, lo, hi);
}
