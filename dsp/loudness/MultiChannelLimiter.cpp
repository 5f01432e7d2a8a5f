#include "dsp/loudness/MultiChannelLimiter.h"

#include <algorithm>
#include <cmath>

// An interpolated peak depends on Span() input samples. Delaying the audio by Span() - 1 more and
// holding each reduction that much longer puts every sample a detector value depends on inside
// the plateau of full reduction, whichever mode detects.
bool MultiChannelLimiter::SetSampleRate(double sampleRate) noexcept {
  mSampleRate = sampleRate;
  bool ok = true;
  const int glide = static_cast<int>(0.2 * sampleRate);
  for (int k = 0; k < kChannels; ++k) {
    ok &= mLimiter[k].Init(sampleRate);
    mTruePeak[k].Init(sampleRate);
    ok &= mDelay[k].Init(PeakLimiter::kMaxHoldExtra, glide);
  }
  mCompensation = 0;
  SetParameters(mInputGainDb, mThresholdDb, mOutputGainDb, 0.0, mReleaseMs, mReleaseScale, mMode);
  Reset();
  return ok;
}

bool MultiChannelLimiter::SetSampleRate(double sampleRate, int window, int f1, int f2) noexcept {
  mSampleRate = sampleRate;
  mMultiplier = std::max(std::min(f1, f2), 1);
  bool ok = true;
  const int glide = static_cast<int>(0.2 * sampleRate);
  for (int k = 0; k < kChannels; ++k) {
    ok &= mLimiter[k].Init(sampleRate, window, f1, f2);
    mTruePeak[k].Init(sampleRate);
    ok &= mDelay[k].Init(PeakLimiter::kMaxHoldExtra, glide);
  }
  mCompensation = 0;
  UpdateDetectorDelay();
  Reset();
  return ok;
}

void MultiChannelLimiter::SetParameters(double inputGainDb, double thresholdDb, double ceilingDb, double attackPercent,
                                        double releaseMs, int autoRelease, int smoothing, int windowType,
                                        int windowSize, double dynamics, int detectorMode, int multiplier) noexcept {
  mInputGainDb = inputGainDb;
  mThresholdDb = thresholdDb;
  mOutputGainDb = ceilingDb;
  mReleaseMs = releaseMs;
  mMode = detectorMode;
  UpdateDetectorDelay();
  for (PeakLimiter& l : mLimiter) {
    l.SetHoldExtra(mCompensation);
    l.SetInterpolatedDetector(mMode == kTruePeak && mTruePeak[0].Factor() > 1);
    l.SetParameters(inputGainDb, thresholdDb, ceilingDb, releaseMs, autoRelease, smoothing, windowType, windowSize,
                    dynamics, multiplier);
  }
  // The attack runs over the window type's length, with the set-up's multiplier.
  const int attackWindow = PeakLimiter::WindowForType(windowType, windowSize, mMultiplier);
  const double attackSamples = attackWindow * attackPercent / 100.0;
  mAttackCoefficient = attackSamples > 0.0 ? std::pow(10.0, -1.0 / attackSamples) : 0.0;
  mClipLevel = ceilingDb <= -144.0 ? 0.0 : std::pow(10.0, (ceilingDb + 0.01) / 20.0);
}

void MultiChannelLimiter::SetParameters(double inputGainDb, double thresholdDb, double outputGainDb, double /*reserved*/,
                                        double releaseMs, double releaseScale, int detectorMode) noexcept {
  mInputGainDb = inputGainDb;
  mThresholdDb = thresholdDb;
  mOutputGainDb = outputGainDb;
  mReleaseMs = releaseMs;
  mReleaseScale = releaseScale;
  mMode = detectorMode;
  UpdateDetectorDelay();
  for (PeakLimiter& l : mLimiter) {
    l.SetHoldExtra(mCompensation);
    l.SetInterpolatedDetector(mMode == kTruePeak && mTruePeak[0].Factor() > 1);
    l.SetParameters(inputGainDb, thresholdDb, outputGainDb, releaseMs, releaseScale);
  }
}

