#pragma once
// Runs a convolver over whole signals in blocks and collects the output streams.
#include <algorithm>
#include <random>
#include <vector>

#include "framework/dsp/ConvolverImpulse.h"

namespace convtest {

using Signal = std::vector<double>;

inline void Fill(ConvolverImpulse& impulse, const std::vector<Signal>& channels) {
  impulse.SetChannelCount(static_cast<int>(channels.size()));
  impulse.SetLength(static_cast<int>(channels[0].size()));
  for (size_t c = 0; c < channels.size(); ++c) std::copy(channels[c].begin(), channels[c].end(), impulse.Samples(int(c)));
}

// Pushes the inputs in blocks of random sizes up to maxBlock (then zeros to flush the latency)
// and returns the first inputs[0].size() output samples of each channel.
template <typename Convolver>
std::vector<Signal> Run(Convolver& convolver, const std::vector<Signal>& inputs, int maxBlock, int flush,
                        unsigned seed) {
  const int channels = static_cast<int>(inputs.size());
  const size_t length = inputs[0].size();
  std::vector<Signal> outputs(channels);
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> blockSize(1, maxBlock);
  const Signal silence(maxBlock, 0.0);
  size_t pushed = 0;
  while (outputs[0].size() < length) {
    int n = blockSize(rng);
    if (pushed < length) n = static_cast<int>(std::min<size_t>(n, length - pushed));
    const double* block[2];
    for (int c = 0; c < channels; ++c)
      block[c] = pushed + n <= length ? inputs[c].data() + pushed : silence.data();
    if (pushed + n > length + flush) break;
    convolver.PushInput(block, n, channels);
    pushed += n;
    const int available = convolver.ProcessAvailable(n, false);
    const double* const* out = convolver.OutputReadPointers();
    for (int c = 0; c < channels; ++c) outputs[c].insert(outputs[c].end(), out[c], out[c] + available);
    convolver.ConsumeOutput(available);
  }
  for (auto& o : outputs) o.resize(std::min(o.size(), length));
  return outputs;
}

inline double WorstDifference(const Signal& a, const Signal& b) {
  double worst = a.size() == b.size() ? 0.0 : 1e300;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
  return worst;
}

}  // namespace convtest
