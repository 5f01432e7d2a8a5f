#include "framework/dsp/MainMeters.h"

void FeedMeterAndClip(CLevelMeter& meter, ClipLamp& clip, double a, double b, int32_t selector) noexcept {
  meter.Process(a, b, selector);
  const double level = meter.envelopeReadout.load(std::memory_order_relaxed) *
                       meter.referenceGain.load(std::memory_order_relaxed);
  clip.shown.store(clip.detector.Process(level > 1.0 ? 1.0 : 0.0), std::memory_order_relaxed);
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
