/*
 * Adds a minimum and a stereo flag to the sliding window, leaving both untouched when the base
 * set-up fails.
 */
#include "framework/dsp/CWindowedPowerMeter.h"

bool CWindowedPowerMeter::Setup(double window, double overlapFraction, double fs, int stereoFlag) noexcept {
  if (!CSlidingWindow::Setup(window, overlapFraction, fs)) return false;
  stereo = stereoFlag;
  minimum = 0;
  return true;
}

void CWindowedPowerMeter::Clear() noexcept {
  CSlidingWindow::Clear();
  minimum = 0;
}
