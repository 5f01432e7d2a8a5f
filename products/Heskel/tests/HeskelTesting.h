#pragma once
// For Heskel's tests: the product fixture, its instances driven through the recording wrapper
// (the shared product signals), and the settings by their plain values.
#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/core/testing/ProductFixture.h"
#include "framework/core/testing/ProductSignals.h"
#include "products/Heskel/Heskel.h"

using HeskelPtr = ProductPtr<Heskel>;

using product_signals::Channels;
using product_signals::RunBlocks;
using product_signals::Set;

class HeskelTest : public ProductFixture<Heskel> {
 public:
  // An instance set up as a host sets it up.
  static HeskelPtr Made(double rate = 48000, int block = 512) {
    HeskelPtr plugin = Make();
    plugin->IFxWrapper::Setup(rate, block);
    return plugin;
  }
};
