/*
 * Turns raw channel samples into peak readings and into one K-weighted power per frame. The two
 * steps keep separate state, mPeaks and mWeighting, and both look up the configuration to know
 * which channels to read. Setup designs the filters for a rate, while Reset only clears what has
 * been measured.
 */
#include "products/Tesquel/engine/LoudnessInputStage.h"

#include <cmath>

#include "products/Tesquel/engine/LoudnessChannelConfig.h"

namespace {
constexpr int kFirstSix[LoudnessInputStage::kChannels] = {0, 1, 2, 3, 4, 5};
}

void LoudnessInputStage::Setup(double sampleRate) noexcept {
  mPeaks.Setup(sampleRate);
  mWeighting.Design(sampleRate);
}

void LoudnessInputStage::Reset() noexcept {
  mPeaks.Reset();
  mWeighting.Clear();
}

void LoudnessInputStage::ProcessPeaks(const double* const* x, int start, int length, int config,
                                      bool truePeakOn) noexcept {
  const int n = LoudnessChannelsOf(config).count;
  // Room for kRun frames per channel, so length must not exceed kRun.
  double v[kChannels][kRun];
  if (truePeakOn) {
    mPeaks.TruePeakRun(x, start, length, kFirstSix, n, v);
  } else {
    for (int k = 0; k < n; ++k)
      for (int t = 0; t < length; ++t) v[k][t] = std::fabs(x[k][start + t]);
  }
  mPeaks.Hold(kFirstSix, n, v, length);
}

void LoudnessInputStage::ProcessPowers(const double* const* x, int start, int length, int config,
                                       KWeighting::Order order, double* power) noexcept {
  const LoudnessChannels& layout = LoudnessChannelsOf(config);
  // A channel of weight 0 (the LFE) adds nothing: it is not weighted at all.
  int channels[kChannels], n = 0;
  double weight[kChannels];
  // Packs the channels that count: kLoudnessFiveOne gives channels {0, 1, 2, 4, 5} with weights
  // {1, 1, 1, 1.41, 1.41} and n = 5.
  for (int k = 0; k < layout.count; ++k)
    if (layout.weight[k] != 0.0) channels[n] = k, weight[n++] = layout.weight[k];
  // AddPower only adds, so the run has to start from zero.
  for (int t = 0; t < length; ++t) power[t] = 0.0;
  mWeighting.AddPower(x, start, length, channels, weight, n, order, power);
}
