/*
 * Computes a gain for a stereo pair from the level of a detector pair and applies it frame by
 * frame. Detection conditions and delays the signal and yields a smoothed level, the static curve
 * turns that level into a gain, and the last step smooths the gain, mixes dry with wet and feeds
 * the meters. The steps hand over through members such as mStatic, mRelease and mLevelB, so the
 * block path saves and restores these when it runs the steps in batches. Init comes first, since
 * the coefficients depend on the sample rate and the delay lines it sets up.
 */
#include "dsp/channelstrip/CChannelCompressor.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "dsp/channelstrip/StripMath.h"
#include "platform/os/Random.h"

namespace {

// Phases of the envelope in smoothing mode 1: a rising level returns to kNone, the first falling
// one starts kHolding, and kReleasing lasts until the next rise.
enum HoldState : int32_t { kNone = 0, kHolding = 1, kReleasing = 2 };

// Magnitudes below 1e-15 become +1e-15, whatever their sign; a NaN fails the comparison and passes
// through.
double Floor(double x) { return std::abs(x) < 1e-15 ? 1e-15 : x; }

}  // namespace

bool CChannelCompressor::Init(double fs, double delaySeconds, bool compensationLines) noexcept {
  platform::SeedRandom(uint32_t(std::clock()));
  mSampleRate = fs;
  mThreshold = mLower = mUpper = 1;
  mGain = mApplied = mStatic = 1;
  mKneeShape = 1.5;
  mInverseKneeShape = 1 / mKneeShape;
  mContinuity = 1;
  mExponent = 0;
  mLinearSlope = 0.5;
  // -87 dB as an amplitude, about 4.5e-5.
  mNoiseAmplitude = std::pow(10.0, -4.35);
  mNoiseOn = 0;
  // Level meters fall 20 dB in 2 s; the gain meter rises back as fast.
  for (int m = 0; m < kMeterCount; ++m) {
    const int mode = m == kGainMeter ? PeakHoldTracker::kTrackMinimum : PeakHoldTracker::kTrackMaximum;
    BallisticsFollower::SetTimes(mMeters[m], 2, 2, mode, fs);
  }
  mMetersOn = true;
  // Truncated to whole samples: 3 s at 48000 Hz gives 144000.
  mDelayCapacity = int32_t(std::max(delaySeconds, 0.0) * fs);
  mLinesReady = true;
  for (int l = 0; l < kLineCount; ++l) {
    // The &= does not short-circuit, so the remaining lines are still initialised after one has
    // failed.
    mLinesReady &= mLines[l].Init(mDelayCapacity, int32_t(0.2 * fs));
    // Left out, a line keeps one sample and no audio memory.
    mLinesReady &= mCompensation[l].Init(compensationLines ? mDelayCapacity : 0, int32_t(0.2 * fs));
  }
  if (!mLinesReady) {
    // Without all of them no look-ahead is possible: the lines that were had go back too, and
    // the compressor runs without delay.
    mDelayCapacity = 0;
    for (SmoothDelayLine* lines : {mLines, mCompensation})
      for (int l = 0; l < kLineCount; ++l) lines[l].Init(0, 1);
  }
  mCompensationReady = mLinesReady && compensationLines;
  mFloorGain = 0;
  // The share kept per sample, chosen so that a tenth remains after 0.25 s: at 48000 Hz that is
  // 12000 samples.
  mAutoSmootherCoefficient = std::pow(10.0, -1 / (0.25 * fs));
  mAutoSmoother = 0;
  ResetDetectorFilters();
  return mLinesReady;
}

void CChannelCompressor::SetParameters(int32_t smoothingType, int32_t detectorType, double detectorTimeMs,
                                       double lookAheadMs, double thresholdDb, double ratio, double maxRatio,
                                       int32_t linearMode, double kneeDb, double attackMs, double releaseMs,
                                       int32_t autoRelease, double makeUpDb, int32_t autoMakeUp, double floorDb,
                                       double holdMs, bool metersOn, bool unweightedSum) noexcept {
  // Type 1 selects mode 4 with the peak hold, types 2 and 3 select mode 3, and any other value
  // mode 1.
  mSmoothingMode = smoothingType == 1 ? 4 : smoothingType == 2 || smoothingType == 3 ? 3 : 1;
  mFastHold = smoothingType == 1;
  mDetectorType = detectorType;
  mDetectorTimeMs = detectorTimeMs;
  mLookAheadMs = lookAheadMs;
  // Without the lines the look-ahead is 0, which makes DetectFrame skip them; 10 ms at 48000 Hz is
  // 480 samples, capped at the capacity.
  mLookAheadSamples = mLinesReady ? std::clamp(int32_t(lookAheadMs / 1000 * mSampleRate), 0, mDelayCapacity) : 0;
  mThresholdDb = thresholdDb;
  mRatio = ratio;
  mMaxRatio = maxRatio;
  mLinearMode = linearMode;
  mKneeDb = kneeDb;
  mAttackMs = attackMs;
  mReleaseMs = releaseMs;
  mAutoRelease = autoRelease;
  mMakeUpDb = makeUpDb;
  mAutoMakeUp = autoMakeUp;
  mFloorDb = floorDb;
  mHoldMs = holdMs;
  mMetersOn = metersOn;
  mUnweightedSum = unweightedSum;
  UpdateCoefficients();
  ResetDetectorFilters();
}

