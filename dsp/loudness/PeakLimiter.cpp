#include "dsp/loudness/PeakLimiter.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>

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
// The auto release reads the short level 0.2 dB up; overshoots of 6.309e-8 or less count as -144 dB.
constexpr double kOvershootMarginLn = 0.01 * std::numbers::ln10;
const double kTinyLn = std::log(6.309e-8);
constexpr double kDbPerNeper = 20.0 / std::numbers::ln10;

double LinearGain(double db) { return db <= kFloorDb ? 0.0 : std::pow(10.0, db / 20.0); }

// The auto release's times in seconds for overshoots of 0 to 18 dB, read one entry up.
constexpr double kReleaseTable[20] = {0.01, 0.011, 0.012, 0.015, 0.023, 0.045, 0.11, 0.27, 0.54, 0.95,
                                      1.5,  2.3,   3.5,   5.7,   9.0,   12.5,  16.0, 20.5, 26.0, 30.0};
constexpr double kReleaseTableLimitDb = 18.0;
}  // namespace

bool PeakLimiter::Allocate(double sampleRate, int capacity) noexcept {
  mSampleRate = sampleRate;
  mCapacity = std::max(capacity, 2);
  const int slots = mCapacity + kMaxHoldExtra, half = mCapacity / 2;
  // Storage that already holds this capacity is kept: a limiter set up once at its largest
  // capacity changes to a smaller one without allocating.
  if (!mWindow || mCapacity > mStorage) {
    mWindow.reset(new (std::nothrow) double[slots]);
    mSmooth1.reset(new (std::nothrow) double[half]);
    mSmooth2.reset(new (std::nothrow) double[half]);
    mStorage = mCapacity;
  }
  const int glide = static_cast<int>(0.2 * sampleRate);
  bool ok = mWindow && mSmooth1 && mSmooth2;
  if (!ok) mWindow.reset();  // no window: ProcessSample holds the gain
  ok &= mMain.Init(mCapacity, glide);
  ok &= mTail.Init(mCapacity, glide);
  if (mWindow) std::fill(mWindow.get(), mWindow.get() + slots, 0.0);
  mInputGain = mThreshold = mOutputGain = mGainScale = 1.0;
  mK = 1.0;
  mReductionFactor = 1.0;
  mConfigured = false;
  mWindowPos = 0;
  mMax = 0.0;
  mCountdown = 0;
  mMaxStale = false;
  mReduction = 0.0;
  mProgramPeak = mShortLevel = mLongLevel = 0.0;
  mPeakFall = std::pow(10.0, -1.0 / (0.005 * sampleRate));
  mShortCoefficient = std::pow(10.0, -1.0 / (0.05 * sampleRate));
  mLongCoefficient = std::pow(10.0, -1.0 / (0.5 * sampleRate));
  return ok;
}

bool PeakLimiter::Init(double sampleRate) noexcept {
  const bool ok = Allocate(sampleRate, kWindow);
  mAutoRelease = false;
  mN = mHold = 0;
  SetWindow(kWindow, kSingle);
  return ok;
}

bool PeakLimiter::Init(double sampleRate, int window, int f1, int f2) noexcept {
  const bool ok = Allocate(sampleRate, std::max(window, 1) * std::max(f2, 1));
  mAutoRelease = false;
  mN = mHold = 0;
  SetWindow(std::min(f1, f2), kCascaded);
  return ok;
}

void PeakLimiter::SetWindow(int n, int smoothing) noexcept {
  n = std::clamp(n, 2, mCapacity);
  if (n == mN && smoothing == mSmoothing) return;
  const int extra = mHold - mN;
  mN = n;
  mHalf = n / 2;
  mSmoothing = smoothing;
  mInverseLength = 1.0 / (2 * mHalf);
  mInverseHalf = 1.0 / mHalf;
  mHold = n + std::clamp(extra, 0, kMaxHoldExtra);
  if (mWindow) std::fill(mWindow.get(), mWindow.get() + mCapacity + kMaxHoldExtra, 0.0);
  mWindowPos = 0;
  mMax = 0.0;
  mCountdown = 0;
  mMaxStale = false;
  mReduction = 0.0;
  mK = mGainScale;
  mReductionFactor = 1.0;
  ClearSmoothing();
  mMain.SetDelay(std::min(mCapacity, n - 1));
  mTail.SetDelay(std::min(mCapacity, mCapacity - (n - 1)));
}

