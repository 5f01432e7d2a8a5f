/*
 * Converts seconds into per-sample coefficients and a hold count, so a new rate needs another
 * Setup.
 */
#include "framework/dsp/CPeakHoldDetector.h"

#include "framework/dsp/MeterTime.h"

void CPeakHoldDetector::Setup(double attackS, double holdS, double releaseS, double fs, double base) noexcept {
  attack = BallisticCoefficient(base, attackS, fs);
  release = BallisticCoefficient(base, releaseS, fs);
  holdLength = SamplesForSeconds(holdS, fs);
}
