#pragma once
// For Brivant's tests: the product fixture, instances set up for a rate and block size, and the
// shared signals that drive them through the recording wrapper.
#include "framework/core/testing/ProductFixture.h"
#include "framework/core/testing/ProductSignals.h"
#include "dsp/channelstrip/GainReductionMeters.h"
#include "products/Brivant/Brivant.h"

using BrivantPtr = ProductPtr<Brivant>;

class BrivantTest : public ProductFixture<Brivant> {
 public:
  static BrivantPtr MakeAt(double rate, int block) {
    BrivantPtr plugin = Make();
    plugin->IFxWrapper::Setup(rate, block);
    return plugin;
  }
};
