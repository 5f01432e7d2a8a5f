#pragma once
// The channel strip's look-ahead limiter: the loudness engine's limiter record in its general form
// and stereo step (a link amount, the detector's rise smoothing, optional mid/side processing, an
// optional hard clip at the ceiling, six hold meters; no fade-in), with two look-ahead rings that
// carry a caller's side value and pointer along with the audio.
#include <cstdint>
#include <memory>

#include "dsp/loudness/MultiChannelLimiter.h"

class CStripLimiter {
public:
  enum DetectorMode : int32_t { kPeak = 0, kTruePeak = 1 };  // other modes: a fixed level
  enum Meter : int32_t {
    kDetectorA = MultiChannelLimiter::kInputLeft,
    kDetectorB = MultiChannelLimiter::kInputRight,
    kReductionA = MultiChannelLimiter::kReductionLeft,
    kReductionB = MultiChannelLimiter::kReductionRight,
    kOutputA = MultiChannelLimiter::kOutputLeft,
    kOutputB = MultiChannelLimiter::kOutputRight,
    kMeterCount = MultiChannelLimiter::kMeterCount
  };

  // The record's general set-up (MultiChannelLimiter): buffers for window x f2 samples at the
  // processing rate; the meters, the clip hold and the side rings for it. Resets. Allocates only
  // to grow: set up once at the largest window x f2, it changes to smaller ones without.
  bool SetSampleRate(double sampleRate, int window, int f1, int f2) noexcept;
  // MultiChannelLimiter's general SetParameters: gainDb drives the input, ceilingDb is the
  // threshold and ceiling2Db the ceiling the make-up and the clip go to (the strip passes the
  // ceiling twice). detector is the rise smoothing in per cent of the window (0: none), flag the smoothing
  // (0 two cascaded averages, 1 one), windowKind 4 with windowSize h gives a window of 2 h
  // factor samples; value is the auto release's dynamics, value2 the detector mode.
  void SetParameters(double gainDb, double ceilingDb, double ceiling2Db, double detector, double releaseMs,
                     int32_t autoRelease, int32_t flag, int32_t windowKind, int32_t windowSize, double value,
                     int32_t value2, int32_t factor) noexcept;
  // Clears the reductions (rebuilt for the samples inside the look-ahead) and the detectors.
  void Reset() noexcept;
  // A new measurement for the meters: the true-peak values and the six hold meters (their
  // extremes too) start again; the detectors keep the look-ahead's history, so the limiting goes on.
  void ResetTruePeakMeters() noexcept { mRecord.ResetTruePeakMeters(); }
  // Forgets every sample so far: the record cleared (MultiChannelLimiter::Clear), the side rings
  // and the meters at rest; the settings stay.
  void Clear() noexcept;

  // The look-ahead window w and the detector's filter delay d, in samples at the processing rate
  // (0 before the first set-up); the audio leaves w + d samples late.
  int WindowLength() const noexcept { return mRecord.WindowDelay(); }
  int FilterDelay() const noexcept { return mRecord.CompensationDelay(); }
  int LatencySamples() const noexcept { return mRecord.LatencySamples(); }
  // The owner's two delay settings: the lengths of the side-value and side-pointer rings
  // (0: passed through), each held to the look-ahead the rings were sized for.
  void SetDelaySettings(int valueDelay, int pointerDelay) noexcept;

  // One frame. link 1 applies one gain to both channels; in other detector modes link is the
  // fixed level. sideValue and sidePointer come back through their rings (DelayedSideValue).
  void ProcessSample(double a, double b, double sideValue, const void* sidePointer, double link, bool midSide,
                     bool clip, bool meters) noexcept;

  double OutA() const noexcept { return mRecord.StereoOutput(0); }
  double OutB() const noexcept { return mRecord.StereoOutput(1); }
  double GainA() const noexcept { return mRecord.StereoGain(0); }
  double GainB() const noexcept { return mRecord.StereoGain(1); }
  double ReductionA() const noexcept { return mRecord.StereoReduction(0); }
  double ReductionB() const noexcept { return mRecord.StereoReduction(1); }
  double SmoothedDetectorA() const noexcept { return mRecord.SmoothedDetector(0); }
  double SmoothedDetectorB() const noexcept { return mRecord.SmoothedDetector(1); }
  double DelayedSideValue() const noexcept { return mDelayedValue; }
  const void* DelayedSidePointer() const noexcept { return mDelayedPointer; }
  bool Clipped(int channel) const noexcept { return mRecord.Clipped(channel); }
  const PeakHoldTracker& MeterHold(Meter m) const noexcept {
    return mRecord.MeterHold(static_cast<MultiChannelLimiter::Meter>(m));
  }

private:
  MultiChannelLimiter mRecord;
  // The side rings: capacity mRingCapacity each (in storage for mRingStorage), one write
  // position, their lengths.
  std::unique_ptr<double[]> mValueRing;
  std::unique_ptr<const void*[]> mPointerRing;
  int mRingCapacity = 0, mRingStorage = 0, mRingPosition = 0, mValueDelay = 0, mPointerDelay = 0;
  double mDelayedValue = 0;
  const void* mDelayedPointer = nullptr;
};
