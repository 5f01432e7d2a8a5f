#pragma once
// Look-ahead limiter of up to ten linked channels: one gain for all, from the sample peak or the
// true peak of the loudest channel. No sample (in true-peak mode, no inter-sample peak) leaves
// above the ceiling. The audio is delayed by LatencySamples().
//
// It is also the record of the limiters that run their own per-sample step on its gain
// computers, detectors and delay lines (the channel strip's stereo step): the general set-up
// sizes the window by a window parameter and the oversampling factor and adds the auto release,
// the detector's rise smoothing and the clip level.
#include "dsp/loudness/PeakLimiter.h"
#include "dsp/loudness/SmoothDelayLine.h"
#include "dsp/loudness/TruePeakFilter.h"

class MultiChannelLimiter {
public:
  static constexpr int kChannels = 10;
  enum DetectorMode : int { kSamplePeak = 0, kTruePeak = 1 };  // other values: no detection

  // Sets every channel up for the rate (allocates), keeps the parameters, then resets: the fixed
  // window of PeakLimiter::kWindow samples.
  bool SetSampleRate(double sampleRate) noexcept;
  // The general form: buffers for window x f2 samples at the processing rate, the window
  // multiplier min(f1, f2); resets. SetParameters' twelve-argument form configures it.
  bool SetSampleRate(double sampleRate, int window, int f1, int f2) noexcept;
  // The product passes threshold = output gain = its ceiling, input gain 0 dB and release 0 ms.
  // reserved and releaseScale have no effect.
  void SetParameters(double inputGainDb, double thresholdDb, double outputGainDb, double reserved, double releaseMs,
                     double releaseScale, int detectorMode) noexcept;
  // The general form (PeakLimiter's general SetParameters for every channel): the make-up maps
  // the threshold to the ceiling; attackPercent smooths the detector's rises over that share of
  // the window type's length (0: none); the clip level is the ceiling + 0.01 dB.
  void SetParameters(double inputGainDb, double thresholdDb, double ceilingDb, double attackPercent, double releaseMs,
                     int autoRelease, int smoothing, int windowType, int windowSize, double dynamics, int detectorMode,
                     int multiplier) noexcept;
  // Clears the reduction (rebuilt for the samples still in the look-ahead) and the true-peak meters.
  void Reset() noexcept;
  // Clears the true-peak filters' current, maximum and since-clear values.
  void ResetTruePeakMeters() noexcept;
  // Forgets every sample so far (PeakLimiter::Clear, the detector filters and the compensation
  // lines silent); the settings stay.
  void Clear() noexcept;
  void Destroy() noexcept;

  // Limits one frame: channels 0 and 1 always, channel k >= 2 when channelCount > k. Returns the
  // output of the highest processed channel; all outputs stay readable through Output.
  double ProcessFrame(const double x[kChannels], int channelCount) noexcept;
  // Limits frames as ProcessFrame does frame by frame, the same channels: in[k] to out[k] (the
  // same buffer allowed), in runs whose detector values are found channel pair by pair first.
  // Output keeps the last frame's outputs.
  void ProcessBlock(const double* const* in, double* const* out, int channelCount, int frames) noexcept;

  double Output(int k) const noexcept { return k >= 0 && k < kChannels ? mOutput[k] : 0.0; }
  // The look-ahead fields the host latency is made of: the delay of the gain computers' two lines
  // (the window length, unless the general form's window is shorter than its buffers) and the
  // detector's filter delay.
  int WindowDelay() const noexcept { return mLimiter[0].Capacity(); }
  int CompensationDelay() const noexcept { return mCompensation; }
  int LatencySamples() const noexcept { return WindowDelay() + CompensationDelay(); }
  double Gain() const noexcept { return mLimiter[0].Gain(); }
  const TruePeakFilter& TruePeak(int k) const noexcept { return mTruePeak[k]; }

  // What a per-sample step of its own reads (channel k below kChannels).
  int DetectorMode() const noexcept { return mMode; }
  double SampleRate() const noexcept { return mSampleRate; }
  PeakLimiter& ChannelLimiter(int k) noexcept { return mLimiter[k]; }
  TruePeakFilter& DetectorFilter(int k) noexcept { return mTruePeak[k]; }
  SmoothDelayLine& CompensationLine(int k) noexcept { return mDelay[k]; }
  // The detector's rise smoothing coefficient (0: none) and the clip level (linear).
  double DetectorSmoothing() const noexcept { return mAttackCoefficient; }
  double ClipLevel() const noexcept { return mClipLevel; }

private:
  void UpdateDetectorDelay() noexcept;

  TruePeakFilter mTruePeak[kChannels];
  PeakLimiter mLimiter[kChannels];
  SmoothDelayLine mDelay[kChannels];
  double mSampleRate = 48000.0;
  int mMode = kSamplePeak;
  int mCompensation = 0;
  double mInputGainDb = 0.0, mThresholdDb = 0.0, mOutputGainDb = 0.0, mReleaseMs = 0.0, mReleaseScale = 0.0;
  int mMultiplier = 1;  // of the general form's window
  double mAttackCoefficient = 0.0;
  double mClipLevel = 1.0;
  double mOutput[kChannels] = {};
};
