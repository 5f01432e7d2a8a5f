#include "dsp/loudness/PeakLimiter.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {
constexpr double kFloorDb = -144.0;
// Rounding in the boxcar sum and the delay lines' cross-fades stays far below this; it keeps
// a peak that needs the full reduction from ending up an ulp above the ceiling.
constexpr double kSampleMargin = 1.0 - 1e-9;
// An interpolated peak mixes neighbouring samples, and where the gain moves within the
// interpolator's span their mix can come out slightly above the value the detector saw.
// 0.01 dB of headroom covers that.
constexpr double kInterpolatedMargin = 0.99884936993650;  // -0.01 dB
// A released reduction this small leaves 1 - reduction at exactly 1, also as the boxcar's mean:
// it ends there rather than decaying through the denormal numbers.
constexpr double kNegligibleReduction = 1e-17;

double LinearGain(double db) { return db <= kFloorDb ? 0.0 : std::pow(10.0, db / 20.0); }
}  // namespace

bool PeakLimiter::Init(double sampleRate) noexcept {
  mSampleRate = sampleRate;
  mWindow.reset(new (std::nothrow) double[kWindow + kMaxHoldExtra]);
  const int glide = static_cast<int>(0.2 * sampleRate);
  bool ok = mWindow != nullptr;
  ok &= mMain.Init(kWindow, glide);
  ok &= mTail.Init(kWindow, glide);
  mHold = kWindow;
  mInputGain = mThreshold = mOutputGain = mGainScale = 1.0;
  mK = 1.0;
  mReductionFactor = 1.0;
  mConfigured = false;
  if (mWindow) std::fill(mWindow.get(), mWindow.get() + kWindow + kMaxHoldExtra, 0.0);
  mWindowPos = 0;
  mMax = 0.0;
  mCountdown = 0;
  mMaxStale = false;
  mZeroRun = kWindow;
  mReduction = 0.0;
  std::fill(mSmooth1, mSmooth1 + kWindow / 2, 0.0);
  std::fill(mSmooth2, mSmooth2 + kWindow / 2, 0.0);
  mSmoothIndex = 0;
  mSmoothSum = 0.0;
  return ok;
}

void PeakLimiter::SetInterpolatedDetector(bool on) noexcept { mMargin = on ? kInterpolatedMargin : kSampleMargin; }

void PeakLimiter::SetHoldExtra(int extra) noexcept {
  const int hold = kWindow + std::clamp(extra, 0, kMaxHoldExtra);
  if (hold == mHold || !mWindow) return;
  // Keep the newest values in time order; the slots a longer hold adds start empty.
  double values[kWindow + kMaxHoldExtra] = {};
  const int keep = std::min(hold, mHold);
  for (int age = 0; age < keep; ++age) values[age] = mWindow[(mWindowPos - 1 - age + 2 * mHold) % mHold];
  for (int age = 0; age < hold; ++age) mWindow[hold - 1 - age] = values[age];
  mHold = hold;
  mWindowPos = 0;
  RescanWindow();
}

void PeakLimiter::SetParameters(double inputGainDb, double thresholdDb, double outputGainDb, double releaseMs,
                                double /*releaseScale*/) noexcept {
  mInputGain = LinearGain(inputGainDb);
  mThreshold = std::pow(10.0, std::max(thresholdDb, kFloorDb) / 20.0);
  mOutputGain = LinearGain(outputGainDb);
  mGainScale = mOutputGain * mInputGain / mThreshold;
  mReleaseMs = std::max(releaseMs, 0.001);
  mRelease = std::pow(2.0, -1.0 / (mReleaseMs * mSampleRate / 1000.0));
  mMain.SetDelay(kWindow - 1);
  mTail.SetDelay(1);
  if (!mConfigured) {
    mConfigured = true;
    Reset();
    return;
  }
  // A lower threshold or a higher input gain must reach the samples already in the look-ahead.
  SeedReduction();
  UpdateGain();
}

void PeakLimiter::Reset() noexcept {
  std::fill(mSmooth1, mSmooth1 + kWindow / 2, 0.0);
  std::fill(mSmooth2, mSmooth2 + kWindow / 2, 0.0);
  mSmoothIndex = 0;
  mSmoothSum = 0.0;
  mZeroRun = kWindow;
  mReduction = 0.0;
  RescanWindow();
  SeedReduction();
  UpdateGain();
}

void PeakLimiter::RescanWindow() noexcept {
  mMax = 0.0;
  mCountdown = 0;
  mMaxStale = false;
  if (!mWindow) return;
  // Age 0 is the newest value; the maximum stays in the window for mHold - 1 - age more values.
  for (int age = 0; age < mHold; ++age) {
    const double v = mWindow[(mWindowPos - 1 - age + 2 * mHold) % mHold];
    if (v > mMax) {
      mMax = v;
      mCountdown = mHold - 1 - age;
    }
  }
}

void PeakLimiter::SeedReduction() noexcept {
  if (mMaxStale) RescanWindow();
  const double n = NeededReduction(mMax);
  if (n > 0) mZeroRun = 0;
  mReduction = std::max(mReduction, n);
  double sum = 0.0;
  for (int i = 0; i < kWindow / 2; ++i) {
    mSmooth1[i] = std::max(mSmooth1[i], n);
    mSmooth2[i] = std::max(mSmooth2[i], n);
    sum += mSmooth1[i] + mSmooth2[i];
  }
  mSmoothSum = sum;
}

void PeakLimiter::UpdateGain() noexcept {
  constexpr double kInverseWindow = 1.0 / kWindow;
  const double a = std::clamp(mSmoothSum * kInverseWindow, 0.0, 1.0);
  mReductionFactor = 1.0 - a;
  mK = mGainScale * mReductionFactor;
}

double PeakLimiter::ProcessReducing(double v) noexcept {
  if (mMaxStale) {
    RescanWindow();
  } else if (v >= mMax) {
    mMax = v;
    mCountdown = mHold - 1;
  } else if (mCountdown > 0) {
    --mCountdown;
  } else {
    RescanWindow();
  }
  // Instant attack on the held maximum, release towards zero.
  mReduction *= mRelease;
  if (mReduction < kNegligibleReduction) mReduction = 0.0;
  mReduction = std::max(mReduction, NeededReduction(mMax));
  mZeroRun = mReduction == 0.0 ? std::min(mZeroRun + 1, kWindow) : 0;
  // Boxcar over the last W reductions: two rings of W/2, a value leaves W samples after it came.
  const int i = mSmoothIndex;
  mSmoothSum += mReduction - mSmooth2[i];
  mSmooth2[i] = mSmooth1[i];
  mSmooth1[i] = mReduction;
  if (++mSmoothIndex == kWindow / 2) {
    mSmoothIndex = 0;
    // Re-add the W values exactly once per lap, so rounding cannot accumulate.
    double sum = 0.0;
    for (int k = 0; k < kWindow / 2; ++k) sum += mSmooth1[k] + mSmooth2[k];
    mSmoothSum = sum;
  }
  // Once the boxcar holds zeros only, its sum is exactly 0 (no rounding left from the running sum).
  if (mZeroRun == kWindow) mSmoothSum = 0.0;
  UpdateGain();
  return mK;
}
