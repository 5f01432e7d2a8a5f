// Lurasol's state reader on any bytes, fully and selectively, from the same starting state: what
// it reads is all of a chunk of its own or nothing, a selective read never touches the curves,
// and whatever curve it takes is finite.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/core/fuzz/ProductStateFuzz.h"
#include "products/Lurasol/Lurasol.h"

namespace {

struct CurveChecks {
  std::vector<double> capture, reference;
  std::string name;
  bool captureAvailable = false, referenceLoaded = false;

  static std::vector<double> Of(const SpectrumCurve& c) {
    std::vector<double> v(c.values.get(), c.values.get() + c.count);
    v.insert(v.end(), c.frequencies.get(), c.frequencies.get() + c.count);
    return v;
  }
  void Before(Lurasol& plugin) {
    capture = Of(plugin.captured);
    reference = Of(plugin.userReference);
    name = plugin.referenceName;
    captureAvailable = plugin.captureAvailable;
    referenceLoaded = plugin.referenceLoaded;
  }
  void After(Lurasol& plugin, int result, bool selective) {
    if (result < 0 || selective) {
      if (Of(plugin.captured) != capture || Of(plugin.userReference) != reference || plugin.referenceName != name ||
          plugin.captureAvailable != captureAvailable || plugin.referenceLoaded != referenceLoaded)
        std::abort();
    }
    for (double v : Of(plugin.captured))
      if (!std::isfinite(v)) std::abort();
    for (double v : Of(plugin.userReference))
      if (!std::isfinite(v)) std::abort();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzProductState<Lurasol, CurveChecks>(data, size);
}
