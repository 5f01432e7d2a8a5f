#pragma once
// Detector and gain computer of the look-ahead limiter, with the channel's two delay lines.
// The reduction each detector value needs is held for the hold length and smoothed over the
// window of N samples, so the gain reaches the full reduction N - 1 samples after the value
// arrived and stays there for the rest of the hold; the owner delays the audio to meet that
// plateau.
//
// Two forms share the arithmetic. The fixed form (Init(fs) and the five-argument SetParameters)
// has a window of 122 samples, one boxcar of N and a fixed release. The general form sizes its
// buffers for a window parameter times an oversampling factor, picks N by a window type, smooths
// by one boxcar or by two cascaded averages of N / 2, and may release by the program (auto
// release: short after a transient, longer for a sustained overload).
#include <cmath>
#include <memory>

#include "dsp/loudness/SmoothDelayLine.h"

class PeakLimiter {
public:
  static constexpr int kWindow = 122;      // the fixed form's N, and the look-ahead of its main delay + 1
  static constexpr int kMaxHoldExtra = 48;  // the longest detector span the hold can cover
  enum Smoothing : int { kCascaded = 0, kSingle = 1 };

  // The fixed form: allocates the rings and both delay lines for the rate.
  bool Init(double sampleRate) noexcept;
  // The general form: buffers for B = window x f2 samples; N starts at min(f1, f2). Both forms
  // keep storage that already holds what they need, so only growth allocates.
  bool Init(double sampleRate, int window, int f1, int f2) noexcept;
  // The hold lasts N + extra detector values (extra: how many samples before a detector value
  // also depend on it).
  void SetHoldExtra(int extra) noexcept;
  // True when the detector values are interpolated (true) peaks: keeps 0.01 dB of headroom.
  void SetInterpolatedDetector(bool on) noexcept;
  // The fixed form. Gains in dB (at or below -144: 0 for the input and output gains); the
  // threshold is floored at -144 dB so that the gain never divides by zero. Release time in ms,
  // at least 0.001. releaseScale is accepted and has no effect.
  void SetParameters(double inputGainDb, double thresholdDb, double outputGainDb, double releaseMs,
                     double releaseScale) noexcept;
  // The general form: N by window type with the multiplier m (0: 4m, 1: 64m, 2: 256m, 3: 512m,
  // 4: 2 h m, or 2m with one boxcar when h is 0), held to 2..B; dynamics d divides the auto
  // release's program-dependent time by 4 x 10^d. A new N or smoothing clears the window and the
  // smoothing; other changes keep them.
  void SetParameters(double inputGainDb, double thresholdDb, double ceilingDb, double releaseMs, int autoRelease,
                     int smoothing, int windowType, int windowSize, double dynamics, int multiplier) noexcept;
  // The window N of a type: 0 4m, 1 64m, 2 256m, 3 512m, any other 2 h m (2m for h 0).
  static int WindowForType(int windowType, int windowSize, int multiplier) noexcept;
  // Clears the reduction, then rebuilds it from the detector values still in the hold window, so
  // that samples already inside the look-ahead keep the reduction they need.
  void Reset() noexcept;
  // Forgets every sample so far: the detector values, the program followers and both delay
  // lines silent, no reduction; the settings stay.
  void Clear() noexcept;
  // Returns the gain factor K for the sample N - 1 (plus the owner's extra delay) samples back.
  double ProcessSample(double detectorValue) noexcept;

  double Gain() const noexcept { return mK; }
  // The part of the gain that is reduction, 0..1 (1: none), without the input and output gains.
  double ReductionFactor() const noexcept { return mReductionFactor; }
  int WindowLength() const noexcept { return mN; }
  int Capacity() const noexcept { return mCapacity; }
  SmoothDelayLine& MainDelay() noexcept { return mMain; }
  SmoothDelayLine& TailDelay() noexcept { return mTail; }

