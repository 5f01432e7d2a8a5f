#include "dsp/channelstrip/CStripLimiter.h"

#include <algorithm>
#include <cmath>
#include <new>

bool CStripLimiter::SetSampleRate(double fs, int window, int f1, int f2) noexcept {
  bool ok = mRecord.SetSampleRate(fs, window, f1, f2);
  mClipCounterLimit = std::max(int(0.5 * fs), 1);
  mClipCounter = 0;
  mClipFlag[0] = mClipFlag[1] = false;
  for (int m = 0; m < kMeterCount; ++m) {
    const bool reduction = m == kReductionA || m == kReductionB;
    const int mode = reduction ? PeakHoldTracker::kTrackMinimum : PeakHoldTracker::kTrackMaximum;
    BallisticsFollower::SetTimes(mMeters[m], 0.3, 0.3, mode, fs);
  }
  // Room for the longest look-ahead: the window and the largest detector span.
  mRingCapacity = std::max(window, 1) * std::max(f2, 1) + PeakLimiter::kMaxHoldExtra + 1;
  mValueRing.reset(new (std::nothrow) double[mRingCapacity]());
  mPointerRing.reset(new (std::nothrow) const void*[mRingCapacity]());
  if (!mValueRing || !mPointerRing) {
    mValueRing.reset();
    mPointerRing.reset();
    mRingCapacity = 0;
    ok = false;
  }
  mValueDelay = mPointerDelay = 0;
  Clear();
  return ok;
}

void CStripLimiter::Clear() noexcept {
  mRecord.Clear();
  mSmoothed[0] = mSmoothed[1] = 0;
  mClipCounter = 0;
  mClipFlag[0] = mClipFlag[1] = false;
  for (PeakHoldTracker& m : mMeters) m.Reset();
  if (mRingCapacity > 0) {
    std::fill(mValueRing.get(), mValueRing.get() + mRingCapacity, 0.0);
    std::fill(mPointerRing.get(), mPointerRing.get() + mRingCapacity, nullptr);
  }
  mRingPosition = 0;
  mDelayedValue = 0;
  mDelayedPointer = nullptr;
}

void CStripLimiter::SetParameters(double gainDb, double ceilingDb, double ceiling2Db, double detector,
                                  double releaseMs, int32_t autoRelease, int32_t flag, int32_t windowKind,
                                  int32_t windowSize, double value, int32_t value2, int32_t factor) noexcept {
  mRecord.SetParameters(gainDb, ceilingDb, ceiling2Db, detector, releaseMs, autoRelease, flag, windowKind, windowSize,
                        value, value2, factor);
}

void CStripLimiter::Reset() noexcept {
  mRecord.Reset();
  mSmoothed[0] = mSmoothed[1] = 0;
}

void CStripLimiter::SetDelaySettings(int valueDelay, int pointerDelay) noexcept {
  const int longest = std::max(mRingCapacity - 1, 0);
  mValueDelay = std::clamp(valueDelay, 0, longest);
  mPointerDelay = std::clamp(pointerDelay, 0, longest);
}

