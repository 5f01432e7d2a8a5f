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
  double d[2];
  if (mMode == kPeak) {
    d[0] = std::abs(a);
    d[1] = std::abs(b);
  } else if (mMode == kTruePeak) {
    d[0] = mInputPeak[0].ProcessSample(a);
    d[1] = mInputPeak[1].ProcessSample(b);
  } else {
    d[0] = d[1] = link;
  }
  if (link == 1) {
    const double g = mLimiter[0].ProcessSample(std::max(d[0], d[1]));
    mGain[0] = mGain[1] = g;
    mReduction[0] = mReduction[1] = std::min(mLimiter[0].ReductionFactor(), 1.0);
  } else {
    const double gA = mLimiter[0].ProcessSample(d[0]), gB = mLimiter[1].ProcessSample(d[1]);
    const double rA = std::min(mLimiter[0].ReductionFactor(), 1.0), rB = std::min(mLimiter[1].ReductionFactor(), 1.0);
    const double g = std::min(gA, gB), r = std::min(rA, rB);
    mGain[0] = (1 - link) * gA + link * g;
    mGain[1] = (1 - link) * gB + link * g;
    mReduction[0] = (1 - link) * rA + link * r;
    mReduction[1] = (1 - link) * rB + link * r;
  }
  double y[2] = {a, b};
  for (int c = 0; c < 2; ++c) {
    // The main delay lives with channel c's limiter; in linked use channel 1's limiter only delays.
    y[c] = mCompensationDelay[c].ProcessSample(mLimiter[c].MainDelay().ProcessSample(y[c])) * mGain[c];
  }
  if (midSide) {
    const double l = y[0] + y[1], r = y[0] - y[1];
    y[0] = l;
    y[1] = r;
  }
  for (int c = 0; c < 2; ++c) {
    if (clip) {
      if (std::abs(y[c]) > mClipCeiling) mClipFlag[c] = true;
      const double before = y[c];
      y[c] = std::clamp(y[c], -mClipCeiling, mClipCeiling);
      if (y[c] != 0) mReduction[c] /= before / y[c];
    }
    mOut[c] = mLimiter[c].TailDelay().ProcessSample(y[c]);
  }
  if (meters) {
    double out[2];
    for (int c = 0; c < 2; ++c)
      out[c] = mMode == kPeak ? std::abs(mOut[c]) : mMode == kTruePeak ? mOutputPeak[c].ProcessSample(mOut[c]) : 0;
    mMeters[kDetectorA].Update(d[0], false);
    mMeters[kDetectorB].Update(d[1], false);
    mMeters[kReductionA].Update(mReduction[0], false);
    mMeters[kReductionB].Update(mReduction[1], false);
    mMeters[kOutputA].Update(out[0], false);
    mMeters[kOutputB].Update(out[1], false);
  }
}
