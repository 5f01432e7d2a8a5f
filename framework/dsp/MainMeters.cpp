/*
 * Routes input and output sample pairs into two meters that both sides share, with channelMode
 * deciding which side may feed which meter. In stereo the input drives A and the output B; in the
 * other four modes one side drives both meters and the other side's calls do nothing, so a meter
 * has a single source in a given mode. A meter is updated first and its fresh envelope then drives
 * its clip detector. Set-up comes before the first feed, since it passes the sample rate on.
 */
#include "framework/dsp/MainMeters.h"

#include <cmath>

namespace {

double MeterDb(const CLevelMeter& meter, double readout) noexcept {
  const double v = readout * meter.referenceGain;
  // The logarithm is natural, so dbFactor carries the whole conversion to dB. The test fails for a
  // zero product, from silence or a reference gain of 0, and for NaN, which keeps minus infinity
  // and NaN out of the readings.
  return v > 0 ? meter.dbFactor * std::log(v) : -1e9;
}

}  // namespace

void SetUpMainMeters(MainMeters& meters, int32_t displayMode, double rate) noexcept {
  for (CLevelMeter* meter : {&meters.meterA, &meters.meterB}) meter->SetupForDisplayMode(displayMode, rate);
  for (CPeakHoldDetector* clip : {&meters.clipA, &meters.clipB}) clip->Setup(0.0, 3.0, 0.1, rate, 10.0);
}

void ClearMainMeters(MainMeters& meters) noexcept {
  for (CLevelMeter* meter : {&meters.meterA, &meters.meterB}) meter->Clear();
  for (CPeakHoldDetector* clip : {&meters.clipA, &meters.clipB}) clip->Clear();
}

MainMeterReadings ReadMainMeters(const MainMeters& meters) noexcept {
  const CLevelMeter* levels[2] = {&meters.meterA, &meters.meterB};
  const CPeakHoldDetector* clips[2] = {&meters.clipA, &meters.clipB};
  MainMeterReadings readings;
  for (int side = 0; side < 2; ++side) {
    readings.levelDb[side] = MeterDb(*levels[side], levels[side]->envelopeReadout);
    readings.maximumDb[side] = MeterDb(*levels[side], levels[side]->maximumReadout);
    readings.clipLamp[side] = clips[side]->Output();
  }
  return readings;
}

void FeedMeterAndClip(CLevelMeter& meter, CPeakHoldDetector& clip, double a, double b, int32_t selector) noexcept {
  meter.Process(a, b, selector);
  // Comes after Process so that it sees this pair's envelope. The comparison is strict: a readout
  // of 0.5 at a gain of 2 gives 1.0 and is no clip, 0.6 gives 1.2 and is one. Zeros are passed on
  // too, so the detector gets one value per sample pair.
  clip.Process(meter.envelopeReadout * meter.referenceGain > 1.0 ? 1.0 : 0.0);
}

namespace {

// One side of the meters: in stereo mode it feeds its own meter with both channels; in its
// left/right and mid/side modes both meters.
void FeedSide(MainMeters& meters, double left, double right, CLevelMeter& stereoMeter, CPeakHoldDetector& stereoClip,
              int32_t leftRightMode, int32_t midSideMode) noexcept {
  const int32_t mode = meters.channelMode;
  if (mode == MainMeters::kStereo) {
    FeedMeterAndClip(stereoMeter, stereoClip, left, right, CLevelMeter::kBoth);
  } else if (mode == leftRightMode) {
    FeedMeterAndClip(meters.meterA, meters.clipA, left, right, CLevelMeter::kLeft);
    FeedMeterAndClip(meters.meterB, meters.clipB, left, right, CLevelMeter::kRight);
  } else if (mode == midSideMode) {
    // The factor of one half keeps a mono signal at its own level: 0.5 and 0.5 give mid 0.5 and
    // side 0, while 1 and 0 give 0.5 for both.
    const double mid = (left + right) * 0.5, side = (left - right) * 0.5;
    FeedMeterAndClip(meters.meterA, meters.clipA, mid, side, CLevelMeter::kMid);
    FeedMeterAndClip(meters.meterB, meters.clipB, mid, side, CLevelMeter::kSide);
  }
}

}  // namespace

