#pragma once
// The largest peak over a sliding window that is read at the ends of hops, as a level rounded
// down to 0.1 dB. Amplitudes go in; no amplitude is stored (HopWindow), so a new window takes no
// memory and no time.
#include "dsp/loudness/HopWindow.h"

class SlidingPeakMaximum {
public:
  // The window holds int(windowMs * 0.001 * fs) values and is read every int(hopMs * 0.001 * fs),
  // each at least one. False when the window spans more hops than it keeps; every push is then
  // ignored.
  bool Init(double windowMs, double hopMs, double sampleRate) noexcept;
  void Clear() noexcept { mHops.Clear(); }
  void Push(double amplitude) noexcept { mHops.Push(amplitude); }
  // The level of the largest amplitude of the window that ended with the last hop, held to
  // -144 .. 144 dB and rounded down to 0.1 dB; 0 before the first hop.
  double GetMax() const noexcept;

private:
  HopWindow<HopMax> mHops;
};
