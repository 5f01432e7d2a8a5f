#pragma once
// The frequency weighting of up to ten channels on one design, two channels at a time in one
// vector register: each pair of channels costs what one channel costs alone.
#include "dsp/loudness/WeightingFilter.h"

class WeightingBank {
public:
  static constexpr int kChannels = 10;

  // Designs the weighting (WeightingFilter::Design) and clears every channel's state.
  void Design(int type, double sampleRate, double lowCutHz, int lowCut24, double highCutHz, int highCut24) noexcept;
  void ClearState() noexcept;
  // Weights the channels [0, channels) of x into out (channels up to kChannels).
  void ProcessFrame(const double* x, double* out, int channels) noexcept;
  // The same for frames of channels apart: in[k][t] into out[k][t] (in[k] may be out[k]).
  void ProcessBlock(const double* const* in, double* const* out, int channels, int frames) noexcept;

  const WeightingFilter& Filter() const noexcept { return mFilter; }

private:
  WeightingFilter mFilter;
  WeightingFilter::State<WeightingFilter::Lanes> mPairs[kChannels / 2];
};