void FeedMainMeters(MainMeters& meters, double left, double right) noexcept {
  FeedSide(meters, left, right, meters.meterA, meters.clipA, MainMeters::kLeftRight, MainMeters::kMidSide);
}

void FeedOutputMeters(MainMeters& meters, double left, double right) noexcept {
  FeedSide(meters, left, right, meters.meterB, meters.clipB, MainMeters::kOutputLeftRight, MainMeters::kOutputMidSide);
}

namespace {

// A meter and its clip detector over n sample pairs (n <= kChunk), as FeedMeterAndClip feeds them
// pair by pair.
constexpr int kChunk = 256;

void FeedMeterAndClipChunk(CLevelMeter& meter, CPeakHoldDetector& clip, const double* a, const double* b, int n,
                           int32_t selector) noexcept {
  double clipped[kChunk];
  // The buffer serves twice: it takes the envelope readout for each pair, then the loop turns
  // these in place into 0 or 1 flags. It has kChunk entries, so a larger n would run past the
  // stack array.
  meter.ProcessPair(a, b, n, selector, clipped);
  for (int i = 0; i < n; ++i) clipped[i] = clipped[i] * meter.referenceGain > 1.0 ? 1.0 : 0.0;
  clip.ProcessBlock(clipped, n);
}

// FeedSide over a block, its mode decided once, each meter over the block in turn.
void FeedSideBlock(MainMeters& meters, const double* left, const double* right, int frames, CLevelMeter& stereoMeter,
                   CPeakHoldDetector& stereoClip, int32_t leftRightMode, int32_t midSideMode) noexcept {
  const int32_t mode = meters.channelMode;
  // Leaving here for any other mode lets the final else below stand for mid/side without a test of
  // its own.
  if (mode != MainMeters::kStereo && mode != leftRightMode && mode != midSideMode) return;
  double mid[kChunk], side[kChunk];
  for (int done = 0; done < frames; done += kChunk) {
    // 600 frames go as 256, 256 and 88; a count of 0 or less never enters the loop.
    const int n = frames - done < kChunk ? frames - done : kChunk;
    const double* l = left + done;
    const double* r = right + done;
    if (mode == MainMeters::kStereo) {
      FeedMeterAndClipChunk(stereoMeter, stereoClip, l, r, n, CLevelMeter::kBoth);
    } else if (mode == leftRightMode) {
      FeedMeterAndClipChunk(meters.meterA, meters.clipA, l, r, n, CLevelMeter::kLeft);
      FeedMeterAndClipChunk(meters.meterB, meters.clipB, l, r, n, CLevelMeter::kRight);
    } else {
      for (int i = 0; i < n; ++i) {
        mid[i] = (l[i] + r[i]) * 0.5;
        side[i] = (l[i] - r[i]) * 0.5;
      }
      FeedMeterAndClipChunk(meters.meterA, meters.clipA, mid, side, n, CLevelMeter::kMid);
      FeedMeterAndClipChunk(meters.meterB, meters.clipB, mid, side, n, CLevelMeter::kSide);
    }
  }
}

}  // namespace

void FeedMainMeters(MainMeters& meters, const double* left, const double* right, int frames) noexcept {
  FeedSideBlock(meters, left, right, frames, meters.meterA, meters.clipA, MainMeters::kLeftRight, MainMeters::kMidSide);
}

void FeedOutputMeters(MainMeters& meters, const double* left, const double* right, int frames) noexcept {
  FeedSideBlock(meters, left, right, frames, meters.meterB, meters.clipB, MainMeters::kOutputLeftRight,
                MainMeters::kOutputMidSide);
}

bool MetersReadInput(const MainMeters& meters) noexcept {
  const int32_t mode = meters.channelMode;
  // These have to stay the modes that FeedMainMeters acts on; one missing here would let a caller
  // feed samples it had not made ready.
  return mode == MainMeters::kStereo || mode == MainMeters::kLeftRight || mode == MainMeters::kMidSide;
}
