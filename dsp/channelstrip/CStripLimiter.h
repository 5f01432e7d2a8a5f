#pragma once
// The channel strip's look-ahead limiter: the loudness engine's per-channel gain computers, true-
// peak filters and delay lines run as a stereo step with a link amount, optional mid/side
// processing, an optional hard clip at the ceiling and six hold meters.
#include <cstdint>

#include "dsp/channelstrip/GainReductionHold.h"
#include "dsp/loudness/PeakLimiter.h"
#include "dsp/loudness/SmoothDelayLine.h"
#include "dsp/loudness/TruePeakFilter.h"

class CStripLimiter {
public:
  enum DetectorMode : int32_t { kPeak = 0, kTruePeak = 1 };  // other modes: a fixed level
  enum Meter : int32_t { kDetectorA, kDetectorB, kReductionA, kReductionB, kOutputA, kOutputB, kMeterCount };

  // Allocates the limiters and delay lines for the rate; keeps the parameters.
  bool SetSampleRate(double fs) noexcept;
  // gainDb drives the input, ceilingDb is the output ceiling (the clip sits 0.01 dB above it).
  void SetParameters(double gainDb, double ceilingDb, double releaseMs, int32_t detectorMode) noexcept;
  // link 1 applies one gain to both channels; in other detector modes link is the fixed level.
  void ProcessSample(double a, double b, double link, bool midSide, bool clip, bool meters) noexcept;

  int LatencySamples() const noexcept { return mLimiter[0].WindowLength() + mCompensation; }
  double OutA() const noexcept { return mOut[0]; }
  double OutB() const noexcept { return mOut[1]; }
  double GainA() const noexcept { return mGain[0]; }
  double GainB() const noexcept { return mGain[1]; }
  double ReductionA() const noexcept { return mReduction[0]; }
  double ReductionB() const noexcept { return mReduction[1]; }
  bool Clipped(int channel) const noexcept { return mClipFlag[channel]; }
  const GainReductionHold& MeterHold(Meter m) const noexcept { return mMeters[m]; }

private:
  // Holds y to the ceiling, flags the clip and counts it in the channel's reduction factor.
  void Clip(double& y, int channel) noexcept;

  PeakLimiter mLimiter[2];
  TruePeakFilter mInputPeak[2], mOutputPeak[2];
  SmoothDelayLine mCompensationDelay[2];
  double mSampleRate = 48000;
  int32_t mMode = kPeak;
  int mCompensation = 0;
  double mGainDb = 0, mCeilingDb = 0, mReleaseMs = 100;
  double mClipCeiling = 1;
  bool mClipFlag[2] = {false, false};
  int mClipCounter = 0, mClipCounterLimit = 24000;
  GainReductionHold mMeters[kMeterCount];
  double mGain[2] = {1, 1}, mReduction[2] = {1, 1}, mOut[2] = {0, 0};
};
