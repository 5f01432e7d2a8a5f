#pragma once
// Band spectrum analyser. Magnitude spectra of N bins from 2N-sample flat-top frames, band means
// on every eighth (fourth, second, every) R80 frequency from 10 Hz to 22050 Hz, running means,
// peak holds and smoothed versions of both.
//
// Two pipelines share the arrays. ProcessBlock passes audio through and analyses a frame every N
// samples into the band values (mode 2: running mean and smoothing; mode 3: peak hold). The queue
// pipeline buffers up to two seconds per channel (optionally as mid/side, optionally delayed) and
// analyses at a hop of N or N/8 into smoothed and mean spectra and their bands.
//
// Settings 0..2 and the channel count and sample rate reallocate (set-up only); the processing
// and queue operations neither allocate nor lock. The object has no lock of its own.
#include <cstdint>
#include <memory>

#include "framework/dsp/CPluginProcessor.h"
#include "framework/dsp/CSampleRing.h"

class CMFFT1 : public CPluginProcessor {
public:
  enum Param : int { kBins = 0, kResolution = 1, kMode = 2, kSelection = 3, kClear = 4, kTimeConstant = 15,
                     kDelay = 19 };
  enum Info : int { kInfoResolution = 1, kInfoBins = 6, kInfoNewData = 10, kInfoBandCount = 11 };
  enum Data : int { kMagnitude = 7, kBandFrequencies = 12, kMeanBands = 13, kSmoothedBands = 14,
                    kSmoothedSpectrum = 17, kMeanSpectrum = 18 };
  static constexpr int kMinBins = 2;
  static constexpr int kMaxBins = 1 << 18;
  static constexpr int kMaxChannels = 64;
  static constexpr int kDelayCapacity = 65536;

  CMFFT1() noexcept;

  void ProcessBlock(const double* const* in, double* const* out, int n) noexcept override;
  void SetInputChannels(int channels) noexcept override;
  void SetSampleRate(double rate) noexcept override;
  int GetParamCount() const noexcept override { return 5; }
  // Bins must be a power of two from kMinBins to kMaxBins, channels 0..kMaxChannels and the
  // rate above 0 (up to 10 MHz); other values are refused and the setting stays.
  void SetParam(int index, double value) noexcept override;
  double GetParam(int index) const noexcept override;
  double GetInfo(int id) const noexcept override;
  const double* GetDataPointer(int id) const noexcept override;
  bool GetName(char* buffer, int capacity) const noexcept override;

  // Queue pipeline: in[c][0 .. n - 1] for every input channel. With midSide and two or more
  // channels queue 0 takes the mid and queue 1 the side of channels 0 and 1 (with one channel
  // nothing is stored, though the positions advance). Samples beyond full queues are dropped.
  // FeedRing then analyses at hop N; FeedRingDelayed passes mid (or channel 0) through delay A
  // and side (or channel 1) through delay B and leaves the analysis to AnalyseRingAndBands.
  void FeedRing(const double* const* in, int n, bool midSide) noexcept;
  void FeedRingDelayed(const double* const* in, int n, bool midSide) noexcept;
  void AnalyseRing() noexcept;
  // Hop N / 8; period (samples between calls) sets the smoothing step.
  void AnalyseRingEighth(int period) noexcept;
  void UpdateBandsFromSpectra() noexcept;
  void AnalyseRingAndBands() noexcept;

  int Bins() const noexcept { return bins; }
  int BandCount() const noexcept { return bandCount; }
  double TimeConstant() const noexcept { return timeConstant; }
  bool HoldsForever() const noexcept { return holdForever; }
  bool TimeWasClamped() const noexcept { return clampedTime; }
  int DelayLength() const noexcept { return delayA.length; }

private:
  using Array = std::unique_ptr<double[]>;

  void AllocateAnalysisBuffers() noexcept;
  void FreeAnalysisBuffers() noexcept;
  void Clear() noexcept;
  void SetTimeConstant(double t) noexcept;
  void WindowedMagnitude() noexcept;
  // The analysed input at index: the sum of all channels, or the selected one (silence for a
  // channel the object does not have).
  double SelectedSample(const double* const* channels, int64_t index) const noexcept;
  double RunningMean(double mean, double v) const noexcept;
  void AdvanceRing() noexcept;
  void TakeFromRing(double* destination, int count) noexcept;
  void UpdateMeanSpectrum() noexcept;
  void CountFrame() noexcept;

  int resolution = 0;
  int bins = 4096;
  int mode = 0;
  int selection = -1;
  int frameLength = 0;
  bool allocated = false;
  Array work;    // 2N + 2: the windowed frame, then its transform
  Array window;  // 2N
  Array frame;   // 2N, the newest samples at its end
  int frameFill = 0;
  Array ringStore;                       // one queue of ringLength samples per input channel
  double* ringStart[kMaxChannels] = {};  // each queue's first sample in ringStore
  int ringLength = 0;
  int ringWrite = 0, ringRead = 0, ringQueued = 0;
  int bandCount = 0;
  Array bandFrequencies;
  Array magnitude, smoothedSpectrum, meanSpectrum;
  Array bandValues, meanBands, smoothedBands;
  int frameCount = 1;
  double timeConstant = 1.0;
  double releaseCoefficient = 0, attackCoefficient = 0;
  bool holdForever = false;
  bool clampedTime = false;
  bool newData = false;
  CSampleRing delayA, delayB;
};
