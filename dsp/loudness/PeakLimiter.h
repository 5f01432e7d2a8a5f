#pragma once
// Detector and gain computer of the look-ahead limiter, with the channel's two delay lines.
// The reduction each detector value needs is held for the hold length and averaged by a boxcar
// of W samples, so the gain reaches the full reduction W - 1 samples after the value arrived and
// stays there for the rest of the hold; the owner delays the audio to meet that plateau.
#include <cmath>
#include <memory>

#include "dsp/loudness/SmoothDelayLine.h"

class PeakLimiter {
public:
  static constexpr int kWindow = 122;      // W: boxcar length, and the look-ahead of the main delay + 1
  static constexpr int kMaxHoldExtra = 48;  // the longest detector span the hold can cover

  // Allocates the rings and both delay lines for the rate.
  bool Init(double sampleRate) noexcept;
  // The hold lasts W + extra detector values (extra: how many samples before a detector value
  // also depend on it).
  void SetHoldExtra(int extra) noexcept;
  // True when the detector values are interpolated (true) peaks: keeps 0.01 dB of headroom.
  void SetInterpolatedDetector(bool on) noexcept;
  // Gains in dB (at or below -144: 0 for the input and output gains); the threshold is floored at
  // -144 dB so that the gain never divides by zero. Release time in ms, at least 0.001.
  // releaseScale is accepted and has no effect.
  void SetParameters(double inputGainDb, double thresholdDb, double outputGainDb, double releaseMs,
                     double releaseScale) noexcept;
  // Clears the reduction, then rebuilds it from the detector values still in the hold window, so
  // that samples already inside the look-ahead keep the reduction they need.
  void Reset() noexcept;
  // Returns the gain factor K for the sample W - 1 (plus the owner's extra delay) samples back.
  double ProcessSample(double detectorValue) noexcept;

  double Gain() const noexcept { return mK; }
  // The part of the gain that is reduction, 0..1 (1: none), without the input and output gains.
  double ReductionFactor() const noexcept { return mReductionFactor; }
  int WindowLength() const noexcept { return kWindow; }
  SmoothDelayLine& MainDelay() noexcept { return mMain; }
  SmoothDelayLine& TailDelay() noexcept { return mTail; }

private:
  double NeededReduction(double peak) const noexcept {
    const double p = mInputGain * peak;
    const double ceiling = mThreshold * mMargin;
    return p > ceiling ? 1.0 - ceiling / p : 0.0;
  }
  // The step for a value v already in the window, while there is a reduction to work out.
  double ProcessReducing(double v) noexcept;
  void RescanWindow() noexcept;
  // Raises every reduction in the boxcar to at least what the window maximum needs now.
  void SeedReduction() noexcept;
  void UpdateGain() noexcept;

  double mSampleRate = 48000.0;
  std::unique_ptr<double[]> mWindow;  // detector values, kWindow + kMaxHoldExtra slots
  int mHold = kWindow;
  int mWindowPos = 0;
  double mMax = 0.0;
  int mCountdown = 0;
  // While nothing needs reduction the sliding maximum is not kept; the next value that does
  // rescans the window first.
  bool mMaxStale = false;
  // How many reductions of 0 in a row the boxcar took, up to W: at W it holds zeros only.
  int mZeroRun = 0;
  double mReduction = 0.0;
  double mSmooth1[kWindow / 2] = {};
  double mSmooth2[kWindow / 2] = {};
  int mSmoothIndex = 0;
  double mSmoothSum = 0.0;
  double mInputGain = 1.0, mThreshold = 1.0, mOutputGain = 1.0;
  double mGainScale = 1.0;  // mOutputGain mInputGain / mThreshold: the gain K at no reduction
  double mReleaseMs = 0.001;
  double mRelease = 0.0;
  double mK = 1.0;
  double mReductionFactor = 1.0;
  double mMargin = 1.0 - 1e-9;
  bool mConfigured = false;
  SmoothDelayLine mMain, mTail;
};

inline double PeakLimiter::ProcessSample(double detectorValue) noexcept {
  if (!mWindow) return mK;
  // Sliding maximum over the last mHold detector values.
  const double v = std::fabs(detectorValue);
  mWindow[mWindowPos] = v;
  if (++mWindowPos == mHold) mWindowPos = 0;
  // Nothing to reduce, none released and a boxcar of zeros: the gain stands at mGainScale.
  if (mZeroRun == kWindow && mReduction == 0.0 && NeededReduction(v) == 0.0) [[likely]] {
    mMaxStale = true;
    return mK;
  }
  return ProcessReducing(v);
}
