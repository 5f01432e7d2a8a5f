// Cavrel's state reader on any bytes (its chunk: the sectioned frame, the parameters as doubles,
// the label in the closing section), fully and selectively, from the same starting state: the
// mirrors stay within their parameters' ranges, and the label within its length.
#include <cstdlib>

#include "framework/core/fuzz/ProductStateFuzz.h"
#include "products/Cavrel/Cavrel.h"

namespace {

struct MirrorChecks : NoProductStateChecks<Cavrel> {
  void After(Cavrel& plugin, int, bool) {
    const CavrelMirrors& m = plugin.mirror;
    bool in = m.guiScale >= 0 && m.guiScale <= 14 && m.layout >= 0 && m.layout <= 1 && m.meterMode >= 0 &&
              m.meterMode <= cavrel::kPpm && m.theme >= 0 && m.theme < cavrel::kThemeCount && m.processingMode >= 0 &&
              m.processingMode <= cavrel::kSide && m.framesPerSecond >= 1 && m.framesPerSecond <= 100 &&
              m.delayMs >= 0 && m.delayMs <= 1000;
    for (double gain : m.preGain) in = in && gain >= -24 && gain <= 24;
    for (double level : m.refLevel) in = in && level >= -36 && level <= 0;
    in = in && plugin.label.GetLength() <= cavrel::kLabelLength && plugin.displayPeriod >= 1;
    if (!in) std::abort();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzProductState<Cavrel, MirrorChecks>(data, size);
}
