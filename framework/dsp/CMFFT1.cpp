/*
 * Turns audio into magnitude spectra and band levels, either directly block by block or through a
 * queue that is filled in one call and analysed in the same or a later one. Both ways build
 * overlapping frames in the same buffer, share the window and transform step, and advance one
 * frame counter that weights the running means, so input sent both ways mixes in the results.
 * Changing the bins, resolution, mode, channels or rate rebuilds the buffers and loses the
 * history. Processing methods do nothing to the analysis while the buffers are not allocated.
 */
#include "framework/dsp/CMFFT1.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "framework/dsp/R80BandFrequency.h"
#include "framework/dsp/RadixTwoFft.h"
#include "framework/dsp/SpectrumBandMeans.h"
#include "framework/dsp/Windows.h"

namespace {

constexpr int kFlatTop = 10;
// +11 dB on the unit-sum window.
constexpr double kWindowGain = 3.5481338923357545;
// Restarting one short of the int maximum keeps the counter from overflowing; the running means
// then begin afresh from the next frame.
constexpr int kFrameCountWrap = 2147483646;
constexpr double kMaxSampleRate = 1e6;
constexpr double kHoldAbove = 9.998;
constexpr double kShortestTime = 0.001;

// The band step of a resolution, as R80BandFrequency's step selector: every 4th, 2nd or entry
// for 3, 4 and 5, every 8th otherwise.
int StepSelector(int resolution) {
  switch (resolution) {
    case 3: return 1;
    case 4: return 2;
    case 5: return 3;
    default: return 0;
  }
}

}  // namespace

CMFFT1::CMFFT1() noexcept {
  releaseCoefficient = attackCoefficient = std::pow(10.0, -10000.0 / sampleRate);
  delayA.Allocate(kDelayCapacity, 0);
  delayB.Allocate(kDelayCapacity, 0);
  AllocateAnalysisBuffers();
}

// Leaves the state that the processing methods recognise by the allocated flag. The delay lines
// are not part of it and keep their samples.
void CMFFT1::FreeAnalysisBuffers() noexcept {
  allocated = false;
  for (Array* a : {&work, &window, &frame, &bandFrequencies, &magnitude, &smoothedSpectrum, &meanSpectrum,
                   &bandValues, &meanBands, &smoothedBands, &ringStore})
    a->reset();
  std::fill(std::begin(ringStart), std::end(ringStart), nullptr);
  bandCount = 0;
  ringLength = 0;
}

// All or nothing: the old buffers go first, and if one new buffer cannot be had the rest are
// released too, so allocated means that each pointer the analysis uses is valid.
void CMFFT1::AllocateAnalysisBuffers() noexcept {
  FreeAnalysisBuffers();
  const int n = bins;
  frameLength = 2 * n;
  frameFill = 0;
  frameCount = 1;
  newData = false;
  // A transform of 2N real samples has N + 1 complex bins, hence two doubles more than the frame:
  // 8194 for 4096 bins.
  work = NewZeroed(int64_t(frameLength) + 2);
  frame = NewZeroed(frameLength);
  magnitude = NewZeroed(n);
  smoothedSpectrum = NewZeroed(n);
  meanSpectrum = NewZeroed(n);
  window.reset(MakeWindow(frameLength, kFlatTop, 1));
  if (window)
    for (int i = 0; i < frameLength; ++i) window[i] *= kWindowGain;

  ringLength = 2 * int(std::trunc(sampleRate));
  ringWrite = ringRead = ringQueued = 0;
  // Without input channels there is no queue to allocate, and that must not count as a failure.
  const bool ringsMade = inputChannels == 0 || (ringStore = NewZeroed(int64_t(ringLength) * inputChannels));
  if (ringsMade)
    for (int c = 0; c < inputChannels; ++c) ringStart[c] = ringStore.get() + int64_t(c) * ringLength;

  const int selector = StepSelector(resolution);
  // The first call, without an array, gets the number of bands to allocate; the second one below
  // fills in the frequencies.
  const int count = PreferredBandFrequencies(selector, nullptr);
  bandFrequencies = NewZeroed(count);
  bandValues = NewZeroed(count);
  meanBands = NewZeroed(count);
  smoothedBands = NewZeroed(count);
  if (!work || !frame || !magnitude || !smoothedSpectrum || !meanSpectrum || !window || !ringsMade ||
      !bandFrequencies || !bandValues || !meanBands || !smoothedBands) {
    FreeAnalysisBuffers();
    return;
  }
  bandCount = count;
  PreferredBandFrequencies(selector, bandFrequencies.get());
  allocated = true;
}

