/*
 * Finds one detector value per frame, turns it into a gain and multiplies that gain onto audio
 * that has been delayed to meet it. ProcessFrame and ProcessBlock take the largest value over the
 * channels and let mLimiter[0] compute the gain for all of them; ProcessStereoSample can also run
 * a second gain computer and blend the two. Each channel's audio passes its limiter's main delay,
 * the compensation line, the gain and then the tail delay. A set-up call comes first, then
 * SetParameters, then audio. The compensation delay and the limiters' extra hold must stay equal,
 * so code that changes one passes on the other.
 */
#include "dsp/loudness/MultiChannelLimiter.h"

#include <algorithm>
#include <cmath>

namespace {
// The fade-in's start: -6 dB (e^-0.6907755278982137).
constexpr double kFadeFloor = 0.5011872336272722;
}  // namespace

// An interpolated peak depends on Span() input samples. Delaying the audio by Span() - 1 more and
// holding each reduction that much longer puts every sample a detector value depends on inside
// the plateau of full reduction, whichever mode detects.
bool MultiChannelLimiter::SetSampleRate(double sampleRate) noexcept {
  mSampleRate = sampleRate;
  bool ok = true;
  const int glide = static_cast<int>(0.2 * sampleRate);
  for (int k = 0; k < kChannels; ++k) {
    // The &= does not short-circuit, so the remaining channels are still set up after one has
    // failed.
    ok &= mLimiter[k].Init(sampleRate);
    mTruePeak[k].Init(sampleRate);
    ok &= mDelay[k].Init(PeakLimiter::kMaxHoldExtra, glide);
  }
  mChannelsRun = 2;
  mCompensation = 0;
  // Re-applying the stored parameters also recomputes the compensation delay and hands it to the
  // limiters as their extra hold.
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
  mChannelsRun = 2;
  mCompensation = 0;
  // Needs the limiters and filters set up above, since it reads the window delay and the filter
  // span. The limiters get the matching hold in SetParameters.
  UpdateDetectorDelay();
  // No real window length equals 0, so the next twelve-argument SetParameters sees a change and
  // restarts the fade.
  mAttackWindow = 0;
  mClipCounterLimit = std::max(static_cast<int>(0.5 * sampleRate), 1);
  mFadeLength = static_cast<int>(0.2 * sampleRate);
  for (int m = 0; m < kMeterCount; ++m) {
    // A reduction factor is 1 at rest and falls as the limiter works, so its peak is a minimum.
    const bool reduction = m == kReductionLeft || m == kReductionRight;
    const int mode = reduction ? PeakHoldTracker::kTrackMinimum : PeakHoldTracker::kTrackMaximum;
    BallisticsFollower::SetTimes(mMeters[m], 0.3, 0.3, mode, sampleRate);
  }
  mClipCounter = 0;
  mClipFlag[0] = mClipFlag[1] = false;
  mOutput[0] = mOutput[1] = 0.0;
  mStereoGain[0] = mStereoGain[1] = mStereoReduction[0] = mStereoReduction[1] = 1.0;
  // Reads mFadeLength and mForm, so the length must be set above, and a StereoForm set later acts
  // only from the next restart.
  RestartFade();
  Reset();
  return ok;
}

void MultiChannelLimiter::SetLatencyMultiple(int multiple) noexcept {
  // The multiple is a divisor in UpdateDetectorDelay and must not be 0.
  mLatencyMultiple = std::max(multiple, 1);
  UpdateDetectorDelay();
  for (PeakLimiter& l : mLimiter) l.SetHoldExtra(mCompensation);
}