void PeakLimiter::SetInterpolatedDetector(bool on) noexcept { mMargin = on ? kInterpolatedMargin : kSampleMargin; }

void PeakLimiter::SetHoldExtra(int extra) noexcept {
  const int hold = mN + std::clamp(extra, 0, kMaxHoldExtra);
  if (hold == mHold || !mWindow) return;
  // Keep the newest values in time order, the oldest first; the slots a longer hold adds start
  // empty.
  double* w = mWindow.get();
  std::rotate(w, w + mWindowPos, w + mHold);
  if (hold < mHold) {
    std::copy(w + (mHold - hold), w + mHold, w);
  } else {
    std::copy_backward(w, w + mHold, w + hold);
    std::fill(w, w + (hold - mHold), 0.0);
  }
  mHold = hold;
  mWindowPos = 0;
  RescanWindow();
}

void PeakLimiter::SetGains(double inputGainDb, double thresholdDb, double outputGainDb, double releaseMs) noexcept {
  mInputGain = LinearGain(inputGainDb);
  mThreshold = std::pow(10.0, std::max(thresholdDb, kFloorDb) / 20.0);
  mOutputGain = LinearGain(outputGainDb);
  mGainScale = mOutputGain * mInputGain / mThreshold;
  mLnGainOverThreshold = mInputGain > 0.0 ? std::log(mInputGain / mThreshold) : 0.0;
  mReleaseMs = std::max(releaseMs, 0.001);
  mRelease = std::pow(2.0, -1.0 / (mReleaseMs * mSampleRate / 1000.0));
  if (!mConfigured) {
    mConfigured = true;
    Reset();
    return;
  }
  // A lower threshold or a higher input gain must reach the samples already in the look-ahead.
  SeedReduction();
  UpdateGain();
}

void PeakLimiter::SetParameters(double inputGainDb, double thresholdDb, double outputGainDb, double releaseMs,
                                double /*releaseScale*/) noexcept {
  SetGains(inputGainDb, thresholdDb, outputGainDb, releaseMs);
}

void PeakLimiter::SetParameters(double inputGainDb, double thresholdDb, double ceilingDb, double releaseMs,
                                int autoRelease, int smoothing, int windowType, int windowSize, double dynamics,
                                int multiplier) noexcept {
  const int n = WindowForType(windowType, windowSize, multiplier);
  // The shortest window of type 4 (h = 0) is smoothed by one boxcar.
  const bool shortest = (windowType < 0 || windowType > 3) && windowSize <= 0;
  if (shortest) smoothing = kSingle;
  SetWindow(n, smoothing == kSingle ? kSingle : kCascaded);
  mAutoRelease = autoRelease != 0;
  mDynamicsDivisor = 4.0 * std::pow(10.0, dynamics);
  SetGains(inputGainDb, thresholdDb, ceilingDb, releaseMs);
}

int PeakLimiter::WindowForType(int windowType, int windowSize, int multiplier) noexcept {
  const int m = std::max(multiplier, 1);
  switch (windowType) {
    case 0: return 4 * m;
    case 1: return 64 * m;
    case 2: return 256 * m;
    case 3: return 512 * m;
    default: return 2 * std::max(windowSize, 1) * m;
  }
}

