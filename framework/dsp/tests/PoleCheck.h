#pragma once
// Whether a filter's recursive sections are stable: 1 + a1 z^-1 + a2 z^-2 has both poles inside
// the unit circle when |a2| < 1 and |a1| < 1 + a2 (the stability triangle; a2 = 0 for a first-
// order section). A design that failed (a zero a0, all its coefficients 0) passes nothing on and
// counts as stable.
#include <cmath>

#include "framework/dsp/CBiquad.h"
#include "framework/dsp/CEqBandFilter.h"
#include "platform/dspfilters/ButterworthDesign.h"

namespace pole_check {

inline bool PolesInside(double a1, double a2) { return std::fabs(a2) < 1 && std::fabs(a1) < 1 + a2; }

inline bool PolesInside(const CBiquad& section) {
  return section.norm.a0 == 0 || PolesInside(section.norm.a1, section.norm.a2);
}

inline bool PolesInside(const platform::ButterworthDesign& design) {
  for (int i = 0; i < design.SectionCount(); ++i)
    if (!PolesInside(design.Section(i).A1(), design.Section(i).A2())) return false;
  return true;
}

// Every section a band holds, whichever its type runs.
inline bool PolesInside(const CEqBandFilter& band) {
  for (const CBiquad& section : band.sections)
    if (!PolesInside(section)) return false;
  for (const auto& set : band.kits)
    for (const platform::ButterworthDesign& design : set)
      if (!PolesInside(design)) return false;
  return PolesInside(band.correction) && PolesInside(band.firstOrder);
}

}  // namespace pole_check