// Resets results, queue and frame but keeps the window, the band frequencies and the delay lines.
// A frame count of 1 makes the next frame replace the means instead of being averaged with the
// zeros.
void CMFFT1::Clear() noexcept {
  if (!allocated) return;
  std::fill_n(frame.get(), frameLength, 0.0);
  for (Array* a : {&magnitude, &smoothedSpectrum, &meanSpectrum}) std::fill_n(a->get(), bins, 0.0);
  for (Array* a : {&bandValues, &meanBands, &smoothedBands}) std::fill_n(a->get(), bandCount, 0.0);
  if (ringStore) std::fill_n(ringStore.get(), int64_t(ringLength) * inputChannels, 0.0);
  frameCount = 1;
  newData = false;
  frameFill = 0;
  ringWrite = ringRead = ringQueued = 0;
}

void CMFFT1::SetInputChannels(int channels) noexcept {
  if (channels < 0 || channels > kMaxChannels) return;
  inputChannels = channels;
  AllocateAnalysisBuffers();
}

void CMFFT1::SetSampleRate(double rate) noexcept {
  // Written as a negated range test so that NaN is refused as well.
  if (!(rate >= 1.0 && rate <= kMaxSampleRate)) return;
  sampleRate = rate;
  AllocateAnalysisBuffers();
}

void CMFFT1::SetTimeConstant(double t) noexcept {
  holdForever = clampedTime = false;
  timeConstant = t;
  if (!(t >= kShortestTime)) {
    timeConstant = kShortestTime;
    clampedTime = true;
  }
  // Per hop of N samples, so that the distance to the target shrinks to a tenth in one time
  // constant. For 4096 bins, 48000 Hz and 1 s this is 10^-0.0853, about 0.82; the attack, ten
  // times faster, gets about 0.14.
  releaseCoefficient = std::pow(10.0, -bins / (sampleRate * timeConstant));
  const double attackTime = timeConstant / 10;
  attackCoefficient = std::pow(10.0, -bins / (sampleRate * attackTime));
  // A release of 1 and an attack of 0 describe a peak hold: rise at once, never fall. The analysis
  // loops test holdForever and take the maximum directly.
  if (timeConstant > kHoldAbove) {
    releaseCoefficient = 1;
    attackCoefficient = 0;
    holdForever = true;
  }
}

void CMFFT1::SetParam(int index, double value) noexcept {
  switch (index) {
    case kBins: {
      // The transform takes powers of two; a single bin has no band width to divide by.
      const int n = SettingToInt(value);
      if (n < kMinBins || n > kMaxBins || (n & (n - 1)) != 0) return;
      bins = n;
      AllocateAnalysisBuffers();
      return;
    }
    case kResolution:
      resolution = SettingToInt(value);
      AllocateAnalysisBuffers();
      return;
    case kMode:
      mode = SettingToInt(value);
      // Modes 2 and 3 keep a mean and a peak in the same array, so the change starts from zeroed
      // bands.
      AllocateAnalysisBuffers();
      return;
    case kSelection: selection = SettingToInt(value); return;
    case kClear: Clear(); return;
    case kTimeConstant: SetTimeConstant(value); return;
    case kDelay: {
      const int length = std::clamp(SettingToInt(value), 0, kDelayCapacity);
      for (CSampleRing* d : {&delayA, &delayB}) {
        if (d->length == length) continue;
        d->length = std::min(length, d->capacity);
        // A position beyond a shortened line would lie outside it: going from 1000 samples to 400
        // at position 700 restarts at 0.
        if (d->position >= d->length) d->position = 0;
      }
      return;
    }
    default: return;
  }
}

double CMFFT1::GetParam(int index) const noexcept {
  switch (index) {
    case kBins: return bins;
    case kResolution: return resolution;
    case kMode: return mode;
    default: return 0;
  }
}

double CMFFT1::GetInfo(int id) const noexcept {
  switch (id) {
    case kInfoResolution: return resolution;
    case kInfoBins: return bins;
    case kInfoNewData: return newData ? 1 : 0;
    case kInfoBandCount: return bandCount;
    default: return 0;
  }
}

