/*
 * Computes the two scope curves on a compressor core lent by the caller, which is set up afresh
 * each time, so it must not be one that is processing audio. The transfer curve asks the core for
 * its static gain level by level and needs no audio. The step response feeds the core a burst of
 * silence, full level and half level; Start lays out the segments and Advance runs them in slices,
 * keeping its place between calls.
 */
#include "products/Corvith/dsp/CorvithScopeCurves.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFloorDb = -144, kFloorMagnitude = 6.309e-8;  // about -144 dB

// The sign is dropped, and the floor keeps zero away from the logarithm.
double Decibels(double magnitude) noexcept {
  magnitude = std::fabs(magnitude);
  return magnitude <= kFloorMagnitude ? kFloorDb : 20 * std::log10(magnitude);
}

}  // namespace

void CopyCompressorSettings(CChannelCompressor& target, const CorvithSettings& source) noexcept {
  CorvithEngine::SetUpCore(target, source, 0);
}

void ComputeTransferCurve(CChannelCompressor& scratch, const CorvithSettings& settings, int count,
                          ScopeCurve& curve) noexcept {
  count = std::clamp(count, 1, ScopeCurve::kPoints);
  CorvithSettings s = settings;
  s.makeUpDb = 0;
  s.autoMakeUp = 0;
  CopyCompressorSettings(scratch, s);
  const double step = 80.0 / count;
  const bool softKnee = s.kneeDb > 0;
  // count + 1 levels by a whole-number count: the last, +20 dB, lands on the last point.
  for (int k = 0; k <= count; ++k) {
    const double x = std::exp((-60 + k * step) * 0.11512925464970228);  // 10^(L / 20)
    const double g = scratch.StaticGain(x, softKnee);
    // With a count of 80 the step is 1 dB: level 79, at +19 dB, goes to point 79 and is then
    // overwritten by level 80, at +20 dB.
    const int i = std::min(k, count - 1);
    curve.x[i] = Decibels(x);
    curve.y[i] = Decibels(g * x);
  }
  curve.count = count;
}

// Fields the test ignores keep their defaults, so two settings that give the same test compare
// equal. Applying this twice changes nothing further.
CorvithSettings StepResponseSettings(const CorvithSettings& settings) noexcept {
  CorvithSettings s;  // the band and detector filters at their defaults: the core never sees them
  s.compType = settings.compType;
  s.detection = settings.detection;
  s.rmsWindowMs = settings.rmsWindowMs;
  s.gainStageMode = settings.gainStageMode;
  s.attackMs = settings.attackMs;
  s.releaseMs = settings.releaseMs;
  s.holdMs = settings.holdMs;
  s.maxGainReductionDb = settings.maxGainReductionDb;
  s.ratioLimit = settings.ratioLimit;
  s.ratio = settings.ratioLimit;
  // The burst's full level, 0 dB, lies above this threshold and its half level, about -6 dB, below
  // it, so the test shows both attack and release.
  s.thresholdDb = -3;
  s.kneeDb = 0;
  s.makeUpDb = 0;
  s.autoMakeUp = 0;
  s.autoRelease = 0;
  s.lookAheadMs = 0;
  return s;
}

void StepResponseRun::Start(CChannelCompressor& core, const CorvithSettings& settings, double rate,
                            int count) noexcept {
  const CorvithSettings s = StepResponseSettings(settings);
  core.Init(rate, 0, false);
  CopyCompressorSettings(core, s);
  mSamplesPerMs = rate / 1000;
  // The full level lasts two attack times; the half level then lasts two hold times and two
  // release times, each with a minimum. An attack of 10 ms gives 20 ms at full level, if that is
  // above the minimum.
  mFullEnd = 2 * std::max(s.attackMs, kShortestSegmentMs) + kSilenceMs;
  mHoldEnd = mFullEnd + 2 * std::max(s.holdMs, kShortestSegmentMs);
  mEnd = std::max(mHoldEnd + 2 * std::max(s.releaseMs, kShortestSegmentMs), kShortestTestMs);
  mCount = std::clamp(count, 1, ScopeCurve::kPoints);
  mFrames = int64_t(mEnd * mSamplesPerMs);
  // At least 1, since Advance divides by it. 1050 frames for 100 points give a step of 10 and 105
  // samples, so the last five share point 99.
  mStep = std::max<int64_t>(1, mFrames / mCount);
  mFrame = 0;
  mStored = 0;
}

// The core carries the test's state from slice to slice, so nothing else may use it until this
// returns true. The curve's count is set only then; before that its points are partly filled.
bool StepResponseRun::Advance(CChannelCompressor& core, int64_t maxFrames, ScopeCurve& curve) noexcept {
  const int64_t end = std::min(mFrames, mFrame + std::max<int64_t>(maxFrames, 0));
  for (; mFrame < end; ++mFrame) {
    const double ms = double(mFrame) / mSamplesPerMs;
    const double level = ms < kSilenceMs ? 0.0 : ms < mFullEnd ? 1.0 : 0.5;
    core.ProcessFrame(level, level, level, level, 100, false);
    if (mFrame % mStep == 0) {
      // Past count points the last one takes each further sample.
      const int i = std::min(mStored++, mCount - 1);
      curve.x[i] = ms;
      curve.y[i] = core.OutA();
    }
  }
  if (mFrame < mFrames) return false;
  curve.count = std::min(mStored, mCount);
  return true;
}

void ComputeStepResponse(CChannelCompressor& scratch, const CorvithSettings& settings, double rate, int count,
                         ScopeCurve& curve) noexcept {
  StepResponseRun run;
  run.Start(scratch, settings, rate, count);
  run.Advance(scratch, run.Frames(), curve);
}
