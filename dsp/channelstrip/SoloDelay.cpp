/*
 * Sizes four delay rings alike, allocating only where capacity is short; one failure does not stop
 * the rest.
 */
#include "dsp/channelstrip/SoloDelay.h"

#include <algorithm>

bool SoloDelay::SetLength(int samples) noexcept {
  samples = std::max(samples, 0);
  bool ok = true;
  for (CSampleRing* ring : {&inputLeft, &inputRight, &sideLeft, &sideRight}) {
    if (samples > ring->capacity) ok &= ring->Allocate(samples, samples);
    ring->SetLength(samples);
  }
  return ok;
}