void MultiChannelLimiter::SetParameters(double inputGainDb, double thresholdDb, double ceilingDb, double attackPercent,
                                        double releaseMs, int autoRelease, int smoothing, int windowType,
                                        int windowSize, double dynamics, int detectorMode, int multiplier) noexcept {
  mInputGainDb = inputGainDb;
  mThresholdDb = thresholdDb;
  mOutputGainDb = ceilingDb;
  mReleaseMs = releaseMs;
  mMode = detectorMode;
  // Runs after mMode is stored, because the mode decides the compensation, and before the loop
  // that passes it to each limiter.
  UpdateDetectorDelay();
  for (PeakLimiter& l : mLimiter) {
    l.SetHoldExtra(mCompensation);
    l.SetInterpolatedDetector(mMode == kTruePeak && mTruePeak[0].Factor() > 1);
    l.SetParameters(inputGainDb, thresholdDb, ceilingDb, releaseMs, autoRelease, smoothing, windowType, windowSize,
                    dynamics, multiplier);
  }
  // The attack runs over the window type's length, with the set-up's multiplier.
  const int attackWindow = PeakLimiter::WindowForType(windowType, windowSize, mMultiplier);
  // Restarting only on a changed length lets the other parameters move without a new fade.
  if (attackWindow != mAttackWindow) {
    mAttackWindow = attackWindow;
    RestartFade();
  }
  const double attackSamples = attackWindow * attackPercent / 100.0;
  // The distance to the detector value shrinks to a tenth over attackSamples: a window of 200 at
  // 50 % gives 100 samples and 10^(-1/100), about 0.977.
  mAttackCoefficient = attackSamples > 0.0 ? std::pow(10.0, -1.0 / attackSamples) : 0.0;
  // A ceiling of -1 dB gives 10^(-0.99/20), about 0.892. At -144 dB or below the level is 0, and
  // the clip then silences the output.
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
  // Modes without detection run no filter and so need no compensation.
  mCompensation = detecting ? mTruePeak[0].Span() - 1 : 0;
  // Padding the detector's delay (and the hold with it) keeps every sample inside the plateau of
  // full reduction its detector values ask for.
  const int window = WindowDelay(), over = (window + mCompensation) % mLatencyMultiple;
  // With a window of 480, a compensation of 11 and a multiple of 4, 491 leaves 3 over, so the
  // compensation becomes 12 and the latency 492. The cap takes precedence over the rounding.
  if (over != 0) mCompensation = std::min(mCompensation + mLatencyMultiple - over, PeakLimiter::kMaxHoldExtra);
  for (SmoothDelayLine& d : mDelay) d.SetDelay(mCompensation);
}

// Leaves the compensation lines alone, so audio already in them still comes out.
void MultiChannelLimiter::Reset() noexcept {
  for (PeakLimiter& l : mLimiter) l.Reset();
  mSmoothed[0] = mSmoothed[1] = 0.0;
  for (TruePeakFilter& f : mTruePeak) f.ClearValues();
}

void MultiChannelLimiter::Clear() noexcept {
  for (int k = 0; k < kChannels; ++k) {
    if (k < mChannelsRun) {
      mLimiter[k].Clear();
      mDelay[k].Clear();
    }
    mTruePeak[k].Clear();
    mOutput[k] = 0.0;
  }
  // Lowered only after the loop, which needs the old count to know which lines to clear.
  mChannelsRun = 2;
  mSmoothed[0] = mSmoothed[1] = 0.0;
  mClipCounter = 0;
  mClipFlag[0] = mClipFlag[1] = false;
  for (PeakHoldTracker& m : mMeters) m.Reset();
  mStereoGain[0] = mStereoGain[1] = mStereoReduction[0] = mStereoReduction[1] = 1.0;
  RestartFade();
}

void MultiChannelLimiter::ResetTruePeakMeters() noexcept {
  for (TruePeakFilter& f : mTruePeak) f.ClearValues();
  for (PeakHoldTracker& m : mMeters) m.Reset();
}

void MultiChannelLimiter::Destroy() noexcept {
  for (int k = 0; k < kChannels; ++k) {
    // The limiters and lines return to their default-constructed state, while the true-peak
    // filters and the stored parameters stay. Set up again before processing more audio.
    mLimiter[k] = PeakLimiter{};
    mDelay[k] = SmoothDelayLine{};
  }
}

