/*
 * Turns the clipper's dB settings into the constants that Process uses.
 */
#include "dsp/channelstrip/CSoftClipCurve.h"

#include <algorithm>
#include <cmath>

void CSoftClipCurve::Setup(double inputGainDb, double ceilingDb, double kneeRefDb) noexcept {
  inputGain = std::exp(inputGainDb / divisor);
  ceiling = std::exp(ceilingDb / divisor);
  // The 0.01 dB offset keeps the knee below the ceiling even when kneeRefDb is higher.
  knee = std::exp((std::min(ceilingDb, kneeRefDb) - 0.01) / divisor);
  span = ceiling - knee;
  inverseSpan = span > 0 ? 1 / span : 0;
  ceilingLinear = ceilingDb > -144 ? std::pow(10.0, ceilingDb / 20) : 0.0;
  negativeCeilingLinear = -ceilingLinear;
}