void CChannelCompressor::UpdateCoefficients() noexcept {
  const double fs = mSampleRate;
  mKneeShape = mKneeDb > 9 ? 4 : mKneeDb > 6 ? 3 : mKneeDb > 3 ? 2 : 1.5;
  mInverseKneeShape = 1 / mKneeShape;
  mSoftKnee = mKneeDb > 0;
  mThreshold = std::pow(10.0, mThresholdDb / 20);
  mLog2Threshold = std::log2(mThreshold);
  // The knee reaches mKneeDb to either side of the threshold: -20 dB with a knee of 6 spans -26 to
  // -14 dB, or about 0.050 to 0.200.
  mLower = std::pow(10.0, (mThresholdDb - mKneeDb) / 20);
  mUpper = std::pow(10.0, (mThresholdDb + mKneeDb) / 20);
  // Kept as found: the automatic make-up is 0 dB for every ratio up to 2.
  const double t = std::abs(mThresholdDb);
  // A threshold of -20 dB at ratio 4 gives (20 - 20 / 3) / 2, about 6.7 dB. The lower bound of 1
  // also keeps ratio 1 from dividing by zero.
  const double makeUpDb = mAutoMakeUp ? (t - t / std::max(mRatio - 1, 1.0)) / 2 : mMakeUpDb;
  mMakeUp = std::pow(10.0, makeUpDb / 20);
  // The top ratio stands for an infinite one: exponent and slope of 1 hold the output at the
  // threshold.
  mLimiter = mRatio == mMaxRatio;
  if (mLimiter) {
    mExponent = 1;
    mLinearSlope = 1;
  } else {
    // At ratio 4 the exponent is 0.75, so a level 12 dB over the threshold is turned down 9 dB and
    // ends 3 dB over.
    mExponent = 1 - 1 / mRatio;
    mLinearSlope = 1 - 1 / (2 * mRatio);
  }
  // Scales the linear curve above the knee so that at mUpper it meets the value SoftKneeGain ends
  // on, (mLower / mUpper)^(mExponent / 2); without it the gain would jump there.
  mContinuity = std::pow(mLower / mUpper, mExponent / 2) /
                (((mUpper - mThreshold) * (1 - mLinearSlope) + mThreshold) / mUpper);
  mNoiseOn = mLinearMode == 1;
  // The share of the old value kept per sample; an attack of 0 ms gives exp(-infinity) = 0, an
  // immediate step.
  mAttack = std::exp(-1 / (mAttackMs * 0.001 * fs));
  const double h = mReleaseMs * 0.001 * fs;
  mManualRelease = std::exp(-1 / h);
  mRelease = mManualRelease;
  if (mAutoRelease) mAutoExcessDb = mAutoTime = mAutoCoefficient = 0;
  mSecondStage = std::exp(-4 / h);
  // A quarter of the release, at most 10 ms, and 0 without fast hold, which turns HoldPeak off. At
  // 48000 Hz a release of 100 ms gives min(1200, 480) = 480 samples.
  mWindow = std::min(h / 4, mFastHold ? fs / 100 : 0.0);
  if (mWindow > 0) mSecondStage = std::exp(-1 / mWindow);
  mCounter1 = 0;
  mCounter2 = mWindow / 2;
  mMax1 = mMax2 = 0;
  mHoldSamples = mHoldMs * 0.001 * fs;
  if (mLinesReady) {
    for (SmoothDelayLine& line : mLines) line.SetDelay(std::min(mDelayCapacity, mLookAheadSamples));
    for (SmoothDelayLine& line : mCompensation) line.SetDelay(mDelayCapacity - mLookAheadSamples);
  }
  const double seconds = mDetectorTimeMs / 1000;
  const int32_t filterType = mDetectorType == kWeighted ? 4 : mUnweightedSum ? 0 : 1;
  for (CLoudnessDetectorFilter& f : mFilters) f.Setup(seconds, fs, filterType);
  mFloorGain = std::pow(10.0, mFloorDb / 20);
}

