#pragma once
// Sliding mean square of a stereo pair over a window, with the smallest and largest block value.
#include "framework/dsp/CSlidingWindow.h"

struct CWindowedPowerMeter : CSlidingWindow {
  double minimum = 0;
  int stereo = 0;  // 1: the pair's power is halved

  bool Setup(double window, double overlapFraction, double fs, int stereoFlag) noexcept;
  void Clear() noexcept;
  // 1 when a new block value was produced after the ring filled, else 0.
  int Process(double left, double right) noexcept;
};

inline int CWindowedPowerMeter::Process(double left, double right) noexcept {
  newBlock = 0;
  if (!ring) return 0;
  double p = left * left + right * right;
  if (stereo == 1) p *= 0.5;
  if (Push(p)) minimum = maximum = sum / n;
  if (!BlockDue()) return 0;
  counter = 0;
  blockValue = sum / n;  // before the ring is full: the partial sum over the whole window
  if (full) {
    if (blockValue < minimum) minimum = blockValue;
    newBlock = 1;
  } else {
    minimum = blockValue;
  }
  if (blockValue > maximum) maximum = blockValue;
  return newBlock;
}