void PeakLimiter::ClearSmoothing() noexcept {
  if (mSmooth1) std::fill(mSmooth1.get(), mSmooth1.get() + mHalf, 0.0);
  if (mSmooth2) std::fill(mSmooth2.get(), mSmooth2.get() + mHalf, 0.0);
  mSmoothIndex = 0;
  mSmoothSum = mSmoothSum1 = 0.0;
  mZeroRun = 2 * mHalf;
}

void PeakLimiter::Reset() noexcept {
  ClearSmoothing();
  mReduction = 0.0;
  RescanWindow();
  SeedReduction();
  UpdateGain();
}

void PeakLimiter::Clear() noexcept {
  if (mWindow) std::fill(mWindow.get(), mWindow.get() + mCapacity + kMaxHoldExtra, 0.0);
  mWindowPos = 0;
  mProgramPeak = mShortLevel = mLongLevel = 0.0;
  mAutoReleaseCountdown = 0;
  mAutoReleaseCoefficient = 1.0;
  mMain.Clear();
  mTail.Clear();
  // What Reset would rebuild from a window of zeros: no maximum, no reduction. A smoothing that
  // took zeros for its whole length holds zeros only and needs no fill.
  if (mZeroRun != 2 * mHalf) ClearSmoothing();
  mSmoothIndex = 0;
  mSmoothSum = mSmoothSum1 = 0.0;
  mMax = 0.0;
  mCountdown = 0;
  mMaxStale = false;
  mReduction = 0.0;
  UpdateGain();
}

void PeakLimiter::RescanWindow() noexcept {
  mMax = 0.0;
  mCountdown = 0;
  mMaxStale = false;
  if (!mWindow) return;
  // Age 0 is the newest value; the maximum stays in the window for mHold - 1 - age more values.
  // Newest first: the slots below the write position, then those from the end down to it.
  int age = 0;
  auto scan = [&](int from, int to) {
    for (int slot = from; slot >= to; --slot, ++age) {
      const double v = mWindow[slot];
      if (v > mMax) {
        mMax = v;
        mCountdown = mHold - 1 - age;
      }
    }
  };
  scan(mWindowPos - 1, 0);
  scan(mHold - 1, mWindowPos);
}

void PeakLimiter::SeedReduction() noexcept {
  if (!mSmooth1 || !mSmooth2) return;
  if (mMaxStale) RescanWindow();
  const double n = NeededReduction(mMax);
  if (n > 0) mZeroRun = 0;
  mReduction = std::max(mReduction, n);
  double sum = 0.0, sum1 = 0.0;
  for (int i = 0; i < mHalf; ++i) {
    mSmooth1[i] = std::max(mSmooth1[i], n);
    mSmooth2[i] = std::max(mSmooth2[i], n);
    if (mSmoothing == kSingle) {
      sum += mSmooth1[i] + mSmooth2[i];
    } else {
      sum1 += mSmooth1[i];
      sum += mSmooth2[i];
    }
  }
  mSmoothSum = sum;
  mSmoothSum1 = sum1;
}

void PeakLimiter::UpdateGain() noexcept {
  const double a = mSmoothing == kSingle ? std::clamp(mSmoothSum * mInverseLength, 0.0, 1.0)
                                         : std::clamp(mSmoothSum * mInverseHalf, 0.0, 1.0);
  mReductionFactor = 1.0 - a;
  mK = mGainScale * mReductionFactor;
}

double PeakLimiter::ReleaseTimeForOvershoot(double x) noexcept {
  if (!(x >= 0.0)) return kReleaseTable[0];
  if (x >= kReleaseTableLimitDb) return std::pow(1.57, x / 3.0 + 1.54);
  const int i = static_cast<int>(x);
  return kReleaseTable[i + 1] + (x - i) * (kReleaseTable[i + 2] - kReleaseTable[i + 1]);
}

void PeakLimiter::FollowProgram(double x) noexcept {
  mProgramPeak = x > mProgramPeak ? x : mProgramPeak * mPeakFall;
  mShortLevel = (mShortLevel - mProgramPeak) * mShortCoefficient + mProgramPeak;
  mLongLevel = (mLongLevel - mProgramPeak) * mLongCoefficient + mProgramPeak;
}