void CChannelCompressor::ResetDetectorFilters() noexcept {
  for (CLoudnessDetectorFilter& f : mFilters) f.Clear();
  ResetMeters();
}

void CChannelCompressor::ResetMeters() noexcept {
  for (PeakHoldTracker& m : mMeters) m.Reset();
}

void CChannelCompressor::ClearOutputs() noexcept { mOutA = mOutB = mWetA = mWetB = mPrevWetA = mPrevWetB = 0; }

bool CChannelCompressor::ClearNonFiniteState() noexcept {
  // One NaN or infinity makes the whole sum non-finite, so a single test covers all the terms.
  double sum = mSmoothed + mSlow + mGain + mApplied + mStatic + mMax1 + mMax2 + mAutoSmoother + mPrevWetA + mPrevWetB +
               mOutA + mOutB + mLevelA + mLevelB + mOutputLevel;
  for (const PeakHoldTracker& m : mMeters) sum += m.extreme + m.held + m.held2;
  bool cleared = false;
  // A filter that cleared itself has lost its history, so the rest of the state is cleared with
  // it.
  for (CLoudnessDetectorFilter& f : mFilters) cleared |= f.ClearNonFiniteState();
  if (std::isfinite(sum) && !cleared) return false;
  Clear();
  return true;
}

void CChannelCompressor::Clear() noexcept {
  mSmoothed = mSlow = mMax1 = mMax2 = mAutoSmoother = 0;
  // The peak-hold windows and the automatic release start where a set-up starts them, so that
  // a cleared compressor runs as a fresh one with its settings.
  mCounter1 = 0;
  mCounter2 = mWindow / 2;
  mRelease = mManualRelease;
  mAutoExcessDb = mAutoTime = mAutoCoefficient = 0;
  mGain = mApplied = mStatic = 1;
  mHoldState = 0;
  mHoldCounter = 0;
  mLevelA = mLevelB = mOutputLevel = 0;
  ClearOutputs();
  ResetDetectorFilters();
  if (mLinesReady)
    for (SmoothDelayLine* lines : {mLines, mCompensation})
      for (int l = 0; l < kLineCount; ++l) lines[l].Clear();
}

inline double CChannelCompressor::Noise() noexcept {
  // With noise off no random number is drawn, so the shared generator does not advance.
  if (!mNoiseOn) return 0;
  return (platform::Random() / double(platform::CrtRandom::kMax) * 2 - 1) * mNoiseAmplitude;
}

// With RMS or weighted detection the call advances the filter, so each filter must see one signal,
// once per frame. An unknown detector type gives level 0 and therefore no gain reduction.
inline double CChannelCompressor::PairLevel(CLoudnessDetectorFilter& filter, double l, double r) noexcept {
  if (mDetectorType == kPeak) return std::max(std::abs(l), std::abs(r));
  if (mDetectorType == kRms || mDetectorType == kWeighted) {
    filter.ProcessPair(l, r);
    return filter.Level();
  }
  return 0;
}

inline void CChannelCompressor::UpdateAutoRelease(double level) noexcept {
  if (!mAutoRelease) {
    mRelease = mManualRelease;
    return;
  }
  mAutoSmoother = level + (mAutoSmoother - level) * mAutoSmootherCoefficient;
  // The smoothed level is doubled, about 6 dB up, before the comparison with the threshold; tiny
  // values are set to -144 dB to keep the logarithm away from 0.
  const double v = std::abs(2 * mAutoSmoother);
  const double db = v <= 6.309e-8 ? -144.0 : 20 * std::log10(v);
  mAutoExcessDb = std::max(db - mThresholdDb, 0.0);
  // The further over the threshold, the slower the release: 12.5 dB over gives 0.1 s, and at or
  // below the threshold it is 1 ms.
  mAutoTime = mAutoExcessDb > 0 ? mAutoExcessDb / 125 : 0.001;
  mAutoCoefficient = std::exp(-1 / (mAutoTime * mSampleRate));
  mRelease = mAutoCoefficient;
}

inline double CChannelCompressor::HoldPeak(double x) noexcept {
  if (mSmoothingMode == 0 || mWindow <= 0) return x;
  // Two running window maxima, the second half a window behind: their larger value holds every
  // peak for at least half a window and lets it go within one.
  if (++mCounter1 > mWindow) {
    mCounter1 = 0;
    mMax1 = 0;
  }
  if (++mCounter2 > mWindow) {
    mCounter2 = 0;
    mMax2 = 0;
  }
  mMax1 = std::max(mMax1, x);
  mMax2 = std::max(mMax2, x);
  return std::max(mMax1, mMax2);
}

