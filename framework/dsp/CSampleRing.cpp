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

void CSampleRing::Clear() noexcept {
  if (data) std::fill(data.get(), data.get() + capacity, 0.0);
  position = 0;
  silent = 0;
}
