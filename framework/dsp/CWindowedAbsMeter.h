#pragma once
// Sliding mean of the rectified stereo average over a window.
#include <cmath>

#include "framework/dsp/CSlidingWindow.h"

struct CWindowedAbsMeter : CSlidingWindow {
  void Process(double left, double right) noexcept;
};

inline void CWindowedAbsMeter::Process(double left, double right) noexcept {
  if (!ring) return;
  Push((std::fabs(left) + std::fabs(right)) / 2);
  if (!BlockDue()) return;
  counter = 0;
  blockValue = sum / n;
  if (blockValue > maximum) maximum = blockValue;
}