// The pointers lead to the live arrays, which later analysis overwrites and a rebuild frees, so
// fetch them again after changing a setting that reallocates. They are null while nothing is
// allocated.
const double* CMFFT1::GetDataPointer(int id) const noexcept {
  switch (id) {
    case kMagnitude: return magnitude.get();
    case kBandFrequencies: return bandFrequencies.get();
    case kMeanBands: return meanBands.get();
    case kSmoothedBands: return smoothedBands.get();
    case kSmoothedSpectrum: return smoothedSpectrum.get();
    case kMeanSpectrum: return meanSpectrum.get();
    default: return nullptr;
  }
}

bool CMFFT1::GetName(char* buffer, int capacity) const noexcept { return CopyName("CMFFT1", buffer, capacity); }

void CMFFT1::WindowedMagnitude() noexcept {
  // The product goes to a separate buffer because the transform overwrites its input, while the
  // unwindowed frame is still needed for the overlap. Bins 0 to N - 1 are kept; the one at half
  // the sample rate is left out.
  for (int i = 0; i < frameLength; ++i) work[i] = frame[i] * window[i];
  work[frameLength] = work[frameLength + 1] = 0;
  RealFftInPlace(work.get(), frameLength, 1);
  for (int k = 0; k < bins; ++k) magnitude[k] = std::sqrt(work[2 * k] * work[2 * k] + work[2 * k + 1] * work[2 * k + 1]);
}

double CMFFT1::SelectedSample(const double* const* channels, int64_t index) const noexcept {
  // A plain sum, not an average: two channels at 0.5 give 1.0.
  if (selection == -1) {
    double sum = 0;
    for (int c = 0; c < inputChannels; ++c) sum += channels[c][index];
    return sum;
  }
  return selection >= 0 && selection < inputChannels ? channels[selection][index] : 0.0;
}

void CMFFT1::CountFrame() noexcept {
  if (++frameCount >= kFrameCountWrap) frameCount = 1;
  newData = true;
}

double CMFFT1::RunningMean(double mean, double v) const noexcept {
  // Expects to run before CountFrame, with frameCount being the number of the current frame.
  // Values 4, 8 and 3 give means of 4, 6 and 5.
  return frameCount == 1 ? v : (mean * (frameCount - 1) + v) / frameCount;
}

void CMFFT1::ProcessBlock(const double* const* in, double* const* out, int n) noexcept {
  if (n <= 0) return;
  PassThrough(in, out, n);
  if (!allocated) return;
  for (int i = 0; i < n; ++i) {
    // New samples fill the upper half; the lower half holds the previous N, or zeros for the first
    // frame.
    frame[bins + frameFill] = SelectedSample(in, i);
    if (++frameFill < bins) continue;
    frameFill = 0;
    WindowedMagnitude();
    // Frames overlap by half: the newer half becomes the older one of the next frame.
    std::memmove(frame.get(), frame.get() + bins, sizeof(double) * size_t(bins));
    SpectrumBandMeans(magnitude.get(), bins, bandFrequencies.get(), bandCount, bandValues.get(), sampleRate);
    const double a = std::pow(10.0, -bins / (timeConstant * sampleRate));
    for (int j = 0; j < bandCount; ++j) {
      const double v = bandValues[j];
      if (mode == 2) {
        meanBands[j] = RunningMean(meanBands[j], v);
        smoothedBands[j] = (smoothedBands[j] - v) * a + v;
      } else if (mode == 3) {
        meanBands[j] = std::max(meanBands[j], v);
      }
    }
    CountFrame();
  }
}

void CMFFT1::AdvanceRing() noexcept {
  if (++ringWrite >= ringLength) ringWrite = 0;
  ++ringQueued;
}

void CMFFT1::FeedRing(const double* const* in, int n, bool midSide) noexcept {
  if (!allocated) return;
  // One write position and one fill count serve all channels, so their queues stay aligned.
  for (int i = 0; i < n && ringQueued < ringLength; ++i) {
    if (!midSide) {
      for (int c = 0; c < inputChannels; ++c) ringStart[c][ringWrite] = in[c][i];
    } else if (inputChannels >= 2) {
      ringStart[0][ringWrite] = (in[0][i] + in[1][i]) * 0.5;
      ringStart[1][ringWrite] = (in[0][i] - in[1][i]) * 0.5;
    }
    AdvanceRing();
  }
  AnalyseRing();
}

