/*
 * Runs a stereo frame through channel coding, an optional band split, the compressor core and
 * decoding, with a monitor switch at the end. SetSampleRate comes first, since the filter designs
 * and the look-ahead in SetParameters are worked out from its rate and delay memory; ProcessFrame
 * then relies on both. The core's look-ahead, kept in mDelay, ties the paths together: the core
 * delays the compressed pair itself, and the ten lines delay the other signals by the same number
 * of samples. Results are left in mOutLeft and mOutRight rather than returned.
 */
#include "products/Corvith/dsp/CorvithEngine.h"

#include <algorithm>
#include <cmath>

namespace {

// The pair a channel mode makes of a left and a right signal.
struct Pair {
  double a, b;
};

// Mid and side are halved here so that decoding is a plain sum and difference: left 1 and right
// 0.5 give 0.75 and 0.25, which add up to 1 and subtract to 0.5. The single-signal modes put the
// same signal in both halves, and an unknown mode counts as stereo.
Pair ByChannelMode(int32_t mode, double l, double r) noexcept {
  switch (mode) {
    case CorvithEngine::kLeft:
      return {l, l};
    case CorvithEngine::kRight:
      return {r, r};
    case CorvithEngine::kMidSide:
      return {(l + r) / 2, (l - r) / 2};
    case CorvithEngine::kMid:
      return {(l + r) / 2, (l + r) / 2};
    case CorvithEngine::kSide:
      return {(l - r) / 2, (l - r) / 2};
    default:
      return {l, r};
  }
}

}  // namespace

bool CorvithEngine::SetSampleRate(double rate) noexcept {
  mRate = rate;
  for (CCrossoverBank& bank : mBand) bank.Clear();
  for (CButterworthFilter* filters : {mHighPass, mLowPass})
    for (int c = 0; c < 2; ++c) filters[c].Clear();
  // The core's lines first: without them nothing can look ahead, and the ten are not made.
  mLinesReady = mCore.Init(rate, kMaxDelaySeconds, false);
  mMaxDelay = mLinesReady ? int32_t(kMaxDelaySeconds * rate) : 0;
  // After one failure the remaining lines are asked for no memory at all.
  for (SmoothDelayLine& line : mLines)
    mLinesReady &= line.Init(mLinesReady ? mMaxDelay : 0, int32_t(kGlideSeconds * rate));
  if (!mLinesReady) {
    // Whatever was had goes back: the engine runs undelayed, its uncompressed paths as well.
    mMaxDelay = 0;
    mCore.Init(rate, 0, false);
    for (SmoothDelayLine& line : mLines) line.Init(0, 1);
  }
  // No look-ahead is in force until SetParameters runs again, which must follow a rate change
  // anyway because the filters are designed for the rate.
  mDelay = 0;
  mOutLeft = mOutRight = 0;
  return mLinesReady;
}

// At 48000 Hz the ceiling is 23995.2 Hz.
double CorvithEngine::DesignFrequency(double f) const noexcept { return std::min(f, 0.4999 * mRate); }

void CorvithEngine::SetParameters(const CorvithSettings& s) noexcept {
  const double bandLow = DesignFrequency(s.bandLowCutHz), bandHigh = DesignFrequency(s.bandHighCutHz);
  mBandSlope = s.bandSlope;
  // The upper three split points all sit at the high cut-off, so output 1 is the band between the
  // two cut-offs and the other outputs make up the remainder.
  for (CCrossoverBank& bank : mBand) bank.Setup(bandLow, bandHigh, bandHigh, bandHigh, mBandSlope, mRate);
  mDetectorSections = 2 * s.detectorSlope + 1;
  for (int c = 0; c < 2; ++c) {
    mHighPass[c].SetupSections(CButterworthFilter::kHighPass, DesignFrequency(s.detectorLowCutHz), mDetectorSections,
                               mRate);
    mLowPass[c].SetupSections(CButterworthFilter::kLowPass, DesignFrequency(s.detectorHighCutHz), mDetectorSections,
                              mRate);
  }
  // The core counts its look-ahead as int(ms / 1000 x rate): given half a sample over the whole
  // number wanted, it takes exactly that number.
  int32_t delay = mLinesReady ? int32_t(std::max(s.lookAheadMs, 0.0) / 1000 * mRate) : 0;
  delay = std::min(delay, mMaxDelay);
  delay -= delay % std::max(s.lookAheadStep, 1);
  SetUpCore(mCore, s, (delay + 0.5) / mRate * 1000);
  // Read back from the core rather than taken from the request, so the lines follow the delay the
  // core really applies.
  mDelay = mCore.LookAheadSamples();
  for (SmoothDelayLine& line : mLines) line.SetDelay(mDelay);
}

void CorvithEngine::SetUpCore(CChannelCompressor& core, const CorvithSettings& s, double lookAheadMs) noexcept {
  core.SetParameters(s.compType, s.detection, s.rmsWindowMs, lookAheadMs, s.thresholdDb, s.ratio, s.ratioLimit,
                     s.gainStageMode, s.kneeDb, s.attackMs, s.releaseMs, s.autoRelease, s.makeUpDb, s.autoMakeUp,
                     s.maxGainReductionDb, s.holdMs, true, true);
}

