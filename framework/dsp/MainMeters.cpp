#include "framework/dsp/MainMeters.h"

void FeedMeterAndClip(CLevelMeter& meter, CPeakHoldDetector& clip, double a, double b, int32_t selector) noexcept {
  meter.Process(a, b, selector);
  clip.Process(meter.envelopeReadout * meter.referenceGain > 1.0 ? 1.0 : 0.0);
}

namespace {

void FeedLeftRight(MainMeters& meters, double left, double right) noexcept {
  FeedMeterAndClip(meters.meterA, meters.clipA, left, right, CLevelMeter::kLeft);
  FeedMeterAndClip(meters.meterB, meters.clipB, left, right, CLevelMeter::kRight);
}

void FeedMidSide(MainMeters& meters, double left, double right) noexcept {
  const double mid = (left + right) * 0.5, side = (left - right) * 0.5;
  FeedMeterAndClip(meters.meterA, meters.clipA, mid, side, CLevelMeter::kMid);
  FeedMeterAndClip(meters.meterB, meters.clipB, mid, side, CLevelMeter::kSide);
}

}  // namespace

void FeedMainMeters(MainMeters& meters, double left, double right) noexcept {
  switch (meters.channelMode) {
    case MainMeters::kStereo:
      FeedMeterAndClip(meters.meterA, meters.clipA, left, right, CLevelMeter::kBoth);
      break;
    case MainMeters::kLeftRight:
      FeedLeftRight(meters, left, right);
      break;
    case MainMeters::kMidSide:
      FeedMidSide(meters, left, right);
      break;
    default:
      break;
  }
}

void FeedOutputMeters(MainMeters& meters, double left, double right) noexcept {
  switch (meters.channelMode) {
    case MainMeters::kStereo:
      FeedMeterAndClip(meters.meterB, meters.clipB, left, right, CLevelMeter::kBoth);
      break;
    case MainMeters::kOutputLeftRight:
      FeedLeftRight(meters, left, right);
      break;
    case MainMeters::kOutputMidSide:
      FeedMidSide(meters, left, right);
      break;
    default:
      break;
  }
}