void MultiChannelLimiter::UpdateDetectorDelay() noexcept {
  const bool detecting = mMode == kSamplePeak || mMode == kTruePeak;
  mCompensation = detecting ? mTruePeak[0].Span() - 1 : 0;
  for (SmoothDelayLine& d : mDelay) d.SetDelay(mCompensation);
}

void MultiChannelLimiter::Reset() noexcept {
  for (PeakLimiter& l : mLimiter) l.Reset();
  ResetTruePeakMeters();
}

void MultiChannelLimiter::Clear() noexcept {
  for (int k = 0; k < kChannels; ++k) {
    mLimiter[k].Clear();
    mTruePeak[k].Clear();
    mDelay[k].Clear();
    mOutput[k] = 0.0;
  }
}

void MultiChannelLimiter::ResetTruePeakMeters() noexcept {
  // The filters' history stays: the detector must keep seeing the samples in the look-ahead.
  for (TruePeakFilter& f : mTruePeak) f.ClearValues();
}

void MultiChannelLimiter::Destroy() noexcept {
  for (int k = 0; k < kChannels; ++k) {
    mLimiter[k] = PeakLimiter{};
    mDelay[k] = SmoothDelayLine{};
  }
}

void MultiChannelLimiter::ProcessBlock(const double* const* in, double* const* out, int channelCount,
                                       int frames) noexcept {
  const int n = std::clamp(channelCount, 2, kChannels);
  constexpr int kRun = 64;
  double detected[kRun], gain[kRun], a[kRun], b[kRun];
  for (int start = 0; start < frames; start += kRun) {
    const int length = std::min(kRun, frames - start);
    std::fill(detected, detected + length, 0.0);
    if (mMode == kSamplePeak) {
      for (int k = 0; k < n; ++k)
        for (int t = 0; t < length; ++t) detected[t] = std::max(detected[t], std::fabs(in[k][start + t]));
    } else if (mMode == kTruePeak) {
      // Paired as ProcessFrame pairs them.
      int k = 0;
      for (; k + 1 < n; k += 2) {
        TruePeakFilter::ProcessPairRun(mTruePeak[k], in[k] + start, a, mTruePeak[k + 1], in[k + 1] + start, b, length);
        for (int t = 0; t < length; ++t) detected[t] = std::max({detected[t], a[t], b[t]});
      }
      if (k < n) {
        mTruePeak[k].ProcessRun(in[k] + start, a, length);
        for (int t = 0; t < length; ++t) detected[t] = std::max(detected[t], a[t]);
      }
    }
    PeakLimiter& computer = mLimiter[0];
    for (int t = 0; t < length; ++t) gain[t] = computer.ProcessSample(detected[t]);
    for (int k = 0; k < n; ++k) {
      SmoothDelayLine& main = mLimiter[k].MainDelay();
      SmoothDelayLine& compensation = mDelay[k];
      SmoothDelayLine& tail = mLimiter[k].TailDelay();
      const double* x = in[k] + start;
      double* y = out[k] + start;
      for (int t = 0; t < length; ++t)
        y[t] = tail.ProcessSample(compensation.ProcessSample(main.ProcessSample(x[t])) * gain[t]);
      mOutput[k] = y[length - 1];
    }
  }
}

double MultiChannelLimiter::ProcessFrame(const double x[kChannels], int channelCount) noexcept {
  const int n = std::clamp(channelCount, 2, kChannels);
  double v = 0.0;
  if (mMode == kSamplePeak) {
    for (int k = 0; k < n; ++k) v = std::max(v, std::fabs(x[k]));
  } else if (mMode == kTruePeak) {
    v = TruePeakFilter::ProcessFrame(mTruePeak, x, nullptr, n);
  }
  const double gain = mLimiter[0].ProcessSample(v);
  for (int k = 0; k < n; ++k) {
    double y = mLimiter[k].MainDelay().ProcessSample(x[k]);
    y = mDelay[k].ProcessSample(y) * gain;
    mOutput[k] = mLimiter[k].TailDelay().ProcessSample(y);
  }
  return mOutput[n - 1];
}
