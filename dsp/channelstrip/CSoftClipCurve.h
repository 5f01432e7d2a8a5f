#pragma once
// The output clipper's curve: linear up to a knee just below the ceiling, then a tanh into the
// ceiling. Levels of x "dB" read as exp(x / D); the strip uses D = 6 / ln 2 (2^(x/6)).
#include <cmath>

#include "dsp/channelstrip/StripMath.h"

struct CSoftClipCurve {
  double divisor = strip::kSixDbDivisor;  // D, set by the owner before Setup
  double inputGain = 1;
  double knee = 1;
  double span = 0;         // ceiling - knee
  double inverseSpan = 0;  // 1 / (ceiling - knee)
  double ceiling = 1;
  double ceilingLinear = 1, negativeCeilingLinear = -1;  // 10^(ceiling / 20)

  void Setup(double inputGainDb, double ceilingDb, double kneeRefDb) noexcept;
  // Clips one sample; gain receives clipped / unclipped (1 for a zero sample), for the meter.
  double Process(double y, double& gain) const noexcept {
    y *= inputGain;
    const double unclipped = y;
    const double a = std::abs(y);
    if (a > knee) y = std::copysign(knee + span * std::tanh((a - knee) * inverseSpan), y);
    gain = unclipped != 0 ? y / unclipped : 1.0;
    return y;
  }
};
