#pragma once
// For Drevik's tests: the product fixture, its instances driven through the recording wrapper
// (the shared product signals), and the settings by their plain values.
#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/core/testing/ProductFixture.h"
#include "framework/core/testing/ProductSignals.h"
#include "products/Drevik/Drevik.h"

using DrevikPtr = ProductPtr<Drevik>;

using product_signals::Channels;
using product_signals::RunBlocks;
using product_signals::Set;

class DrevikTest : public ProductFixture<Drevik> {
 public:
  // An instance set up as a host sets it up.
  static DrevikPtr Made(double rate = 48000, int block = 512) {
    DrevikPtr plugin = Make();
    plugin->IFxWrapper::Setup(rate, block);
    return plugin;
  }
};

// The largest |x| of every channel from sample `from` on.
inline double Peak(const Channels& channels, size_t from = 0) {
  double peak = 0;
  for (const auto& channel : channels) peak = std::max(peak, product_signals::MaxAbs(channel, from));
  return peak;
}
