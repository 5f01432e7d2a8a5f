#pragma once
// For Gantrel's tests: the product fixture, instances set up for a rate and block size, the
// shared signals and block driver and the newest read-outs.
#include <cmath>

#include "framework/core/testing/ProductFixture.h"
#include "framework/core/testing/ProductSignals.h"
#include "products/Gantrel/Gantrel.h"

using GantrelPtr = ProductPtr<Gantrel>;

class GantrelTest : public ProductFixture<Gantrel> {
 public:
  static GantrelPtr MakeAt(double rate, int block = 512) {
    GantrelPtr plugin = Make();
    plugin->IFxWrapper::Setup(rate, block);
    return plugin;
  }
  static GantrelReadouts Readouts(Gantrel& plugin) {
    plugin.readoutHandover.Fetch();
    return plugin.readoutHandover.Current();
  }
  static double Linear(double db) { return std::pow(10.0, db / 20); }
  static double Db(double x) { return 20 * std::log10(x); }
};
