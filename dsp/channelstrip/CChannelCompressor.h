#pragma once
// Stereo compressor of the small channel strip and the compressor product: peak, RMS or
// K-weighted detection of a detector pair, optional look-ahead, soft or hard knee in the dB or the
// linear domain, attack, hold and release in several smoothing modes, automatic release and
// make-up, a gain floor, parallel mix, optional very low-level noise, and level meters.
//
// Init allocates the delay lines and precedes SetParameters; ProcessFrame is allocation-free.
#include <cmath>
#include <cstdint>

#include "dsp/channelstrip/CLoudnessDetectorFilter.h"
#include "dsp/channelstrip/StripMath.h"
#include "dsp/loudness/PeakHoldTracker.h"
#include "dsp/loudness/SmoothDelayLine.h"

class CChannelCompressor {
public:
  enum DetectorType : int32_t { kPeak = 0, kRms = 1, kWeighted = 2 };
  enum Filter : int32_t { kInputA, kDetectorB, kDelayedA, kDelayedB, kOutput, kFilterCount };
  enum Line : int32_t { kLeftA, kRightA, kLeftB, kRightB, kLineCount };
  enum Meter : int32_t { kInputMeter, kDetectorMeter, kGainMeter, kOutputMeter, kMeterCount };

  static constexpr double kDelaySeconds = 3;

  // Reseeds the shared generator from the processor time used and makes the eight delay lines of
  // delaySeconds each (an owner that never looks ahead nor compensates passes 0 and keeps no
  // audio memory; one that looks ahead but never runs Compensate leaves out the four
  // compensation lines); false when a delay line could not be had (look-ahead then stays off).
  bool Init(double fs, double delaySeconds = kDelaySeconds, bool compensationLines = true) noexcept;
  void SetParameters(int32_t smoothingType, int32_t detectorType, double detectorTimeMs, double lookAheadMs,
                     double thresholdDb, double ratio, double maxRatio, int32_t linearMode, double kneeDb,
                     double attackMs, double releaseMs, int32_t autoRelease, double makeUpDb, int32_t autoMakeUp,
                     double floorDb, double holdMs, bool metersOn, bool unweightedSum) noexcept;
  void UpdateCoefficients() noexcept;
  // The detector filters cleared and the level meters at rest: what a bypassed compressor is
  // left with, so that it starts afresh when it runs again.
  void ResetDetectorFilters() noexcept;
  // The level meters alone at rest (maxima 0, the gain meter at 1): what a click on a meter
  // asks, leaving the detection as it runs.
  void ResetMeters() noexcept;
  // The mixed and wet outputs (also the wet pair that feedback detection reads) to 0.
  void ClearOutputs() noexcept;
  // Back at rest: envelopes 0, gain 1, filters, meters, outputs and delay lines cleared; the
  // settings stay.
  void Clear() noexcept;
  // Clear when any of its state is not a number or infinite; once a block, after its last
  // frame. True when it cleared.
  bool ClearNonFiniteState() noexcept;
  void ProcessFrame(double aLeft, double aRight, double bLeft, double bRight, double mixPercent,
                    bool feedback) noexcept;
  // frames of a pair, each its own detector, through ProcessFrame(l, r, l, r, mixPercent, false)
  // one after another: the outputs in place, gains[i] the gain applied to frame i. right may be
  // left (one channel as both).
  void ProcessBlock(double* left, double* right, double* gains, int32_t frames, double mixPercent) noexcept;

  // One sample through a compensation line, which delays by the delay capacity less the
  // look-ahead: an owner's signal that bypasses the look-ahead lines stays as late as theirs
  // plus this, whatever the look-ahead.
  double Compensate(Line line, double x) noexcept {
    return mCompensationReady ? mCompensation[line].ProcessSample(x) : x;
  }
  int CompensationSamples() const noexcept { return mCompensationReady ? mCompensation[kLeftA].Target() : 0; }

  double StaticGain(double level, bool softKnee) const noexcept;
  double SoftKneeGain(double level) const noexcept;
  // (threshold / level)^exponent, the curve over its threshold (level above it):
  // exp2(exponent (log2 threshold - log2 level)) with the threshold's logarithm taken once, which
  // keeps a division off the sample (within 1e-13 of pow, as GainPower); an infinite level goes
  // to GainPower, which defines it. Two levels at a time in lanes (strip::Exp2Lanes, Log2Lanes);
  // a level alone takes both lanes, so that it gets the bits it gets in a pair.
  cvec::V PowersOverThreshold(cvec::V level) const noexcept {
    cvec::V power = strip::Exp2Lanes(mExponent * (mLog2Threshold - strip::Log2Lanes(level)));
    for (int lane = 0; lane < 2; ++lane)
      if (!(level[lane] < HUGE_VAL)) [[unlikely]]
        power[lane] = strip::GainPower(mThreshold / level[lane], mExponent);
    return power;
  }
  double PowerOverThreshold(double level) const noexcept { return PowersOverThreshold(cvec::V{level, level})[0]; }
  // True where StaticGain(level, softKnee) is PowerOverThreshold(level).
  bool OnPowerCurve(double level, bool softKnee) const noexcept {
    return mLinearMode != 1 && !mLimiter && level > (softKnee ? mUpper : mThreshold);
  }