void MultiChannelLimiter::ProcessBlock(const double* const* in, double* const* out, int channelCount,
                                       int frames) noexcept {
  // At least two channels run, so in[0], in[1], out[0] and out[1] must be valid even for a
  // channelCount of 1.
  const int n = std::clamp(channelCount, 2, kChannels);
  mChannelsRun = std::max(mChannelsRun, n);
  constexpr int kRun = 64;
  double detected[kRun], gain[kRun], a[kRun], b[kRun];
  // Runs keep the scratch buffers on the stack at a fixed size: 150 frames are taken as 64, 64 and
  // 22.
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
      // An odd count leaves its last channel unpaired: five channels run as 0 with 1, 2 with 3,
      // and 4 alone.
      if (k < n) {
        mTruePeak[k].ProcessRun(in[k] + start, a, length);
        for (int t = 0; t < length; ++t) detected[t] = std::max(detected[t], a[t]);
      }
    }
    PeakLimiter& computer = mLimiter[0];
    // All gains of the run are ready before any output is written, so in-place use cannot disturb
    // the detector. One gain computer serves every channel here.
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
  // The same clamp as in ProcessBlock: x[0] and x[1] are always read, and the result for one
  // channel is output 1.
  const int n = std::clamp(channelCount, 2, kChannels);
  mChannelsRun = std::max(mChannelsRun, n);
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

