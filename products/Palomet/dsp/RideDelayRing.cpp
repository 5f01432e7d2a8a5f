/*
 * After Allocate the ring passes its input straight through until SetLength gives it a delay.
 */
#include "products/Palomet/dsp/RideDelayRing.h"

#include <algorithm>

void RideDelayRing::Allocate(int capacity) {
  buffer.assign(size_t(std::max(capacity, 0)), 0.0);
  length = 0;
  position = 0;
}

void RideDelayRing::SetLength(int samples) noexcept {
  length = std::clamp(samples, 0, Capacity());
  // A shortened delay can leave position outside the part Step cycles through.
  if (position >= length) position = 0;
}

void RideDelayRing::Clear() noexcept {
  std::fill(buffer.begin(), buffer.end(), 0.0);
  position = 0;
}