  double OutA() const noexcept { return mOutA; }
  double OutB() const noexcept { return mOutB; }
  double WetA() const noexcept { return mWetA; }
  double WetB() const noexcept { return mWetB; }
  double AppliedGain() const noexcept { return mApplied; }
  double MakeUpGain() const noexcept { return mMakeUp; }
  double LevelA() const noexcept { return mLevelA; }
  double LevelB() const noexcept { return mLevelB; }
  double OutputLevel() const noexcept { return mOutputLevel; }
  int LookAheadSamples() const noexcept { return mLookAheadSamples; }
  const PeakHoldTracker& MeterHold(Meter m) const noexcept { return mMeters[m]; }
  const CLoudnessDetectorFilter& DetectorFilter(Filter f) const noexcept { return mFilters[f]; }

private:
  // A frame's detector side: the inputs floored, with noise and through the look-ahead (a in
  // place), levels, release and the smoothed level, which it returns.
  [[gnu::always_inline]] double DetectFrame(double& aL, double& aR, double bL, double bR, bool feedback) noexcept;
  // A frame's gain from mStatic on: smoothed, applied to a, mixed, metered.
  [[gnu::always_inline]] void ApplyFrame(double aL, double aR, double mix) noexcept;
  void UpdateAutoRelease(double level) noexcept;
  double HoldPeak(double level) noexcept;
  double SmoothEnvelope(double previous, double level) noexcept;
  double Noise() noexcept;
  // Levels of a pair by detector type (weighted types through the filter).
  double PairLevel(CLoudnessDetectorFilter& filter, double l, double r) noexcept;

  CLoudnessDetectorFilter mFilters[kFilterCount];
  // Settings.
  int32_t mSmoothingMode = 1, mDetectorType = kPeak;
  double mDetectorTimeMs = 0, mThresholdDb = 0;
  int32_t mLinearMode = 0;
  double mRatio = 1, mMaxRatio = 16, mKneeDb = 0, mAttackMs = 0, mHoldMs = 0, mReleaseMs = 0;
  int32_t mAutoRelease = 0;
  double mMakeUpDb = 0;
  int32_t mAutoMakeUp = 0;
  double mLookAheadMs = 0;
  int32_t mLookAheadSamples = 0, mDelayCapacity = 0;
  double mFloorDb = -144, mSampleRate = 48000;
  bool mFastHold = false, mMetersOn = true, mUnweightedSum = false;
  // Derived.
  double mFloorGain = 0, mThreshold = 1, mLower = 1, mUpper = 1;
  double mLog2Threshold = 0;  // taken once for the curve's power over the threshold
  double mKneeShape = 1.5, mInverseKneeShape = 1 / 1.5, mContinuity = 1;
  int32_t mSoftKnee = 0;
  double mMakeUp = 1, mAttack = 0, mRelease = 0, mManualRelease = 0;
  double mAutoExcessDb = 0, mAutoTime = 0, mAutoCoefficient = 0;
  double mSecondStage = 0, mExponent = 0, mLinearSlope = 0.5;
  int32_t mLimiter = 0;
  double mWindow = 0, mCounter1 = 0, mCounter2 = 0, mMax1 = 0, mMax2 = 0;
  double mHoldSamples = 0;
  // State.
  double mSmoothed = 0, mSlow = 0, mGain = 1, mApplied = 1, mStatic = 1;
  int32_t mHoldState = 0;
  double mHoldCounter = 0;
  double mAutoSmoother = 0, mAutoSmootherCoefficient = 0;
  double mNoiseAmplitude = 0, mNoiseOn = 0;
  // Current frame.
  double mLevelA = 0, mLevelB = 0, mOutputLevel = 0;
  double mPrevWetA = 0, mPrevWetB = 0;
  PeakHoldTracker mMeters[kMeterCount];
  SmoothDelayLine mLines[kLineCount];         // look-ahead
  SmoothDelayLine mCompensation[kLineCount];  // capacity less look-ahead, run by the owner
  bool mLinesReady = false;
  bool mCompensationReady = false;
  double mOutA = 0, mOutB = 0, mWetA = 0, mWetB = 0;
};
