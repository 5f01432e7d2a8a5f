/*
 * Sizes impulse channels in bytes of doubles, and takes a buffer whose size differs from the one
 * requested as a failed allocation.
 */
#include "framework/dsp/ConvolverImpulse.h"

#include <algorithm>
#include <climits>
#include <cstring>

int ConvolverImpulse::SetLength(int count) noexcept {
  count = std::max(count, 0);
  // Keeps the byte count within int: at most 268435455 samples.
  bool ok = count <= INT_MAX / static_cast<int>(sizeof(double));
  for (int c = 0; ok && c < channelCount; ++c) {
    HeapBuffer& channel = channels[c];
    const int old = channel.Size();
    const int bytes = count * static_cast<int>(sizeof(double));
    channel.Resize(bytes, true);
    ok = channel.Size() == bytes;
    if (ok && bytes > old) std::memset(static_cast<unsigned char*>(channel.Data()) + old, 0, static_cast<size_t>(bytes - old));
  }
  if (!ok) {
    channels[0].Resize(0, true);
    channels[1].Resize(0, true);
    return 0;
  }
  return Length();
}

void ConvolverImpulse::SetChannelCount(int n) noexcept {
  n = std::clamp(n, 1, 2);
  if (n == channelCount) return;
  if (n == 2) {
    channels[1].CopyFrom(channels[0]);
    if (channels[1].Size() != channels[0].Size()) return;  // no room for the copy
  } else {
    channels[1].Resize(0, true);
  }
  // Set last, so that a failed copy leaves the impulse with its former channel count.
  channelCount = n;
}
