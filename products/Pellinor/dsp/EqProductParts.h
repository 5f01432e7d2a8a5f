#pragma once
// What the twelve-band equalisers (Pellinor, Orrisan) do the same way around their engine, written
// once over the members both products have.
//
// The product P has: pluginLatency, requestedLatency, ComputeEqLatency(), inputMeterDelay[]
// (CSampleRing), preAnalyser and postAnalyser, kMeterDelayCapacity and kAnalyserDelayCapacity.
#include <algorithm>

#include "framework/dsp/CSampleRing.h"

// The latency recomputed from the engine and asked of the next block, with what follows it: the
// input meters' delay (a new length starts silent, so that nothing heard before the change comes
// out of it late) and the pre-filter analyser's alignment. Clears nothing: a host's change of the
// filter mode or factor would clear megabytes.
template <class P>
void FollowEqLatency(P& p) noexcept {
  p.pluginLatency = p.ComputeEqLatency();
  p.requestedLatency = p.pluginLatency;  // the next block's, whether it processes or not
  const int length = std::min(P::kMeterDelayCapacity, p.pluginLatency);
  for (CSampleRing& ring : p.inputMeterDelay)
    if (ring.length != length) ring.SetLength(length);
  p.preAnalyser.SetInputDelay(std::min(P::kAnalyserDelayCapacity, p.pluginLatency));
  p.postAnalyser.SetInputDelay(0);
}

// The main meters' channels changed: the input meters' delay stood still while no meter read the
// input, so it restarts silent at its length instead of giving what it held from then.
template <class P>
void RestartInputMeterDelay(P& p) noexcept {
  for (CSampleRing& ring : p.inputMeterDelay) ring.SetLength(ring.length);
}
