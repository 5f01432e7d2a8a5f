#pragma once
// Lurasol on the recording wrapper for its tests: made without the factory, so no background
// tick runs and every match is designed in the block that needs it (as offline); blocks of two
// channels through ProcessDoubleBlock, as a host runs them.
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <thread>
#include <vector>

#include "framework/core/IScopedLock.h"
#include "framework/core/testing/ProductFixture.h"
#include "framework/core/testing/ProductSignals.h"
#include "platform/graphics/HeadlessBackend.h"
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
  // Waits (however long a loaded machine takes, never timed) until the helper thread's tick has
  // designed the match last asked for and put it to work; false if it never comes.
  static bool WaitForTheMatch(Lurasol& fx) {
    for (int i = 0; i < 20000; ++i) {
      {
        IScopedLock lock(&fx.instanceLock);
        if (fx.MatchCurrent()) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  // The latency the host reads now.
  static int HostLatency(Lurasol& fx) { return fx.latency.load(); }
  // A curve of sixth-octave bands from 10 Hz, falling as 1 / (band + 1) from scale.
  static SpectrumCurve Sixths(double scale) {
    SpectrumCurve c;
    c.Allocate(kMatchBandCount);
    for (int i = 0; i < kMatchBandCount; ++i) {
      c.frequencies[i] = 10 * std::exp2(i / 6.0);
      c.values[i] = scale / (1 + i);
    }
    return c;
  }
  // The message boxes shown so far: text and caption.
  using Boxes_t = std::vector<std::pair<std::string, std::string>>;
  static Boxes_t Boxes() {
    Boxes_t out;
    for (const auto& b : platform::Headless()->MessageBoxesShown()) out.push_back({b.text, b.caption});
    return out;
  }
};
