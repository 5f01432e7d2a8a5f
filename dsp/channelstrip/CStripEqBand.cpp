/*
 * Designs the band's cookbook sets at fixed gains and refreshes the active set that the per-sample
 * steps use. The sample rate must be set before Design, which derives alpha and cosW0 from it for
 * every later coefficient set.
 */
#include "dsp/channelstrip/CStripEqBand.h"

#include <cmath>
#include <numbers>

#include "framework/dsp/CBiquad.h"

namespace {
constexpr double kLn10Over40 = std::numbers::ln10 / 40;
}

void CStripEqBand::Design(int32_t newShape, double f, double bandQ, double gain, double rangeDb) noexcept {
  frequency = f <= 1 ? 1 : f >= 20000 ? 20000 : f;
  // At or above Nyquist the cookbook's alpha changes sign and the poles leave the unit circle.
  frequency = std::fmin(frequency, 0.99 * sampleRate / 2);
  q = bandQ < 0.1 ? 0.1 : bandQ;
  gainDb = gain;
  const double w0 = 2 * std::numbers::pi * frequency / sampleRate;
  alpha = std::sin(w0) / (2 * q);
  cosW0 = std::cos(w0);
  shape = newShape;
  // The active set still belongs to the old shape and frequency; -1 matches no linear gain, so the
  // next ComputeCoefficients works it out again.
  activeFactor = -1;
  Coefficients a, b;
  if (Cookbook(std::pow(10.0, gain / 40), a) && Cookbook(std::pow(10.0, (gain + rangeDb) / 40), b)) {
    atGain = a;
    atGainPlusRange = b;
  }
}



double CStripEqBand::ComputeCoefficientsDb(double x, double gain, bool process) noexcept {
  if (gain != 0 && std::abs(gain) < 0.1) gain = gain < 0 ? -0.1 : 0.1;
  // The exponential equals 10^(gain/40): 12 dB gives an amplitude near 2.
  Cookbook(std::exp(gain * kLn10Over40), active);
  activeFactor = -1;
  return process ? Step(x, active) : 0.0;
}

double CStripEqBand::ProcessWith(double x, const CStripEqBand& band, bool process) noexcept {
  return process ? Step(x, band.active) : 0.0;
}


double CStripEqBand::MagnitudeDb(const Coefficients& c, double f) const noexcept {
  return SectionPowerDb(c.b0, c.b1, c.b2, c.a0, c.a1, c.a2, f, sampleRate);
}
