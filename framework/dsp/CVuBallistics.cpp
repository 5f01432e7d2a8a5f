#include "framework/dsp/CVuBallistics.h"

#include <cmath>
#include <numbers>

void CVuBallistics::Setup(double t, double referenceDb, double fs) noexcept {
  k = (1 - std::exp(-2 * std::numbers::pi / t / fs)) / 2;
  referenceGain = referenceDb < 144 ? std::pow(10.0, -referenceDb / 20) : 0.0;
  s1 = s2 = output = maximum = peak = 0;
  readoutFactor = 2.356194490192345;
  dbFactor = 8.685889638065037;
}
