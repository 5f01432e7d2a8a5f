/*
 * Runs channels two by two through one shared filter design, each pair keeping its own state at
 * index k / 2. A channel must therefore keep its index from call to call, and the frame and block
 * forms advance the same states.
 */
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
    // An odd last channel runs with a silent second lane, whose output is dropped.
    const WeightingFilter::Lanes in = {x[k], k + 1 < channels ? x[k + 1] : 0.0};
    const WeightingFilter::Lanes y = mFilter.Run(mPairs[k / 2], in);
    out[k] = y[0];
    if (k + 1 < channels) out[k + 1] = y[1];
  }
}

void WeightingBank::ProcessBlock(const double* const* in, double* const* out, int channels, int frames) noexcept {
  if (channels > kChannels) channels = kChannels;
  constexpr int kRun = 64;
  WeightingFilter::Lanes x[kRun], y[kRun];
  for (int start = 0; start < frames; start += kRun) {
    const int n = frames - start < kRun ? frames - start : kRun;
    for (int k = 0; k < channels; k += 2) {
      const bool pair = k + 1 < channels;
      // The inputs are copied out before any output of this pair is written, which lets in[k] and
      // out[k] be the same buffer.
      for (int t = 0; t < n; ++t) x[t] = WeightingFilter::Lanes{in[k][start + t], pair ? in[k + 1][start + t] : 0.0};
      mFilter.RunFrames(mPairs[k / 2], x, y, n);
      for (int t = 0; t < n; ++t) out[k][start + t] = y[t][0];
      if (pair)
        for (int t = 0; t < n; ++t) out[k + 1][start + t] = y[t][1];
    }
  }
}
