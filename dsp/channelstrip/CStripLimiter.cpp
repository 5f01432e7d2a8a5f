#include "dsp/channelstrip/CStripLimiter.h"

#include <algorithm>
#include <cmath>

bool CStripLimiter::SetSampleRate(double fs) noexcept {
  mSampleRate = fs;
  bool ok = true;
  const int glide = int(0.2 * fs);
  for (int c = 0; c < 2; ++c) {
    ok &= mLimiter[c].Init(fs);
    mInputPeak[c].Init(fs);
    mOutputPeak[c].Init(fs);
    ok &= mCompensationDelay[c].Init(PeakLimiter::kMaxHoldExtra, glide);
  }
  mClipCounterLimit = std::max(int(0.5 * fs), 1);
  for (int m = 0; m < kMeterCount; ++m) {
    const bool reduction = m == kReductionA || m == kReductionB;
    mMeters[m].mode = reduction ? GainReductionHold::kHoldGain : GainReductionHold::kHoldMaximum;
    mMeters[m].SetRate(fs);
    mMeters[m].extreme = mMeters[m].held = reduction ? 1.0 : 0.0;
  }
  SetParameters(mGainDb, mCeilingDb, mReleaseMs, mMode);
  for (PeakLimiter& l : mLimiter) l.Reset();
  return ok;
}

void CStripLimiter::SetParameters(double gainDb, double ceilingDb, double releaseMs, int32_t detectorMode) noexcept {
  mGainDb = gainDb;
  mCeilingDb = ceilingDb;
  mReleaseMs = releaseMs;
  mMode = detectorMode;
  // An interpolated peak depends on Span() samples: the audio waits that much longer.
  mCompensation = mMode == kPeak || mMode == kTruePeak ? mInputPeak[0].Span() - 1 : 0;
  mClipCeiling = std::pow(10.0, (ceilingDb + 0.01) / 20);
  for (int c = 0; c < 2; ++c) {
    mCompensationDelay[c].SetDelay(mCompensation);
    mLimiter[c].SetHoldExtra(mCompensation);
    mLimiter[c].SetInterpolatedDetector(mMode == kTruePeak && mInputPeak[0].Factor() > 1);
    mLimiter[c].SetParameters(gainDb, ceilingDb, ceilingDb, releaseMs, 0.0);
  }
}

void CStripLimiter::ProcessSample(double a, double b, double link, bool midSide, bool clip, bool meters) noexcept {
  if (midSide) {
    const double m = (a + b) / 2, s = (a - b) / 2;
    a = m;
    b = s;
  }
  if (++mClipCounter >= mClipCounterLimit) {
    mClipCounter = 0;
    mClipFlag[0] = mClipFlag[1] = false;
  }
  double dA, dB;
  if (mMode == kPeak) {
    dA = std::abs(a);
    dB = std::abs(b);
  } else if (mMode == kTruePeak) {
    dA = mInputPeak[0].ProcessSample(a);
    dB = mInputPeak[1].ProcessSample(b);
  } else {
    dA = dB = link;
  }
  double gainA, gainB;
  if (link == 1) {
    gainA = gainB = mLimiter[0].ProcessSample(std::max(dA, dB));
    mReduction[0] = mReduction[1] = std::min(mLimiter[0].ReductionFactor(), 1.0);
  } else {
    const double gA = mLimiter[0].ProcessSample(dA), gB = mLimiter[1].ProcessSample(dB);
    const double rA = std::min(mLimiter[0].ReductionFactor(), 1.0), rB = std::min(mLimiter[1].ReductionFactor(), 1.0);
    const double g = std::min(gA, gB), r = std::min(rA, rB);
    gainA = (1 - link) * gA + link * g;
    gainB = (1 - link) * gB + link * g;
    mReduction[0] = (1 - link) * rA + link * r;
    mReduction[1] = (1 - link) * rB + link * r;
  }
  mGain[0] = gainA;
  mGain[1] = gainB;
  // The main delay lives with each channel's limiter; in linked use channel B's limiter only delays.
  double yA = mCompensationDelay[0].ProcessSample(mLimiter[0].MainDelay().ProcessSample(a)) * gainA;
  double yB = mCompensationDelay[1].ProcessSample(mLimiter[1].MainDelay().ProcessSample(b)) * gainB;
  if (midSide) {
    const double l = yA + yB, r = yA - yB;
    yA = l;
    yB = r;
  }
  if (clip) {
    Clip(yA, 0);
    Clip(yB, 1);
  }
  mOut[0] = mLimiter[0].TailDelay().ProcessSample(yA);
  mOut[1] = mLimiter[1].TailDelay().ProcessSample(yB);
  if (meters) {
    double outA = 0, outB = 0;
    if (mMode == kPeak) {
      outA = std::abs(mOut[0]);
      outB = std::abs(mOut[1]);
    } else if (mMode == kTruePeak) {
      outA = mOutputPeak[0].ProcessSample(mOut[0]);
      outB = mOutputPeak[1].ProcessSample(mOut[1]);
    }
    mMeters[kDetectorA].UpdateMaximum(dA);
    mMeters[kDetectorB].UpdateMaximum(dB);
    mMeters[kReductionA].UpdateGain(mReduction[0], false);
    mMeters[kReductionB].UpdateGain(mReduction[1], false);
    mMeters[kOutputA].UpdateMaximum(outA);
    mMeters[kOutputB].UpdateMaximum(outB);
  }
}

void CStripLimiter::Clip(double& y, int channel) noexcept {
  if (std::abs(y) > mClipCeiling) mClipFlag[channel] = true;
  const double before = y;
  y = std::clamp(y, -mClipCeiling, mClipCeiling);
  if (y != 0) mReduction[channel] /= before / y;
}
