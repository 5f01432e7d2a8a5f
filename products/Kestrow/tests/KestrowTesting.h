#pragma once
// For Kestrow's tests: the product fixture, instances set up for a rate and block size, the
// shared signals and block driver, and settings in plain units as a host sets them.
#include <cmath>
#include <cstdint>
#include <vector>

#include "dsp/loudness/tests/ProgrammeSignals.h"
#include "framework/core/testing/ProductFixture.h"
#include "framework/core/testing/ProductSignals.h"
#include "products/Kestrow/Kestrow.h"

using KestrowPtr = ProductPtr<Kestrow>;

// The sanitizers' builds run the long cases shorter.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif

class KestrowTest : public ProductFixture<Kestrow> {
 public:
  static KestrowPtr MakeAt(double rate, int block) {
    KestrowPtr plugin = Make();
    plugin->IFxWrapper::Setup(rate, block);
    return plugin;
  }
};

// Two channels of the loudness tests' music-like programme from its second second on (the first
// fades in from silence), gainDb up.
inline product_signals::Channels Music(double rate, double seconds, double gainDb, uint32_t seed = 2) {
  const std::vector<double> x = MusicLike(rate, 2, seconds + 1, seed);
  const size_t skip = size_t(rate);
  product_signals::Channels c(2, std::vector<double>(x.size() / 2 - skip));
  const double g = std::pow(10.0, gainDb / 20);
  for (size_t i = 0; i < c[0].size(); ++i) {
    c[0][i] = g * x[2 * (i + skip)];
    c[1][i] = g * x[2 * (i + skip) + 1];
  }
  return c;
}
