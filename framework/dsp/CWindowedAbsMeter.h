#pragma once
// Sliding mean of the rectified stereo average over a window.
#include "framework/dsp/CSlidingWindow.h"

struct CWindowedAbsMeter : CSlidingWindow {
  void Process(double left, double right) noexcept;
};

inline void CWindowedAbsMeter::Process(double left, double right) noexcept {
  if (!ring) return;
  Push(((left < 0 ? -left : left) + (right < 0 ? -right : right)) / 2);
  if (!BlockDue()) return;
  counter = 0;
  blockValue = sum / n;
  if (blockValue > maximum) maximum = blockValue;
}
