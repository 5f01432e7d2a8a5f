// Pellinor's side of the twelve-band engine (EqEngine.h): where kernels are finished in a host
// call outside real time and what follows a new latency.
#include "framework/core/IScopedLock.h"
#include "framework/graphics/core/IGraphics.h"
#include "products/Pellinor/Pellinor.h"
#include "products/Pellinor/dsp/EqProductParts.h"

using namespace pellinor;

void Pellinor::CompleteDeferredBuilds() {
  IScopedLock lock(&instanceLock);
  if (CompleteEqBuilds()) displayUpdateDue = true;
}

bool Pellinor::BuilderRuns() noexcept { return editor && editor->IdleThreadRunning(); }

void Pellinor::UpdateLatency() noexcept { FollowEqLatency(*this); }
