/*
 * Turns module gains into reduction depths, and the deeper of two detector readings into decibels
 * for the host.
 */
#include "dsp/channelstrip/GainReductionMeters.h"

#include <algorithm>
#include <cmath>

#include "dsp/channelstrip/StripMath.h"

namespace strip {

double GateReduction(double g) noexcept { return 1 - std::min(g, 1.0); }

double CompressorReduction(double g) noexcept { return g < 1 ? 1 - g : 0.0; }

// Cut and boost both read as positive depths: 0.5 and 2 each give 0.5.
double DeesserReduction(double h) noexcept { return h > 1 ? 1 - 1 / h : 1 - h; }

double LimiterReduction(double a, double b) noexcept { return 1 - std::min(std::min(a, b), 1.0); }

double HostGainReductionDb(bool soloed, const CPeakHoldDetector& left, const CPeakHoldDetector& right) noexcept {
  if (!soloed) return 0;
  const double m = std::max(left.Output(), right.Output());
  const double v = std::abs(1 - m);
  // The floor keeps the logarithm away from zero; v = 0.5 gives about -6 dB.
  return v <= 6.309e-8 ? -144.0 : kDbPerNeper * std::log(v);
}

}  // namespace strip