  // The auto release's time in seconds for an overshoot in dB (a table up to 18 dB, a power law
  // above it).
  static double ReleaseTimeForOvershoot(double overshootDb) noexcept;

private:
  double NeededReduction(double peak) const noexcept {
    const double p = mInputGain * peak;
    const double ceiling = mThreshold * mMargin;
    return p > ceiling ? 1.0 - ceiling / p : 0.0;
  }
  bool Allocate(double sampleRate, int capacity) noexcept;
  // Sets N, the smoothing and the delay lines' targets; clears what a new N or smoothing makes stale.
  void SetWindow(int n, int smoothing) noexcept;
  void SetGains(double inputGainDb, double thresholdDb, double outputGainDb, double releaseMs) noexcept;
  // The step for a value v already in the window, while there is a reduction to work out.
  double ProcessReducing(double v) noexcept;
  // The auto release's followers take one detector value; the coefficient is worked out only
  // while there is a reduction to release.
  void FollowProgram(double x) noexcept;
  double AutoReleaseCoefficient() const noexcept;
  void Smooth() noexcept;
  void RescanWindow() noexcept;
  // Raises every reduction in the smoothing to at least what the window maximum needs now.
  void SeedReduction() noexcept;
  void ClearSmoothing() noexcept;
  void UpdateGain() noexcept;

  double mSampleRate = 48000.0;
  int mCapacity = kWindow;  // B
  int mStorage = 0;         // the capacity the window and smoothing rings were allocated for
  int mN = kWindow;
  int mHalf = kWindow / 2;  // the length of each smoothing ring
  int mSmoothing = kSingle;
  std::unique_ptr<double[]> mWindow;  // detector values, B + kMaxHoldExtra slots
  int mHold = kWindow;
  int mWindowPos = 0;
  double mMax = 0.0;
  int mCountdown = 0;
  // While nothing needs reduction the sliding maximum is not kept; the next value that does
  // rescans the window first.
  bool mMaxStale = false;
  // How many reductions of 0 in a row the smoothing took, up to 2 mHalf: then it holds zeros only.
  int mZeroRun = kWindow;
  double mReduction = 0.0;
  // kSingle: one boxcar of 2 mHalf values through both rings (a value leaves 2 mHalf samples
  // after it came), its sum in mSmoothSum. kCascaded: mSmooth1 the boxcar of the reductions,
  // mSmooth2 the boxcar of its means, their sums mSmoothSum1 and mSmoothSum.
  std::unique_ptr<double[]> mSmooth1, mSmooth2;
  int mSmoothIndex = 0;
  double mSmoothSum = 0.0, mSmoothSum1 = 0.0;
  double mInverseLength = 1.0 / kWindow;  // of the boxcar of kSingle: 1 / (2 mHalf)
  double mInverseHalf = 2.0 / kWindow;    // of each boxcar of kCascaded: 1 / mHalf
  double mInputGain = 1.0, mThreshold = 1.0, mOutputGain = 1.0;
  double mGainScale = 1.0;  // mOutputGain mInputGain / mThreshold: the gain K at no reduction
  double mLnGainOverThreshold = 0.0;  // ln(mInputGain / mThreshold), for the auto release
  double mReleaseMs = 0.001;
  double mRelease = 0.0;
  double mK = 1.0;
  double mReductionFactor = 1.0;
  double mMargin = 1.0 - 1e-9;
  bool mConfigured = false;
  // Auto release: a peak follower falling 20 dB per 5 ms and its smoothings over 50 ms and 0.5 s.
  bool mAutoRelease = false;
  double mDynamicsDivisor = 4.0;
  double mPeakFall = 1.0, mShortCoefficient = 0.0, mLongCoefficient = 0.0;
  double mProgramPeak = 0.0, mShortLevel = 0.0, mLongLevel = 0.0;
  static constexpr int kAutoReleaseStride = 8;
  int mAutoReleaseCountdown = 0;
  double mAutoReleaseCoefficient = 1.0;
  SmoothDelayLine mMain, mTail;
};

inline double PeakLimiter::ProcessSample(double detectorValue) noexcept {
  if (!mWindow) return mK;
  // Sliding maximum over the last mHold detector values.
  const double v = std::fabs(detectorValue);
  mWindow[mWindowPos] = v;
  if (++mWindowPos == mHold) mWindowPos = 0;
  if (mAutoRelease) FollowProgram(v);
  // Nothing to reduce, none released and smoothing of zeros: the gain stands at mGainScale.
  if (mZeroRun == 2 * mHalf && mReduction == 0.0 && NeededReduction(v) == 0.0) [[likely]] {
    mMaxStale = true;
    return mK;
  }
  return ProcessReducing(v);
}