inline double CChannelCompressor::SmoothEnvelope(double prev, double x) noexcept {
  switch (mSmoothingMode) {
    case 1:
      if (x >= prev) {
        mHoldState = kNone;
        return x + (prev - x) * mAttack;
      }
      if (mHoldState == kNone) {
        mHoldState = kHolding;
        mHoldCounter = 0;
      }
      // Counts falling samples: a hold of 480 repeats the old level 480 times and releases on the
      // 481st, while a hold of 0 releases at once.
      if (mHoldState == kHolding && ++mHoldCounter > mHoldSamples) mHoldState = kReleasing;
      return mHoldState == kHolding ? prev : x + (prev - x) * mRelease;
    case 3:
      return x >= prev ? x : x + (prev - x) * mRelease;
    case 4:
      // Two decays in series: mSlow falls toward the input, then the envelope falls toward mSlow,
      // which rounds the start of the fall. Rises pass both at once.
      if (x < mSlow) x = x + (mSlow - x) * mSecondStage;
      mSlow = x;
      [[fallthrough]];
    case 2:
      return x >= prev ? x : x + (prev - x) * mSecondStage;
    default:
      return x;
  }
}

// Returns a gain, not a level. With threshold 0.1, ratio 4 and level 0.3, the hard linear curve
// gives (0.125 * 0.2 + 0.1) / 0.3 = 0.417, the power curve 0.439 and the limiter 0.333.
// OnPowerCurve repeats these branch conditions for ProcessBlock, so the two must change together.
double CChannelCompressor::StaticGain(double x, bool soft) const noexcept {
  const double slope = 1 - mLinearSlope;
  if (!soft) {
    if (x <= mThreshold) return 1;
    if (mLinearMode == 1) return (slope * (x - mThreshold) + mThreshold) / x;
    if (mLimiter) return mThreshold / x;
    return PowerOverThreshold(x);
  }
  if (x <= mLower) return 1;
  if (x <= mUpper) return SoftKneeGain(x);
  if (mLinearMode == 1) return (slope * (x - mThreshold) + mThreshold) / x * mContinuity;
  if (mLimiter) return mThreshold / x;
  return PowerOverThreshold(x);
}

double CChannelCompressor::SoftKneeGain(double x) const noexcept {
  // p runs from 0 at mLower, gain 1, to 1 at mUpper. With a knee of 6 dB and ratio 4 the end is
  // -12 dB * 0.375 = -4.5 dB, the same as the power curve 6 dB over the threshold.
  const double p = strip::GainPower((x - mLower) / (mUpper - mLower), mInverseKneeShape);
  return strip::GainPower(mLower / x, p * mExponent / 2);
}

inline double CChannelCompressor::DetectFrame(double& aL, double& aR, double bL, double bR, bool feedback) noexcept {
  aL = Floor(aL);
  aR = Floor(aR);
  bL = Floor(bL);
  bR = Floor(bR);
  aL += Noise();
  aR += Noise();
  if (feedback) {
    // Feedback listens to the wet pair of the previous frame, before make-up and mix.
    bL = mPrevWetA;
    bR = mPrevWetB;
  } else {
    bL += Noise();
    bR += Noise();
  }
  mLevelA = PairLevel(mFilters[kInputA], aL, aR);
  mLevelB = PairLevel(mFilters[kDetectorB], bL, bR);
  if (mLookAheadSamples > 0) {
    aL = mLines[kLeftA].ProcessSample(aL);
    aR = mLines[kRightA].ProcessSample(aR);
    bL = mLines[kLeftB].ProcessSample(bL);
    bR = mLines[kRightB].ProcessSample(bR);
    // The level is taken both before and after the delay and the larger wins, so the gain can
    // start down before a peak leaves the line and still responds when it does.
    mLevelA = std::max(mLevelA, PairLevel(mFilters[kDelayedA], aL, aR));
    mLevelB = std::max(mLevelB, PairLevel(mFilters[kDelayedB], bL, bR));
  }
  // Must precede SmoothEnvelope, which uses the mRelease set here, and HoldPeak, so that the
  // automatic release follows the level without the hold.
  UpdateAutoRelease(mLevelB);
  if (mDetectorType == kPeak) mLevelB = HoldPeak(mLevelB);
  mSmoothed = SmoothEnvelope(mSmoothed, mLevelB);
  return mSmoothed;
}

