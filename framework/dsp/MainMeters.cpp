#include "framework/dsp/MainMeters.h"

void FeedMeterAndClip(CLevelMeter& meter, CPeakHoldDetector& clip, double a, double b, int32_t selector) noexcept {
  meter.Process(a, b, selector);
  clip.Process(meter.envelopeReadout * meter.referenceGain > 1.0 ? 1.0 : 0.0);
}

void FeedMainMeters(MainMeters& meters, double left, double right) noexcept {
  switch (meters.channelMode) {
    case MainMeters::kStereo:
      FeedMeterAndClip(meters.meterA, meters.clipA, left, right, CLevelMeter::kBoth);
      break;
    case MainMeters::kLeftRight:
      FeedMeterAndClip(meters.meterA, meters.clipA, left, right, CLevelMeter::kLeft);
      FeedMeterAndClip(meters.meterB, meters.clipB, left, right, CLevelMeter::kRight);
      break;
    case MainMeters::kMidSide: {
      const double mid = (left + right) * 0.5, side = (left - right) * 0.5;
      FeedMeterAndClip(meters.meterA, meters.clipA, mid, side, CLevelMeter::kMid);
      FeedMeterAndClip(meters.meterB, meters.clipB, mid, side, CLevelMeter::kSide);
      break;
    }
    default:
      break;
  }
}
