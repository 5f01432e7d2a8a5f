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