inline void CChannelCompressor::ApplyFrame(double aL, double aR, double mix) noexcept {
  // Smooths the gain where SmoothEnvelope left a stage out: mode 3 has its release there and gets
  // only the attack here, while mode 1 has had both and takes the static gain as it is. A falling
  // gain is the attack.
  switch (mSmoothingMode) {
    case 0:
    case 2:
    case 4:
      mGain = mStatic + (mGain - mStatic) * (mGain > mStatic ? mAttack : mRelease);
      break;
    case 3:
      mGain = mGain > mStatic ? mStatic + (mGain - mStatic) * mAttack : mStatic;
      break;
    default:
      mGain = mStatic;
      break;
  }
  // The floor limits only the applied gain; mGain keeps its own value for the next frame's
  // smoothing.
  mApplied = std::max(mGain, mFloorGain);
  mWetA = aL * mApplied;
  mWetB = aR * mApplied;
  mPrevWetA = mWetA;
  mPrevWetB = mWetB;
  const double m = mix / 100;
  // The dry part is the delayed input, so it lines up with the wet one, and make-up acts on the
  // wet part alone. Mix 50, gain 0.5 and make-up 1.5 give 0.5 + 0.375 = 0.875 of the input.
  mOutA = (1 - m) * aL + mMakeUp * mWetA * m;
  mOutB = (1 - m) * aR + mMakeUp * mWetB * m;
  mOutputLevel = PairLevel(mFilters[kOutput], mOutA, mOutB);
  if (mMetersOn) {
    mMeters[kInputMeter].Process(mLevelA);
    mMeters[kDetectorMeter].Process(mLevelB);
    mMeters[kGainMeter].Process(mApplied);
    mMeters[kOutputMeter].Process(mOutputLevel);
  }
}

void CChannelCompressor::ProcessFrame(double aL, double aR, double bL, double bR, double mix, bool feedback) noexcept {
  // DetectFrame replaces aL and aR with the conditioned, delayed samples, so ApplyFrame must come
  // after it.
  mStatic = StaticGain(DetectFrame(aL, aR, bL, bR, feedback), mSoftKnee != 0);
  ApplyFrame(aL, aR, mix);
}

void CChannelCompressor::ProcessBlock(double* left, double* right, double* gains, int32_t frames,
                                      double mix) noexcept {
  // In runs: the detector over the run first, then the static gains of the run, whose powers
  // do not wait on each other, then the gains applied. The release coefficient of each frame
  // (the automatic release sets it per frame) goes with it; a meter level is one of the frame.
  constexpr int32_t kRun = 64;
  double smoothed[kRun], statics[kRun], releases[kRun], levelsA[kRun], levelsB[kRun];
  const bool soft = mSoftKnee != 0;
  for (int32_t start = 0; start < frames; start += kRun) {
    const int32_t n = std::min(kRun, frames - start);
    double* l = left + start;
    double* r = right + start;
    for (int32_t i = 0; i < n; ++i) {
      // Both samples are read before either is written back, which lets right be the same buffer
      // as left.
      double aL = l[i], aR = r[i];
      // No feedback here: the wet output of the frame before is not yet computed while the run is
      // being detected.
      smoothed[i] = DetectFrame(aL, aR, aL, aR, false);
      l[i] = aL;
      r[i] = aR;
      releases[i] = mRelease;
      levelsA[i] = mLevelA;
      levelsB[i] = mLevelB;
    }
    // Two frames on the power curve take their powers together in lanes, each the bits it
    // would get alone.
    int32_t i = 0;
    for (; i + 1 < n; i += 2) {
      if (OnPowerCurve(smoothed[i], soft) && OnPowerCurve(smoothed[i + 1], soft)) {
        const cvec::V power = PowersOverThreshold(cvec::V{smoothed[i], smoothed[i + 1]});
        statics[i] = power[0];
        statics[i + 1] = power[1];
      } else {
        statics[i] = StaticGain(smoothed[i], soft);
        statics[i + 1] = StaticGain(smoothed[i + 1], soft);
      }
    }
    // The odd frame left over; only the last run can have one, as kRun is even.
    if (i < n) statics[i] = StaticGain(smoothed[i], soft);
    for (int32_t i = 0; i < n; ++i) {
      // Puts back what ApplyFrame reads from members, since detection has already moved them on to
      // the end of the run.
      mStatic = statics[i];
      mRelease = releases[i];
      mLevelA = levelsA[i];
      mLevelB = levelsB[i];
      ApplyFrame(l[i], r[i], mix);
      l[i] = mOutA;
      r[i] = mOutB;
      gains[start + i] = mApplied;
    }
  }
}