void CStripLimiter::ProcessSample(double a, double b, double sideValue, const void* sidePointer, double link,
                                  bool midSide, bool clip, bool meters) noexcept {
  if (mRingCapacity > 0) {
    // Written first: a ring of length 0 gives the value back at once.
    const int p = mRingPosition;
    mValueRing[p] = sideValue;
    mPointerRing[p] = sidePointer;
    // Both delays are below the capacity: one wrap at most, no division.
    const int value = p - mValueDelay, pointer = p - mPointerDelay;
    mDelayedValue = mValueRing[value < 0 ? value + mRingCapacity : value];
    mDelayedPointer = mPointerRing[pointer < 0 ? pointer + mRingCapacity : pointer];
    mRingPosition = p + 1 == mRingCapacity ? 0 : p + 1;
  } else {
    mDelayedValue = sideValue;
    mDelayedPointer = sidePointer;
  }
  if (midSide) {
    const double m = (a + b) / 2, s = (a - b) / 2;
    a = m;
    b = s;
  }
  if (++mClipCounter >= mClipCounterLimit) {
    mClipCounter = 0;
    mClipFlag[0] = mClipFlag[1] = false;
  }
  const int mode = mRecord.DetectorMode();
  double dA, dB;
  if (mode == kPeak) {
    dA = std::abs(a);
    dB = std::abs(b);
  } else if (mode == kTruePeak) {
    dA = mRecord.DetectorFilter(0).ProcessSample(a);
    dB = mRecord.DetectorFilter(1).ProcessSample(b);
  } else {
    dA = dB = link;
  }
  // Rises follow with the smoothing coefficient (0: at once), falls at once.
  const double rise = mRecord.DetectorSmoothing();
  if (rise == 0) {
    // Both ways give the detector value: no branch on a comparison the audio decides.
    mSmoothed[0] = dA;
    mSmoothed[1] = dB;
  } else {
    mSmoothed[0] = dA >= mSmoothed[0] ? dA + (mSmoothed[0] - dA) * rise : dA;
    mSmoothed[1] = dB >= mSmoothed[1] ? dB + (mSmoothed[1] - dB) * rise : dB;
  }
  PeakLimiter& limiterA = mRecord.ChannelLimiter(0);
  PeakLimiter& limiterB = mRecord.ChannelLimiter(1);
  double gainA, gainB;
  if (link == 1) {
    gainA = gainB = limiterA.ProcessSample(std::max(mSmoothed[0], mSmoothed[1]));
    mReduction[0] = mReduction[1] = std::min(limiterA.ReductionFactor(), 1.0);
  } else {
    const double gA = limiterA.ProcessSample(mSmoothed[0]), gB = limiterB.ProcessSample(mSmoothed[1]);
    const double rA = std::min(limiterA.ReductionFactor(), 1.0), rB = std::min(limiterB.ReductionFactor(), 1.0);
    const double g = std::min(gA, gB), r = std::min(rA, rB);
    gainA = (1 - link) * gA + link * g;
    gainB = (1 - link) * gB + link * g;
    mReduction[0] = (1 - link) * rA + link * r;
    mReduction[1] = (1 - link) * rB + link * r;
  }
  mGain[0] = gainA;
  mGain[1] = gainB;
  // The main delay lives with each channel's gain computer; in linked use channel B's only delays.
  double yA = mRecord.CompensationLine(0).ProcessSample(limiterA.MainDelay().ProcessSample(a)) * gainA;
  double yB = mRecord.CompensationLine(1).ProcessSample(limiterB.MainDelay().ProcessSample(b)) * gainB;
  if (midSide) {
    const double l = yA + yB, r = yA - yB;
    yA = l;
    yB = r;
  }
  if (clip) {
    Clip(yA, 0);
    Clip(yB, 1);
  }
  mOut[0] = limiterA.TailDelay().ProcessSample(yA);
  mOut[1] = limiterB.TailDelay().ProcessSample(yB);
  if (meters) {
    double outA = 0, outB = 0;
    if (mode == kPeak) {
      outA = std::abs(mOut[0]);
      outB = std::abs(mOut[1]);
    } else if (mode == kTruePeak) {
      outA = mRecord.DetectorFilter(2).ProcessSample(mOut[0]);
      outB = mRecord.DetectorFilter(3).ProcessSample(mOut[1]);
    }
    mMeters[kDetectorA].ProcessMaximum(dA);
    mMeters[kDetectorB].ProcessMaximum(dB);
    mMeters[kReductionA].ProcessMinimum(mReduction[0]);
    mMeters[kReductionB].ProcessMinimum(mReduction[1]);
    mMeters[kOutputA].ProcessMaximum(outA);
    mMeters[kOutputB].ProcessMaximum(outB);
  }
}

void CStripLimiter::Clip(double& y, int channel) noexcept {
  const double level = mRecord.ClipLevel();
  if (std::abs(y) > level) mClipFlag[channel] = true;
  const double before = y;
  y = std::clamp(y, -level, level);
  if (y != 0) mReduction[channel] /= before / y;
}
