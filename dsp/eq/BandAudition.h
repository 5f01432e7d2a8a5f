#pragma once
// The equalisers' band audition: a channel pair through a damped band pass of two cascaded
// resonant sections per channel (CResonantBandPass designs), heard instead of the bands while the
// user holds the pointer on the display.
#include <cmath>
#include <cstdint>

#include "framework/dsp/CResonantBandPass.h"

// One section with its two past outputs: y = b (x + 1e-24) - (a1 y1 + a2 y2) + 1e-24,
// out = gain (y - y2).
struct AuditionSection {
  CResonantBandPass design;
  double y1 = 0, y2 = 0;

  void ClearNonFiniteState() noexcept {
    if (!std::isfinite(y1 + y2)) y1 = y2 = 0;
  }
};

// Channel 0 through sections 0 and 2, channel 1 through 1 and 3, in series; in and out may be the
// same arrays. A section whose history went non-finite is cleared after the block.
void ProcessAuditionSections(AuditionSection (&sections)[4], const double* const* in, double* const* out,
                             int32_t frames) noexcept;
