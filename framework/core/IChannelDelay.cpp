#include "framework/core/IChannelDelay.h"

#include <algorithm>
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
  if (bytes <= INT_MAX) buffer.Resize(static_cast<int>(bytes), reserved == 0);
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

bool IChannelDelay::Reserve(int samples) noexcept {
  const int64_t bytes = int64_t{samples > 0 ? samples : 0} * (channels > 0 ? channels : 0) * int64_t{sizeof(double)};
  if (bytes > INT_MAX) return false;
  if (bytes > buffer.Allocated()) {
    // Growing to the reserved size and back to the used one keeps the storage and its samples.
    const int used = buffer.Size();
    buffer.Resize(static_cast<int>(bytes), false);
    if (buffer.Size() != bytes) return false;
    buffer.Resize(used, false);
  }
  reserved = samples > reserved ? samples : reserved;
  return true;
}

void IChannelDelay::Clear() noexcept {
  writePosition = 0;
  if (buffer.Size() > 0) std::memset(buffer.Data(), 0, static_cast<size_t>(buffer.Size()));
}

void IChannelDelay::Process(double** in, double** out, int frames) noexcept {
  if (Empty() || length <= 0 || frames <= 0) return;
  auto* line = static_cast<double*>(buffer.Data());
  const int delayed = DelayedChannels();
  // Channel by channel, in runs up to the ring's end: the same samples as a step per frame, and
  // a plain feed (no outputs) becomes block copies, which every processed block pays for.
  for (int j = 0; j < delayed; ++j) {
    double* ring = line + int64_t{j} * length;
    const double* source = in[j];
    double* delayedOut = out ? out[j] : nullptr;
    for (int done = 0, position = writePosition; done < frames;) {
      const int run = std::min(frames - done, length - position);
      if (delayedOut) {
        for (int k = 0; k < run; ++k) {
          const double t = source[done + k];  // the host may hand one array for both
          delayedOut[done + k] = ring[position + k];
          ring[position + k] = t;
        }
      } else {
        std::memcpy(ring + position, source + done, sizeof(double) * size_t(run));
      }
      done += run;
      position += run;
      if (position == length) position = 0;
    }
  }
  writePosition = static_cast<int>((int64_t{writePosition} + frames) % length);
}
