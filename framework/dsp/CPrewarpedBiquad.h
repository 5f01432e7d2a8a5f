#pragma once
#include <cmath>

// Second-order section from the analog prototype (gH s^2 + gB s / Q + gL) / (s^2 + s / Q + 1),
// s normalised to f0, by the bilinear transform prewarped at f0: gL at DC, gH at Nyquist at any
// rate. The K-weighting stages of loudness metering are two of these.
struct CPrewarpedBiquad {
  static constexpr double kAntiDenormal = 1e-25;

  double x1 = 0, x2 = 0, lastInput = 0, y1 = 0, y2 = 0, lastOutput = 0;
  double fs = 0, f0 = 0, gB = 0, gL = 0, gH = 0, q = 0;
  double k = 0, k2 = 0;
  double a0 = 0;      // unnormalised
  double a0n = 1.0;   // the normalised leading coefficient
  double a1 = 0, a2 = 0, b0 = 0, b1 = 0, b2 = 0;
  double output = 0;  // the last output again

  // Clears the history; returns b0.
  double Design(double f0Hz, double bandGain, double lowGain, double highGain, double quality, double rate) noexcept;
  double ProcessSample(double x) noexcept;
  void ClearHistory() noexcept { x1 = x2 = lastInput = y1 = y2 = lastOutput = output = 0; }
  // Clears the history when it holds a NaN or an infinity (once a block, after its last sample);
  // true when it cleared.
  bool ClearNonFiniteState() noexcept {
    if (std::isfinite(x1 + x2 + y1 + y2)) return false;
    ClearHistory();
    return true;
  }
};

// The two stages of the BS.1770 pre-filter for a rate: the +4 dB high shelf and the high pass.
void DesignKWeighting(CPrewarpedBiquad& shelf, CPrewarpedBiquad& highPass, double fs) noexcept;

inline double CPrewarpedBiquad::ProcessSample(double x) noexcept {
  x += kAntiDenormal;
  // The leading coefficient is 1: no division. The latest output enters last to keep the
  // recursion short.
  const double y = (b0 * x + b1 * x1 + b2 * x2 - a2 * y2 + kAntiDenormal) - a1 * y1;
  x2 = x1;
  x1 = x;
  y2 = y1;
  y1 = y;
  lastInput = x;
  lastOutput = y;
  output = y;
  return y;
}