void CorvithEngine::ProcessFrame(double l, double r, double sideL, double sideR, const CorvithRouting& route) noexcept {
  // Overwriting the side-chain pair here also makes the detector monitor play the main input.
  if (route.source == kMainSource) {
    sideL = l;
    sideR = r;
  }
  auto [x, y] = ByChannelMode(route.inputMode, l, r);
  // Stays zero without the band filter, when the core takes the whole signal and there is nothing
  // to add back.
  double restX = 0, restY = 0;
  if (route.bandFilter) {
    CCrossoverBank& first = mBand[0];
    CCrossoverBank& second = mBand[1];
    first.ProcessSample(x, mBandSlope, 3);
    second.ProcessSample(y, mBandSlope, 3);
    x = first.outputs[1];
    y = second.outputs[1];
    restX = first.outputs[0] + first.outputs[2] + first.outputs[3] + first.outputs[4];
    restY = second.outputs[0] + second.outputs[2] + second.outputs[3] + second.outputs[4];
  }
  auto [p, q] = ByChannelMode(route.detectorMode, sideL, sideR);
  if (route.detectorFilter) {
    p = mLowPass[0].ProcessSections(mHighPass[0].ProcessSections(p, mDetectorSections), mDetectorSections);
    q = mLowPass[1].ProcessSections(mHighPass[1].ProcessSections(q, mDetectorSections), mDetectorSections);
  }
  // The core must get the pair before the lines below overwrite x, y, p and q with delayed values;
  // otherwise its own look-ahead would come on top of theirs.
  mCore.ProcessFrame(x, y, p, q, route.dryWetPercent, false);
  const double compressedX = mCore.OutA(), compressedY = mCore.OutB();
  // Every path the core does not delay is delayed as much. All ten lines run while the core
  // looks ahead, so that a monitor or band switch hears the present signal at once.
  if (mDelay > 0) {
    l = Delayed(kMainLeft, l);
    r = Delayed(kMainRight, r);
    restX = Delayed(kRemainderX, restX);
    restY = Delayed(kRemainderY, restY);
    x = Delayed(kBandX, x);
    y = Delayed(kBandY, y);
    p = Delayed(kDetectorP, p);
    q = Delayed(kDetectorQ, q);
    sideL = Delayed(kSourceLeft, sideL);
    sideR = Delayed(kSourceRight, sideR);
  }
  // Remainder and compressed band carry the same delay by now, so they add up in step.
  const double ox = restX + compressedX, oy = restY + compressedY;
  // These cases leave before the decoding, so the band, compressed and filtered detector signals
  // are heard as coded: in mid/side mode, mid on the left and side on the right.
  switch (route.monitor) {
    case kMonitorMain:
      mOutLeft = l;
      mOutRight = r;
      return;
    case kMonitorBand:
      mOutLeft = x;
      mOutRight = y;
      return;
    case kMonitorCompressed:
      mOutLeft = compressedX;
      mOutRight = compressedY;
      return;
    case kMonitorDetector:
      mOutLeft = sideL;
      mOutRight = sideR;
      return;
    case kMonitorDetectorFilter:
      mOutLeft = p;
      mOutRight = q;
      return;
    default:
      break;
  }
  // Undoes ByChannelMode, taking whatever was not compressed from the delayed main pair. In mid
  // mode, left 1 and right 0.5 have a mid of 0.75 and a side of 0.25; if the core halves the mid
  // to 0.375, the output is 0.625 and 0.125, with the side unchanged.
  switch (route.inputMode) {
    case kLeft:
      mOutLeft = ox;
      mOutRight = r;
      break;
    case kRight:
      mOutLeft = l;
      mOutRight = oy;
      break;
    case kMidSide:
      mOutLeft = ox + oy;
      mOutRight = ox - oy;
      break;
    case kMid: {
      const double side = (l - r) / 2;
      mOutLeft = ox + side;
      mOutRight = ox - side;
      break;
    }
    case kSide: {
      const double mid = (l + r) / 2;
      mOutLeft = mid + ox;
      mOutRight = mid - ox;
      break;
    }
    default:
      mOutLeft = ox;
      mOutRight = oy;
      break;
  }
}

void CorvithEngine::ClearHistory() noexcept {
  mCore.Clear();
  for (CCrossoverBank& bank : mBand) bank.Clear();
  for (CButterworthFilter* filters : {mHighPass, mLowPass})
    for (int c = 0; c < 2; ++c) filters[c].Clear();
  for (SmoothDelayLine& line : mLines) line.Clear();
  mOutLeft = mOutRight = 0;
}

bool CorvithEngine::ClearNonFiniteState() noexcept {
  // Results are gathered with |= because it does not short-circuit: every filter is still asked
  // after an earlier one has reported a hit.
  bool cleared = mCore.ClearNonFiniteState();
  for (CCrossoverBank& bank : mBand)
    for (CButterworthFilter& filter : bank.filters) cleared |= filter.ClearNonFiniteState();
  for (CButterworthFilter* filters : {mHighPass, mLowPass})
    for (int c = 0; c < 2; ++c) cleared |= filters[c].ClearNonFiniteState();
  // One test covers both outputs, as a NaN or an infinity in either makes the sum non-finite, and
  // opposite infinities add up to NaN.
  if (!std::isfinite(mOutLeft + mOutRight)) {
    mOutLeft = mOutRight = 0;
    cleared = true;
  }
  return cleared;
}
