/*
 * Turns time, reference and sample rate into the step coefficients Process runs on; until then k
 * is 0 and the needle stays at rest.
 */
#include "framework/dsp/CVuBallistics.h"

#include <cmath>
#include <numbers>

#include "framework/dsp/MeterTime.h"

void CVuBallistics::Setup(double t, double referenceDb, double fs) noexcept {
  k = (1 - std::exp(-2 * std::numbers::pi / t / fs)) / 2;
  a11 = 1 - k;
  a12 = -k / 2.01;
  a21 = k * (1 - k);
  a22 = (1 - k) - k * k / 2.01;
  k2 = k * k;
  referenceGain = ReferenceGain(referenceDb);
  Clear();
  readoutFactor = 2.356194490192345;
  dbFactor = 8.685889638065037;
}
