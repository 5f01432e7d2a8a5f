#include "dsp/channelstrip/CStripEqBand.h"

#include <cmath>
#include <numbers>

#include "framework/dsp/CBiquad.h"

namespace {
constexpr double kLn10Over40 = std::numbers::ln10 / 40;
}

bool CStripEqBand::Cookbook(double a, Coefficients& c) const noexcept {
  const double s = 2 * std::sqrt(a) * alpha;
  const double cw = cosW0;
  switch (int32_t(shape)) {
    case kLowShelf:
      c.b0 = a * ((a + 1) - (a - 1) * cw + s);
      c.b1 = 2 * a * ((a - 1) - (a + 1) * cw);
      c.b2 = a * ((a + 1) - (a - 1) * cw - s);
      c.a0 = (a + 1) + (a - 1) * cw + s;
      c.a1 = -2 * ((a - 1) + (a + 1) * cw);
      c.a2 = (a + 1) + (a - 1) * cw - s;
      return true;
    case kPeak:
      c.b0 = 1 + alpha * a;
      c.b1 = -2 * cw;
      c.b2 = 1 - alpha * a;
      c.a0 = 1 + alpha / a;
      c.a1 = -2 * cw;
      c.a2 = 1 - alpha / a;
      return true;
    case kHighShelf:
      c.b0 = a * ((a + 1) + (a - 1) * cw + s);
      c.b1 = -2 * a * ((a - 1) + (a + 1) * cw);
      c.b2 = a * ((a + 1) + (a - 1) * cw - s);
      c.a0 = (a + 1) - (a - 1) * cw + s;
      c.a1 = 2 * ((a - 1) - (a + 1) * cw);
      c.a2 = (a + 1) - (a - 1) * cw - s;
      return true;
    default:
      return false;
  }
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
  activeFactor = -1;
  Coefficients a, b;
  if (Cookbook(std::pow(10.0, gain / 40), a) && Cookbook(std::pow(10.0, (gain + rangeDb) / 40), b)) {
    atGain = a;
    atGainPlusRange = b;
  }
}

double CStripEqBand::Step(double x, const Coefficients& c) noexcept {
  x += 1e-24;
  const double y = (c.b0 * x + c.b1 * x1 + c.b2 * x2 - c.a1 * y1 - c.a2 * y2) / c.a0;
  x2 = x1;
  x1 = x;
  y2 = y1;
  y1 = y;
  lastOutput = y;
  return y;
}

double CStripEqBand::ComputeCoefficients(double x, double gainFactor, bool process) noexcept {
  if (gainFactor != activeFactor) {
    Cookbook(std::sqrt(gainFactor), active);
    activeFactor = gainFactor;
  }
  return process ? Step(x, active) : 0.0;
}

double CStripEqBand::ComputeCoefficientsDb(double x, double gain, bool process) noexcept {
  if (gain != 0 && std::abs(gain) < 0.1) gain = gain < 0 ? -0.1 : 0.1;
  Cookbook(std::exp(gain * kLn10Over40), active);
  activeFactor = -1;
  return process ? Step(x, active) : 0.0;
}

double CStripEqBand::ProcessWith(double x, const CStripEqBand& band, bool process) noexcept {
  return process ? Step(x, band.active) : 0.0;
}

cvec::V CStripEqBand::ProcessPair(CStripEqBand& first, CStripEqBand& second, cvec::V in) noexcept {
  using Lanes = cvec::V;
  const Coefficients& c = first.active;
  const Lanes x = in + 1e-24;
  const Lanes y = (c.b0 * x + c.b1 * Lanes{first.x1, second.x1} + c.b2 * Lanes{first.x2, second.x2} -
                   c.a1 * Lanes{first.y1, second.y1} - c.a2 * Lanes{first.y2, second.y2}) /
                  c.a0;
  first.x2 = first.x1;
  second.x2 = second.x1;
  first.x1 = x[0];
  second.x1 = x[1];
  first.y2 = first.y1;
  second.y2 = second.y1;
  first.y1 = first.lastOutput = y[0];
  second.y1 = second.lastOutput = y[1];
  return y;
}

double CStripEqBand::MagnitudeDb(const Coefficients& c, double f) const noexcept {
  return SectionPowerDb(c.b0, c.b1, c.b2, c.a0, c.a1, c.a2, f, sampleRate);
}
