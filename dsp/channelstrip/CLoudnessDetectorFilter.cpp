/*
 * Prepares and clears the two-channel level detector that ProcessPair runs per sample.
 */
#include "dsp/channelstrip/CLoudnessDetectorFilter.h"

#include <initializer_list>

void CLoudnessDetectorFilter::Setup(double t, double fs, int32_t newType) noexcept {
  type = newType;
  if (type == 2) t = 0.4;
  if (type == 3) t = 3;
  const bool weighted = type >= 2 && type <= 5;
  levelFactor = weighted ? std::pow(10.0, -0.691 / 20) : 1.0;
  // After t seconds a tenth of an old value remains; a time of 0 makes the mean square follow the
  // power at once.
  coefficient = t * fs > 0 ? std::pow(10.0, -1 / (t * fs)) : 0.0;
  DesignKWeighting(shelfA, highPassA, fs);
  DesignKWeighting(shelfB, highPassB, fs);
  Clear();
}

void CLoudnessDetectorFilter::Clear() noexcept {
  for (CPrewarpedBiquad* stage : {&shelfA, &highPassA, &shelfB, &highPassB}) stage->ClearHistory();
  meanSquare = maximum = power = 0;
}

bool CLoudnessDetectorFilter::ClearNonFiniteState() noexcept {
  bool cleared = false;
  // The |= has no short circuit, so each stage is checked even after one was cleared.
  for (CPrewarpedBiquad* stage : {&shelfA, &highPassA, &shelfB, &highPassB}) cleared |= stage->ClearNonFiniteState();
  if (cleared || !std::isfinite(meanSquare + maximum + power)) {
    Clear();
    cleared = true;
  }
  return cleared;
}
