#include "dsp/loudness/WeightingBank.h"

void WeightingBank::Design(int type, double sampleRate, double lowCutHz, int lowCut24, double highCutHz,
                           int highCut24) noexcept {
  mFilter.Design(type, sampleRate, lowCutHz, lowCut24, highCutHz, highCut24);
  ClearState();
}

void WeightingBank::ClearState() noexcept {
  for (auto& pair : mPairs) pair = {};
}

void WeightingBank::ProcessFrame(const double* x, double* out, int channels) noexcept {
  if (channels > kChannels) channels = kChannels;
  for (int k = 0; k < channels; k += 2) {
    const WeightingFilter::Lanes in = {x[k], k + 1 < channels ? x[k + 1] : 0.0};
    const WeightingFilter::Lanes y = mFilter.Run(mPairs[k / 2], in);
    out[k] = y[0];
    if (k + 1 < channels) out[k + 1] = y[1];
  }
}
