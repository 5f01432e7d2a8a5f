#include "framework/core/IChannelDelay.h"

#include <climits>
#include <cstring>

IChannelDelay::IChannelDelay(int inputChannels, int outputChannels, int samples) noexcept
    : channels(inputChannels), activeChannels(outputChannels) {
  SetLength(samples);
}

bool IChannelDelay::SetLength(int samples) noexcept {
  if (samples < 0) samples = 0;
  const int64_t doubles = int64_t{samples} * (channels > 0 ? channels : 0);
  const int64_t bytes = doubles * static_cast<int64_t>(sizeof(double));
  writePosition = 0;
  if (bytes <= INT_MAX) buffer.Resize(static_cast<int>(bytes), true);
  if (bytes > INT_MAX || buffer.Size() != bytes) {
    // A line shorter than its length would be written past its end: run without one.
    buffer.Resize(0, true);
    length = 0;
    return false;
  }
  length = samples;
  if (bytes > 0) std::memset(buffer.Data(), 0, static_cast<size_t>(bytes));
  return true;
}

void IChannelDelay::Process(double** in, double** out, int frames) noexcept {
  if (Empty() || length <= 0) return;
  auto* line = static_cast<double*>(buffer.Data());
  const int delayed = DelayedChannels();
  for (int k = 0; k < frames; ++k) {
    for (int j = 0; j < delayed; ++j) {
      double& cell = line[j * length + writePosition];
      const double t = in[j][k];
      if (out) out[j][k] = cell;
      cell = t;
    }
    if (++writePosition == length) writePosition = 0;
  }
}
