// Pellinor's side of the twelve-band engine (EqEngine.h): its work channels, where kernels are
// finished in a host call outside real time and what follows a new latency.
#include <algorithm>

#include "framework/core/IScopedLock.h"
#include "framework/graphics/core/IGraphics.h"
#include "products/Pellinor/Pellinor.h"

using namespace pellinor;

void Pellinor::AllocateWork() {
  workMemory.reset(new double[kWorkChannels * static_cast<size_t>(kEngineSlice)]());
  for (int c = 0; c < kWorkChannels; ++c) work[c] = workMemory.get() + c * static_cast<size_t>(kEngineSlice);
  for (CSampleRing& ring : inputMeterDelay) ring.Allocate(kMeterDelayCapacity, 0);
}

void Pellinor::CompleteDeferredBuilds() {
  IScopedLock lock(&instanceLock);
  CompleteEqBuilds();
}

bool Pellinor::BuilderRuns() noexcept { return editor && editor->IdleThreadRunning(); }

void Pellinor::UpdateLatency() noexcept {
  pluginLatency = ComputeEqLatency();
  requestedLatency = pluginLatency;  // the next block's, whether it processes or not
  for (CSampleRing& ring : inputMeterDelay) {
    const int length = std::min(kMeterDelayCapacity, pluginLatency);
    if (ring.length != length) ring.SetLength(length);
  }
  preAnalyser.SetInputDelay(std::min(kAnalyserDelayCapacity, pluginLatency));
  postAnalyser.SetInputDelay(0);
}
