#pragma once
// For Ambrell's tests: the product fixture, instances set up for a rate and block size, the
// shared signals and block driver, and the meters' newest readings.
#include <cmath>

#include "framework/core/testing/ProductFixture.h"
#include "framework/core/testing/ProductSignals.h"
#include "products/Ambrell/Ambrell.h"

using AmbrellPtr = ProductPtr<Ambrell>;

class AmbrellTest : public ProductFixture<Ambrell> {
 public:
  static AmbrellPtr MakeAt(double rate, int block = 512) {
    AmbrellPtr plugin = Make();
    plugin->IFxWrapper::Setup(rate, block);
    return plugin;
  }
  static AmbrellMeterReadings Meters(Ambrell& plugin) {
    plugin.meterHandover.Fetch();
    return plugin.meterHandover.Current();
  }
  static double Linear(double db) { return std::pow(10.0, db / 20); }
  static double Db(double x) { return 20 * std::log10(x); }
};
