#include "framework/dsp/CDbEnvelopeFollower.h"

#include <cmath>

bool CDbEnvelopeFollower::Setup(int32_t followerMode, int n, double time) noexcept {
  mode = followerMode;
  const double scaled = time * (mode == 1 ? 0.6 : mode == 2 ? 3.0 : 0.3);
  const double coefficient = std::pow(10.0, -1 / scaled);
  for (Detector* d : {&first, &second}) {
    d->dbFactor = 8.685889638065037;
    d->attack = d->release = coefficient;
    d->envelope = d->peak = 0;
  }
  // A latency change under the owner's lock allocates only for a ring longer than any before.
  if (window.data && n <= window.capacity) {
    window.SetLength(n);
    return true;
  }
  return window.Allocate(n, n);
}
