// Drevik's state reader on any bytes, fully and selectively, from the same starting state; the
// settings the signal path reads always within their parameters' ranges afterwards.
#include "framework/core/fuzz/ProductStateFuzz.h"
#include "products/Drevik/Drevik.h"

namespace {

struct SettingChecks : NoProductStateChecks<Drevik> {
  void After(Drevik& plugin, int, bool) {
    if (plugin.osMode < 0 || plugin.osMode > 4 || plugin.meterMode < 0 || plugin.meterMode > 2) std::abort();
    if (!(plugin.ceiling >= -24 && plugin.ceiling <= 0 && plugin.gain >= 0 && plugin.gain <= 24)) std::abort();
    if (plugin.latencySamples != plugin.ComputeLatency()) std::abort();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzProductState<Drevik, SettingChecks>(data, size);
}
