#include "dsp/channelstrip/SoloDelay.h"

#include <algorithm>

bool SoloDelay::SetLength(int samples) noexcept {
  samples = std::max(samples, 0);
  bool ok = true;
  for (CSampleRing* ring : {&inputLeft, &inputRight, &sideLeft, &sideRight}) {
    if (samples > ring->capacity) ok &= ring->Allocate(samples, samples);
    ring->length = std::min(samples, ring->capacity);
    ring->position = 0;
    if (ring->data) std::fill(ring->data.get(), ring->data.get() + ring->capacity, 0.0);
  }
  return ok;
}
