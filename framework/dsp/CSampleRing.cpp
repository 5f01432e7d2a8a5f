#include "framework/dsp/CSampleRing.h"

#include <algorithm>
#include <new>

bool CSampleRing::Allocate(int ringCapacity, int activeLength) noexcept {
  const int size = std::max(ringCapacity, 1);
  std::unique_ptr<double[]> fresh(new (std::nothrow) double[size]());
  if (!fresh) return false;
  data = std::move(fresh);
  capacity = size;
  length = std::clamp(activeLength, 0, size);
  position = 0;
  silent = 0;
  return true;
}

void CSampleRing::SetLength(int activeLength) noexcept {
  length = std::clamp(activeLength, 0, capacity);
  position = 0;
  silent = length;
}

void CSampleRing::ReadBack(int delay, double* out, int count) const noexcept {
  if (length == 0) return;
  // Samples written since the last new length; older slots hold what that length left behind.
  const int written = length - silent;
  int at = position - delay;
  if (at < 0) at += length;
  for (int i = 0; i < count; ++i) {
    out[i] = delay - i <= written ? data[at] : 0.0;
    if (++at >= length) at = 0;
  }
}

void CSampleRing::Clear() noexcept {
  if (data) std::fill(data.get(), data.get() + capacity, 0.0);
  position = 0;
  silent = 0;
}
