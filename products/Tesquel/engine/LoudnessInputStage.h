#pragma once
// What the EBU and the dialogue meter do with each channel of a LoudnessChannelConfig before
// their windows: its peak (the bars and over indicators) and its K-weighting into the frame's
// power. Channels beyond the configuration are not read. Runs of at most kRun frames.
#include "products/Tesquel/engine/ChannelPeakMeters.h"
#include "products/Tesquel/engine/KWeighting.h"

class LoudnessInputStage {
public:
  static constexpr int kChannels = 6;
  static constexpr int kRun = ChannelPeakMeters::kRun;

  void Setup(double sampleRate) noexcept;
  void Reset() noexcept;
  // Frames [start, start + length) of x: each channel's true peak (truePeakOn) or magnitude into
  // its tracker and over indicator.
  void ProcessPeaks(const double* const* x, int start, int length, int config, bool truePeakOn) noexcept;
  // The same frames' powers: the K-weighted channels squared times their loudness weights.
  void ProcessPowers(const double* const* x, int start, int length, int config, KWeighting::Order order,
              double* power) noexcept;

  const ChannelPeakMeters& PeakMeters() const noexcept { return mPeaks; }
  const KWeighting& Weighting() const noexcept { return mWeighting; }

private:
  ChannelPeakMeters mPeaks;
  KWeighting mWeighting;
};
