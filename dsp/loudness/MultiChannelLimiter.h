#pragma once
// Look-ahead limiter of up to ten linked channels: one gain for all, from the sample peak or the
// true peak of the loudest channel. No sample (in true-peak mode, no inter-sample peak) leaves
// above the ceiling. The audio is delayed by LatencySamples().
#include "dsp/loudness/PeakLimiter.h"
#include "dsp/loudness/SmoothDelayLine.h"
#include "dsp/loudness/TruePeakFilter.h"

class MultiChannelLimiter {
public:
  static constexpr int kChannels = 10;
  enum DetectorMode : int { kSamplePeak = 0, kTruePeak = 1 };  // other values: no detection

  // Sets every channel up for the rate (allocates), keeps the parameters, then resets.
  bool SetSampleRate(double sampleRate) noexcept;
  // The product passes threshold = output gain = its ceiling, input gain 0 dB and release 0 ms.
  // reserved and releaseScale have no effect.
  void SetParameters(double inputGainDb, double thresholdDb, double outputGainDb, double reserved, double releaseMs,
                     double releaseScale, int detectorMode) noexcept;
  // Clears the reduction (rebuilt for the samples still in the look-ahead) and the true-peak meters.
  void Reset() noexcept;
  // Clears the true-peak filters' current, maximum and since-clear values.
  void ResetTruePeakMeters() noexcept;
  void Destroy() noexcept;

  // Limits one frame: channels 0 and 1 always, channel k >= 2 when channelCount > k. Returns the
  // output of the highest processed channel; all outputs stay readable through Output.
  double ProcessFrame(const double x[kChannels], int channelCount) noexcept;

  double Output(int k) const noexcept { return k >= 0 && k < kChannels ? mOutput[k] : 0.0; }
  // The look-ahead fields the host latency is made of.
  int WindowDelay() const noexcept { return mLimiter[0].WindowLength(); }
  int CompensationDelay() const noexcept { return mCompensation; }
  int LatencySamples() const noexcept { return WindowDelay() + CompensationDelay(); }
  double Gain() const noexcept { return mLimiter[0].Gain(); }
  const TruePeakFilter& TruePeak(int k) const noexcept { return mTruePeak[k]; }

private:
  void UpdateDetectorDelay() noexcept;

  TruePeakFilter mTruePeak[kChannels];
  PeakLimiter mLimiter[kChannels];
  SmoothDelayLine mDelay[kChannels];
  double mSampleRate = 48000.0;
  int mMode = kSamplePeak;
  int mCompensation = 0;
  double mInputGainDb = 0.0, mThresholdDb = 0.0, mOutputGainDb = 0.0, mReleaseMs = 0.0, mReleaseScale = 0.0;
  double mOutput[kChannels] = {};
};
