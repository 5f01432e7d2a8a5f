#pragma once
// What the channel strip feeds its gain-reduction detectors, one value per sample and module
// (0 for a module that is off or left out by solo), the total reduction of the active modules
// per side, and the gain-reduction value reported to the host.
#include <cstdint>

#include "framework/dsp/CPeakHoldDetector.h"

namespace strip {

// Stereo placement codes of the modules.
enum Placement : int32_t { kStereo = 0, kLeft = 1, kRight = 2, kMid = 3, kSide = 4 };

// Reduction depths 0..1 (0: none).
double GateReduction(double gateGain) noexcept;
double CompressorReduction(double coreGain) noexcept;
// A held gain above 1 (an expanding de-esser) shows as 1 - 1/gain.
double DeesserReduction(double heldGain) noexcept;
double LimiterReduction(double reductionA, double reductionB) noexcept;

// Products of the active modules' gains (gates excepted) for the left and the right side.
struct TotalGain {
  double left = 1, right = 1;
  // Left and Right placements act on their side only; Stereo, Mid and Side on both.
  void Apply(double gain, int32_t placement) noexcept {
    if (placement != kRight) left *= gain;
    if (placement != kLeft) right *= gain;
  }
  double LeftReduction() const noexcept { return 1 - (left < 1 ? left : 1); }
  double RightReduction() const noexcept { return 1 - (right < 1 ? right : 1); }
};

// The host's gain-reduction value in dB from the total left and right detectors; 0 unless a
// compressor is on and soloed, as the strip has always reported (kept, though it looks inverted).
double HostGainReductionDb(bool compressorOnAndSoloed, const CPeakHoldDetector& totalLeft,
                           const CPeakHoldDetector& totalRight) noexcept;

}  // namespace strip
