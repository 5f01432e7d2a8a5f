#pragma once
// For Nyssar's tests: the product fixture, instances set up for a rate and block size, the shared
// signals and block driver.
#include "framework/core/testing/ProductFixture.h"
#include "framework/core/testing/ProductSignals.h"
#include "products/Nyssar/Nyssar.h"

using NyssarPtr = ProductPtr<Nyssar>;

// The sanitizers' builds run the long cases shorter.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif

class NyssarTest : public ProductFixture<Nyssar> {
 public:
  static NyssarPtr MakeAt(double rate, int block = 512) {
    NyssarPtr plugin = Make();
    plugin->IFxWrapper::Setup(rate, block);
    return plugin;
  }
  // Every stage off: the defaults have Pan and SpectralPan on.
  static NyssarPtr MakePlain(double rate, int block = 512) {
    NyssarPtr plugin = MakeAt(rate, block);
    product_signals::Set(*plugin, nyssar::kPan_offon, 0);
    product_signals::Set(*plugin, nyssar::kSpectralPan_offon, 0);
    return plugin;
  }
};
