/*
 * Records points for the scope and works out the spans of time and level it shows. The spans
 * follow a changed scale or offset only once UpdateTime or UpdateLevel has run.
 */
#include "products/Palomet/dsp/LoudnessScopeHistory.h"

#include <cstring>

void LoudnessScopeHistory::AddPoint(double mainDb, double controlDb, double gainDb, double rideFlag) noexcept {
  double* arrays[] = {main, control, gain, ride};
  const double values[] = {mainDb, controlDb, gainDb, rideFlag};
  for (int a = 0; a < 4; ++a) {
    arrays[a][writePosition] = values[a];
    // The move leaves the last place as it was, and writePosition stays there, so the next point
    // overwrites that second copy.
    if (writePosition == kCapacity - 1) std::memmove(arrays[a], arrays[a] + 1, sizeof(double) * (kCapacity - 1));
  }
  if (writePosition < kCapacity - 1) ++writePosition;
  if (count < kCapacity) ++count;
}

LoudnessScopeWindow::LoudnessScopeWindow(double msPerPoint) noexcept
    : fullTimeSpan((LoudnessScopeHistory::kCapacity - 1) * msPerPoint) {
  UpdateTime();
  UpdateLevel();
}

void LoudnessScopeWindow::UpdateTime() noexcept {
  // With 706 points 100 ms apart and scale and offset both 0.5: 69500 * 0.5 + 1000 = 35750 ms,
  // starting at 17375.
  const double span = (fullTimeSpan - kMinimumTimeSpan) * xScale + kMinimumTimeSpan;
  start = (fullTimeSpan - span) * xOffset;
  end = start + span;
}

void LoudnessScopeWindow::UpdateLevel() noexcept {
  const double span = (kLevelSpan - kMinimumLevelSpan) * yScale + kMinimumLevelSpan;
  minimum = kLevelOrigin + (kLevelSpan - span) * yOffset;
  maximum = minimum + span;
}
