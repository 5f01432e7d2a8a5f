#pragma once
// What the EBU and the dialogue meter share: the input stage (per-channel peaks and
// K-weighting, in the order kOrder) and the frame and block steps over it. Per frame the peak step
// comes first and the frame step second, or ProcessBlock does both for a block; the frame step
// computes the frame's power and, when measuring, hands it to the meter's AddFrames(x, start,
// length, config, power), which takes it into the windows. Channels beyond the
// LoudnessChannelConfig are not read. A frame step that is not measuring leaves the loudness as
// it is; the K-weighting still runs.
#include <algorithm>

#include "products/Tesquel/engine/LoudnessChannelConfig.h"
#include "products/Tesquel/engine/LoudnessInputStage.h"
#include "products/Tesquel/engine/LoudnessWindows.h"

template <class Meter, KWeighting::Order kOrder>
class KWeightedMeter {
public:
  static constexpr int kChannels = LoudnessInputStage::kChannels;

  // One frame of kChannels samples.
  void ProcessPeaks(const double* frame, int config, bool truePeakOn) noexcept {
    mInput.ProcessPeaks(FramePointers(frame).x, 0, 1, config, truePeakOn);
  }
  void ProcessFrame(const double* frame, int config, bool measuring) noexcept {
    const FramePointers f(frame);
    double power = 0.0;
    mInput.ProcessPowers(f.x, 0, 1, config, kOrder, &power);
    mConfig = config;
    if (measuring) static_cast<Meter*>(this)->AddFrames(f.x, 0, 1, config, &power);
  }
  // Both steps for each frame of channels[k][0 .. frames) (k below the configuration's count).
  void ProcessBlock(const double* const* channels, int frames, int config, bool truePeakOn, bool measuring) noexcept {
    constexpr int kRun = LoudnessInputStage::kRun;
    for (int start = 0; start < frames; start += kRun) {
      const int length = std::min(kRun, frames - start);
      mInput.ProcessPeaks(channels, start, length, config, truePeakOn);
      double power[kRun];
      mInput.ProcessPowers(channels, start, length, config, kOrder, power);
      if (measuring) static_cast<Meter*>(this)->AddFrames(channels, start, length, config, power);
    }
    mConfig = config;
  }

  // The largest true peak since the reset in dBTP, not rounded; -144 without one.
  double GetMaxTruePeak() const noexcept { return PeakLevel(mInput.PeakMeters().MaxTruePeak()); }
  // Trackers (held values and maxima as magnitudes), over indicators and true-peak filters.
  const ChannelPeakMeters& Peaks() const noexcept { return mInput.PeakMeters(); }
  // The configuration of the last frame step.
  int ChannelConfig() const noexcept { return mConfig; }
  const LoudnessInputStage& Input() const noexcept { return mInput; }

protected:
  LoudnessInputStage mInput;
  int mConfig = kLoudnessStereo;
};
