#include "framework/dsp/MainMeters.h"

namespace {

void Feed(CLevelMeter& meter, CPeakHoldDetector& clip, double a, double b, int32_t selector) noexcept {
  meter.Process(a, b, selector);
  clip.Process(meter.envelopeReadout * meter.referenceGain > 1.0 ? 1.0 : 0.0);
}

}  // namespace

void FeedMainMeters(MainMeters& meters, double left, double right) noexcept {
  switch (meters.channelMode) {
    case MainMeters::kStereo:
      Feed(meters.meterA, meters.clipA, left, right, CLevelMeter::kBoth);
      break;
    case MainMeters::kLeftRight:
      Feed(meters.meterA, meters.clipA, left, right, CLevelMeter::kLeft);
      Feed(meters.meterB, meters.clipB, left, right, CLevelMeter::kRight);
      break;
    case MainMeters::kMidSide: {
      const double mid = (left + right) * 0.5, side = (left - right) * 0.5;
      Feed(meters.meterA, meters.clipA, mid, side, CLevelMeter::kMid);
      Feed(meters.meterB, meters.clipB, mid, side, CLevelMeter::kSide);
      break;
    }
    default:
      break;
  }
}