double PeakLimiter::AutoReleaseCoefficient() const noexcept {
  // The short level against the long one tells a transient (short above long) from a sustained
  // overload: t = min(b, a^e 10^0.01) with a and b the two levels times sqrt 2 and e = (a/b)^0.7,
  // relative to the threshold as the gain computer sees the detector (with the input gain). Its
  // overshoot in dB sets the release time. Worked in natural logarithms: two logarithms and two
  // exponentials a sample.
  const double a = mShortLevel * std::numbers::sqrt2, b = mLongLevel * std::numbers::sqrt2;
  double overshootDb = kFloorDb;
  if (a > 0.0 && b > 0.0 && mGainScale > 0.0) {
    const double lnA = std::log(a), lnB = std::log(b);
    const double e = std::exp(0.7 * (lnA - lnB));
    const double lnT = std::min(lnB, e * lnA + kOvershootMarginLn) + mLnGainOverThreshold;
    if (lnT > kTinyLn) overshootDb = kDbPerNeper * lnT;
  }
  const double seconds = std::max(ReleaseTimeForOvershoot(overshootDb) / mDynamicsDivisor, mReleaseMs / 1000.0);
  return std::max(std::exp(-std::numbers::ln2 / (seconds * mSampleRate)), mRelease);
}

void PeakLimiter::Smooth() noexcept {
  const int i = mSmoothIndex;
  if (mSmoothing == kSingle) {
    // One boxcar over the last 2 mHalf reductions: a value leaves 2 mHalf samples after it came.
    mSmoothSum += mReduction - mSmooth2[i];
    mSmooth2[i] = mSmooth1[i];
    mSmooth1[i] = mReduction;
  } else {
    // A boxcar of mHalf reductions, and one of mHalf of its means.
    mSmoothSum1 += mReduction - mSmooth1[i];
    mSmooth1[i] = mReduction;
    if (mZeroRun >= mHalf) mSmoothSum1 = 0.0;  // the first holds zeros only
    const double mean = mSmoothSum1 * mInverseHalf;
    mSmoothSum += mean - mSmooth2[i];
    mSmooth2[i] = mean;
  }
  if (++mSmoothIndex == mHalf) {
    mSmoothIndex = 0;
    // Re-add the values exactly once per lap, so rounding cannot accumulate.
    double sum = 0.0, sum1 = 0.0;
    if (mSmoothing == kSingle) {
      for (int k = 0; k < mHalf; ++k) sum += mSmooth1[k] + mSmooth2[k];
    } else {
      for (int k = 0; k < mHalf; ++k) {
        sum1 += mSmooth1[k];
        sum += mSmooth2[k];
      }
    }
    mSmoothSum = sum;
    mSmoothSum1 = sum1;
  }
  // Once the smoothing holds zeros only, its sum is exactly 0 (no rounding left from the running sum).
  if (mZeroRun == 2 * mHalf) mSmoothSum = 0.0;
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
  if (mReduction > 0.0) {
    double release = mRelease;
    if (mAutoRelease) {
      // The program levels move slowly (50 ms and 0.5 s): the coefficient is worked out anew
      // every kAutoReleaseStride samples of release.
      if (mAutoReleaseCountdown-- <= 0) {
        mAutoReleaseCoefficient = AutoReleaseCoefficient();
        mAutoReleaseCountdown = kAutoReleaseStride - 1;
      }
      release = mAutoReleaseCoefficient;
    }
    mReduction *= release;
  } else {
    mAutoReleaseCountdown = 0;
  }
  if (mReduction < kNegligibleReduction) mReduction = 0.0;
  mReduction = std::max(mReduction, NeededReduction(mMax));
  mZeroRun = mReduction == 0.0 ? std::min(mZeroRun + 1, 2 * mHalf) : 0;
  Smooth();
  UpdateGain();
  return mK;
}
