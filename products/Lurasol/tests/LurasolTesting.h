#pragma once
// Lurasol on the recording wrapper for its tests: made without the factory, so no background
// tick runs and every match is designed in the block that needs it (as offline); blocks of two
// channels through ProcessDoubleBlock, as a host runs them.
#include <cmath>
#include <memory>
#include <vector>

#include "framework/core/testing/ProductFixture.h"
#include "framework/core/testing/ProductSignals.h"
#include "products/Lurasol/Lurasol.h"

class LurasolTest : public ProductFixture<Lurasol> {
 public:
  using Channels = product_signals::Channels;

  static std::unique_ptr<Lurasol> MakeAt(double rate = 48000, int block = 512) {
    auto fx = std::make_unique<Lurasol>(nullptr);
    fx->RecordingWrapper::Setup(rate, block);
    return fx;
  }
  static void Set(Lurasol& fx, int index, double plain) { product_signals::Set(fx, index, plain); }
  // Both channels alike through the instance in blocks of `block`; the left output.
  static std::vector<double> Run(Lurasol& fx, const std::vector<double>& x, int block = 512) {
    return product_signals::RunBlocks(fx, {x, x}, 2, block)[0];
  }
  // The latency the host reads now.
  static int HostLatency(Lurasol& fx) { return fx.latency.load(); }
};
