// The entry point of a VST2 file. Compiled into each file itself (qf_fx_format_vst2), so that
// it and the legacy name (IFxVSTLegacyEntry.cpp) are the file's only exported names.
#include <algorithm>

#include "framework/core/IScopedLock.h"
#include "framework/core/ProductFactory.h"
#include "framework/formats/vst2/IFxVST.h"

extern "C" __attribute__((visibility("default"))) vst2::EffectRecord* VSTPluginMain(vst2::HostCallback host) {
  auto* fx = static_cast<IFxVST*>(CreatePlugin(reinterpret_cast<void*>(host)));
  if (!fx) return nullptr;
  {
    IScopedLock lock(&fx->instanceLock);
    fx->FillEmptyPresets();
    fx->effect.numPrograms = std::max(fx->NumPresets(), 1);
    // Hosts read the delay from the record as soon as they have it.
    fx->effect.initialDelay = fx->latency.load(std::memory_order_relaxed);
  }
  return fx->Effect();
}
