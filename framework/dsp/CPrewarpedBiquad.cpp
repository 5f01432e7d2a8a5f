/*
 * Computes a section's coefficients from its analog gains and sets both K-weighting stages that
 * way.
 */
#include "framework/dsp/CPrewarpedBiquad.h"

#include <cmath>
#include <numbers>

double CPrewarpedBiquad::Design(double f0Hz, double bandGain, double lowGain, double highGain, double quality,
                                double rate) noexcept {
  fs = rate;
  f0 = f0Hz;
  gB = bandGain;
  gL = lowGain;
  gH = highGain;
  q = quality;
  // f0 must stay below fs / 2, where the tangent has its pole; f0 = fs / 4 gives k = 1.
  k = std::tan(std::numbers::pi * f0 / fs);
  k2 = k * k;
  a0 = 1 + k / q + k2;
  a0n = 1.0;
  a1 = 2 * (k2 - 1) / a0;
  a2 = (1 - k / q + k2) / a0;
  b0 = (gL * k2 + gB * k / q + gH) / a0;
  b1 = 2 * (gL * k2 - gH) / a0;
  b2 = (gL * k2 - gB * k / q + gH) / a0;
  ClearHistory();
  return b0;
}

void DesignKWeighting(CPrewarpedBiquad& shelf, CPrewarpedBiquad& highPass, double fs) noexcept {
  shelf.Design(1681.974450955532, 1.25872093023256, 1.0, 1.58486470113086, 0.70717523695542, fs);
  // Zero gB and gL leave b0, b1, b2 in the ratio 1, -2, 1: a double zero at DC.
  highPass.Design(38.13547087611304, 0.0, 0.0, 1.00499489871469, 0.50032703732504, fs);
}