void MultiChannelLimiter::ProcessStereoSample(double drive, double a, double b, double link, bool midSide, bool clip,
                                              bool meters) noexcept {
  if (midSide) {
    // The halving here lets the decoding be a plain sum and difference: 0.8 and 0.2 give mid 0.5
    // and side 0.3, which decode to 0.8 and 0.2.
    const double m = (a + b) / 2, s = (a - b) / 2;
    a = m;
    b = s;
  }
  // The counter runs freely and does not restart on a clip, so a flag may go out any time up to
  // the full period after it was lit.
  if (++mClipCounter >= mClipCounterLimit) {
    mClipCounter = 0;
    mClipFlag[0] = mClipFlag[1] = false;
  }
  // Above 96 kHz the true-peak filter takes the sample itself: its magnitude, without the call.
  const bool interpolated = mMode == kTruePeak && mTruePeak[0].Factor() > 1;
  const bool magnitudes = mMode == kSamplePeak || (mMode == kTruePeak && !interpolated);
  double dA, dB;
  if (magnitudes) {
    dA = std::abs(a);
    dB = std::abs(b);
  } else if (interpolated) {
    dA = mTruePeak[0].ProcessSample(a);
    dB = mTruePeak[1].ProcessSample(b);
  } else {
    dA = dB = link;
  }
  // Rises follow with the smoothing coefficient (0: at once), falls at once.
  const double rise = mAttackCoefficient;
  if (rise == 0) {
    // Both ways give the detector value: no branch on a comparison the audio decides.
    mSmoothed[0] = dA;
    mSmoothed[1] = dB;
  } else {
    // With 0.2 held, a detector value of 1.0 and a coefficient of 0.9, the next value is 1.0 - 0.8
    // * 0.9 = 0.28.
    mSmoothed[0] = dA >= mSmoothed[0] ? dA + (mSmoothed[0] - dA) * rise : dA;
    mSmoothed[1] = dB >= mSmoothed[1] ? dB + (mSmoothed[1] - dB) * rise : dB;
  }
  PeakLimiter& limiterA = mLimiter[0];
  PeakLimiter& limiterB = mLimiter[1];
  double gainA, gainB;
  if (link == 1) {
    // Only the first gain computer advances when fully linked; the second takes no sample.
    gainA = gainB = limiterA.ProcessSample(std::max(mSmoothed[0], mSmoothed[1]));
    mStereoReduction[0] = mStereoReduction[1] = std::min(limiterA.ReductionFactor(), 1.0);
  } else {
    const double gA = limiterA.ProcessSample(mSmoothed[0]), gB = limiterB.ProcessSample(mSmoothed[1]);
    const double rA = std::min(limiterA.ReductionFactor(), 1.0), rB = std::min(limiterB.ReductionFactor(), 1.0);
    const double g = std::min(gA, gB), r = std::min(rA, rB);
    // Gains of 0.5 and 1.0 at link 0.5 become 0.5 and 0.75: the channel with the smaller gain
    // keeps it, the other moves towards it.
    gainA = (1 - link) * gA + link * g;
    gainB = (1 - link) * gB + link * g;
    mStereoReduction[0] = (1 - link) * rA + link * r;
    mStereoReduction[1] = (1 - link) * rB + link * r;
  }
  mStereoGain[0] = gainA;
  mStereoGain[1] = gainB;
  // The main delay lives with each channel's gain computer; in linked use channel B's only delays.
  double yA = mDelay[0].ProcessSample(limiterA.MainDelay().ProcessSample(a)) * gainA;
  double yB = mDelay[1].ProcessSample(limiterB.MainDelay().ProcessSample(b)) * gainB;
  // Decoding precedes the clip, so the clip level bounds left and right, not mid and side.
  if (midSide) {
    const double l = yA + yB, r = yA - yB;
    yA = l;
    yB = r;
  }
  if (clip) {
    Clip(yA, 0);
    Clip(yB, 1);
  }
  mOutput[0] = limiterA.TailDelay().ProcessSample(yA);
  mOutput[1] = limiterB.TailDelay().ProcessSample(yB);
  if (meters) {
    double mA = mOutput[0], mB = mOutput[1];
    if (midSide && mForm.midSideOutputMeters) {
      mA = (mOutput[0] + mOutput[1]) * 0.5;
      mB = (mOutput[0] - mOutput[1]) * 0.5;
    }
    double outA = 0, outB = 0;
    if (magnitudes) {
      outA = std::abs(mA);
      outB = std::abs(mB);
    } else if (interpolated) {
      // Filters 2 and 3 are free for metering because this step detects with 0 and 1 only.
      // ProcessFrame and ProcessBlock use them for channels 2 and 3, so the two uses share their
      // history.
      outA = mTruePeak[2].ProcessSample(mA);
      outB = mTruePeak[3].ProcessSample(mB);
    }
    // The division needs a non-zero drive. The meter takes the detector value before its rise
    // smoothing.
    mMeters[kInputLeft].ProcessMaximum(dA / drive);
    mMeters[kInputRight].ProcessMaximum(dB / drive);
    mMeters[kReductionLeft].ProcessMinimum(mStereoReduction[0]);
    mMeters[kReductionRight].ProcessMinimum(mStereoReduction[1]);
    mMeters[kOutputLeft].ProcessMaximum(outA);
    mMeters[kOutputRight].ProcessMaximum(outB);
  }
  // Applied after the meters, so they and the stored gains do not show the fade.
  if (mFadeCounter < mFadeLength) [[unlikely]] {
    const double t = double(++mFadeCounter) / mFadeLength;
    // The square passes the floor at t of about 0.708, so the output stays at -6 dB until then and
    // rises to unity over the rest.
    const double k = std::max(t * t, kFadeFloor);
    mOutput[0] *= k;
    mOutput[1] *= k;
  }
}

void MultiChannelLimiter::Clip(double& y, int channel) noexcept {
  if (std::abs(y) > mClipLevel) mClipFlag[channel] = true;
  const double before = y;
  y = std::clamp(y, -mClipLevel, mClipLevel);
  // A sample the clip left as it was divides by exactly 1: the divisions only where it clipped.
  if (y != before && y != 0) mStereoReduction[channel] /= before / y;
}
