#pragma once
// For Cavrel's tests: the product fixture, its instances driven through the recording wrapper
// (the shared product signals: RunBlocks, Set, Tone), and the readings the editor is handed.
#include "framework/core/testing/ProductFixture.h"
#include "framework/core/testing/ProductSignals.h"
#include "products/Cavrel/Cavrel.h"

using CavrelPtr = ProductPtr<Cavrel>;

class CavrelTest : public ProductFixture<Cavrel> {
 public:
  // The newest readings handed to the editor (those it last had when none came since).
  static const CavrelReadings& Readings(Cavrel& plugin) {
    plugin.meterHandover.Fetch();
    return plugin.meterHandover.Current();
  }
};
