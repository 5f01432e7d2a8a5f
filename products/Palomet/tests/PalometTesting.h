#pragma once
// For Palomet's tests: the product fixture, its instances driven through the recording wrapper
// (the shared product signals), and the settings by their plain values.
#include <vector>

#include "framework/core/testing/ProductFixture.h"
#include "framework/core/testing/ProductSignals.h"
#include "products/Palomet/Palomet.h"

using PalometPtr = ProductPtr<Palomet>;

using product_signals::Channels;
using product_signals::RunBlocks;
using product_signals::Set;

// The ride's settings field by field (the record has padding between its ints and doubles).
inline std::vector<double> SettingsOf(const RideSettings& s) {
  return {double(s.preFilter), s.lowCut,
          s.highCut,           double(s.inputMode),
          s.targetLevel,       s.sensitivityMs,
          s.preDelayMs,        s.noiseLevel,
          s.rangeMin,          s.rangeMax,
          s.idleGain,          s.volume,
          double(s.ab),        double(s.automationMode)};
}

class PalometTest : public ProductFixture<Palomet> {
 public:
  // An instance set up as a host sets it up.
  static PalometPtr Made(double rate = 48000, int block = 512) {
    PalometPtr plugin = Make();
    plugin->IFxWrapper::Setup(rate, block);
    return plugin;
  }
};