void CMFFT1::FeedRingDelayed(const double* const* in, int n, bool midSide) noexcept {
  if (!allocated || inputChannels < 1) return;
  const bool pair = inputChannels >= 2;
  for (int i = 0; i < n && ringQueued < ringLength; ++i) {
    double m = in[0][i], s = pair ? in[1][i] : 0.0;
    if (midSide && pair) {
      m = (in[0][i] + in[1][i]) * 0.5;
      s = (in[0][i] - in[1][i]) * 0.5;
    }
    // Once the queue is full the loop ends before this point, so dropped samples do not enter the
    // delay lines either.
    ringStart[0][ringWrite] = delayA.Process(m);
    if (pair) ringStart[1][ringWrite] = delayB.Process(s);
    AdvanceRing();
  }
}

void CMFFT1::TakeFromRing(double* destination, int count) noexcept {
  // Moves the read position only; the callers have already taken the samples off ringQueued.
  for (int j = 0; j < count; ++j) {
    destination[j] = SelectedSample(ringStart, ringRead);
    if (++ringRead >= ringLength) ringRead = 0;
  }
}

void CMFFT1::UpdateMeanSpectrum() noexcept {
  for (int k = 0; k < bins; ++k) meanSpectrum[k] = RunningMean(meanSpectrum[k], magnitude[k]);
}

void CMFFT1::AnalyseRing() noexcept {
  // Exactly N queued samples still wait for one more. With 4096 bins, 10000 queued samples give
  // two frames and leave 1808 for the next call.
  if (!allocated || ringQueued <= bins) return;
  const int frames = ringQueued / bins;
  ringQueued %= bins;
  for (int f = 0; f < frames; ++f) {
    TakeFromRing(frame.get() + bins, bins);
    WindowedMagnitude();
    std::memmove(frame.get(), frame.get() + bins, sizeof(double) * size_t(bins));
    for (int k = 0; k < bins; ++k) {
      const double m = magnitude[k];
      double& s = smoothedSpectrum[k];
      if (holdForever)
        s = std::max(s, m);
      else
        s = m + (s - m) * (m > s ? attackCoefficient : releaseCoefficient);
    }
    UpdateMeanSpectrum();
    CountFrame();
  }
}

void CMFFT1::AnalyseRingEighth(int period) noexcept {
  // Fewer than 8 bins give a hop of 0, which the test below turns away before it is used as a
  // divisor.
  const int hop = bins / 8;
  if (!allocated || hop < 1 || ringQueued <= hop) return;
  const int frames = ringQueued / hop;
  ringQueued %= hop;
  // Integer division drops the remainder: a period of 735 gives 91.
  const double p = period / 8;
  const double fall = std::pow(10.0, -p / (sampleRate * timeConstant / 100));
  // Half the time of the fall, so this coefficient is the square of the other: at 44100 Hz, 1 s
  // and a period of 735, about 0.39 against 0.62.
  const double rise = std::pow(10.0, -p / (sampleRate * timeConstant / 200));
  for (int f = 0; f < frames; ++f) {
    // The frame slides by one hop, N / 8 of its 2N samples, so neighbouring frames share fifteen
    // sixteenths of their input.
    TakeFromRing(frame.get() + frameLength - hop, hop);
    WindowedMagnitude();
    std::memmove(frame.get(), frame.get() + hop, sizeof(double) * size_t(frameLength - hop));
    UpdateMeanSpectrum();
    CountFrame();
    for (int k = 0; k < bins; ++k) {
      const double x = magnitude[k];
      double& s = smoothedSpectrum[k];
      if (holdForever)
        s = std::max(s, x);
      else
        s = x - (x - s) * (x > s ? rise : fall);
    }
  }
}

void CMFFT1::UpdateBandsFromSpectra() noexcept {
  if (!allocated) return;
  // Overwrites the two band arrays that ProcessBlock fills in modes 2 and 3.
  SpectrumBandMeans(smoothedSpectrum.get(), bins, bandFrequencies.get(), bandCount, smoothedBands.get(), sampleRate);
  SpectrumBandMeans(meanSpectrum.get(), bins, bandFrequencies.get(), bandCount, meanBands.get(), sampleRate);
}

void CMFFT1::AnalyseRingAndBands() noexcept {
  // The period is a sixtieth of a second in samples, 800 at 48000 Hz, so the smoothing assumes
  // about 60 calls per second. The bands are recomputed even when too little was queued for a new
  // frame.
  AnalyseRingEighth(int(std::trunc(sampleRate)) / 60);
  UpdateBandsFromSpectra();
}
