// Palomet's state reader on any bytes, fully and selectively, from the same starting state; the
// settings the ride reads always within their parameters' ranges afterwards.
#include "framework/core/fuzz/ProductStateFuzz.h"
#include "products/Palomet/Palomet.h"

namespace {

struct SettingChecks : NoProductStateChecks<Palomet> {
  void After(Palomet& plugin, int, bool) {
    const RideSettings& s = plugin.engine.settings;
    if (s.inputMode < 0 || s.inputMode > 2 || s.automationMode < 0 || s.automationMode > 2) std::abort();
    if (!(s.lowCut <= s.highCut && s.rangeMin <= s.rangeMax)) std::abort();
    if (!(s.preDelayMs >= 0 && s.preDelayMs <= 3000)) std::abort();
    if (plugin.latencySamples != plugin.LatencySamples()) std::abort();
    for (const RideDelayRing& ring : plugin.engine.rings)
      if (ring.length != plugin.LatencySamples()) std::abort();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzProductState<Palomet, SettingChecks>(data, size);
}
