#pragma once
// A product's two main level meters with a clip lamp each, fed once per output sample pair on
// the audio thread; the editor reads their read-outs on its timer without a lock.
#include <atomic>
#include <cstdint>

#include "framework/dsp/CLevelMeter.h"
#include "framework/dsp/CPeakHoldDetector.h"

// A clip indicator: the detector runs on the audio thread, which leaves what the lamp shows
// (the detector's output) for the editor in a relaxed atomic.
struct ClipLamp {
  CPeakHoldDetector detector;
  std::atomic<double> shown{0};
};

struct MainMeters {
  enum ChannelMode : int32_t { kStereo = 0, kLeftRight = 1, kMidSide = 3 };

  int32_t channelMode = kStereo;  // any other mode feeds nothing
  CLevelMeter meterA, meterB;
  ClipLamp clipA, clipB;
};

// Stereo: meter A reads both channels. Left/right: A the left, B the right. Mid/side: A the mid
// (l + r) / 2, B the side (l - r) / 2. After each meter its clip detector gets 1 when the meter's
// envelope times its reference gain is above 1, else 0.
void FeedMainMeters(MainMeters& meters, double left, double right) noexcept;
// One meter with the selector, then its clip lamp as above.
void FeedMeterAndClip(CLevelMeter& meter, ClipLamp& clip, double a, double b, int32_t selector) noexcept;
