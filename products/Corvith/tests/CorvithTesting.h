#pragma once
// For Corvith's tests: the product fixture, instances set up for a rate and block size, the
// shared signals and block driver, and settings in plain units as a host sets them.
#include "framework/core/testing/ProductFixture.h"
#include "framework/core/testing/ProductSignals.h"
#include "products/Corvith/Corvith.h"

using CorvithPtr = ProductPtr<Corvith>;

// The sanitizers' builds run the long cases shorter.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif

// The plain value set as a host sets it; an "OS Mode" change is heard from the set-up that
// follows it, as a host's next set-up call finishes the stage it asked for.
inline void SetPlain(Corvith& plugin, int index, double plain) {
  product_signals::Set(plugin, index, plain);
  if (index == corvith::kos_mode) plugin.IFxWrapper::Setup(plugin.sampleRate, plugin.blockSize);
}

class CorvithTest : public ProductFixture<Corvith> {
 public:
  static CorvithPtr MakeAt(double rate, int block) {
    CorvithPtr plugin = Make();
    plugin->IFxWrapper::Setup(rate, block);
    return plugin;
  }
};
