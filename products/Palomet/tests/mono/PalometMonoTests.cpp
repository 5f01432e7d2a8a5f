// The mono build: its own name, identifier and layouts, and the ride of its one channel, with the
// second input as the side chain.
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "framework/core/FourCharCode.h"
#include "products/Palomet/tests/PalometTesting.h"

namespace {

using namespace palomet;
using product_signals::Tone;

class PalometMono : public PalometTest {};

TEST_F(PalometMono, NamesItselfApartFromTheStereoBuild) {
  PalometPtr plugin = Made();
  EXPECT_STREQ(plugin->effectName, "PalometMono");
  EXPECT_EQ(plugin->uniqueId, FourCharCode("QV22"));
  EXPECT_STREQ(Palomet::kChannelLayouts, "1-1 2-1");
  EXPECT_EQ(plugin->NumOutputs(), 1);
}

// One output with two inputs: output 0 carries input 0 ridden, here 6 dB up to the target; in the
// first side-chain mode the second input opens the gate, silent it holds the idle gain.
TEST_F(PalometMono, TheOneOutputCarriesTheRiddenMainInput) {
  const std::vector<double> main = Tone(48000 * 3, 1000, std::pow(10.0, -24.0 / 20));
  const std::vector<double> loud = Tone(48000 * 3, 1000, 0.1), silent(main.size(), 0.0);
  struct Case {
    int mode;
    const std::vector<double>& control;
    double gainDb;
  } cases[] = {{kRideInternal, silent, 6}, {kRideSideChain1, loud, 6}, {kRideSideChain1, silent, 0}};
  for (const Case& c : cases) {
    PalometPtr plugin = Made();
    Set(*plugin, kSensitivity, 10);
    Set(*plugin, kMode, c.mode);
    const Channels y = RunBlocks(*plugin, {main, c.control}, 1, 512);
    EXPECT_NEAR(plugin->engine.g, c.gainDb, 0.05) << c.mode;
    const size_t last = main.size() - 1;
    EXPECT_NEAR(y[0][last], main[last] * std::pow(10.0, plugin->engine.g / 20), 1e-12);
  }
}

}  // namespace
