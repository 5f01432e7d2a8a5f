// The mono build: its own name, identifier and layouts, and the ride of its one channel, with the
// second input as the side chain.
#include <gtest/gtest.h>

#include "framework/core/FourCharCode.h"
#include "products/Ambrell/tests/AmbrellTesting.h"

namespace {

using namespace ambrell;
using namespace product_signals;

class AmbrellMono : public AmbrellTest {};

TEST_F(AmbrellMono, NamesItselfApartFromTheStereoBuild) {
  AmbrellPtr plugin = Make();
  EXPECT_STREQ(plugin->effectName, "AmbrellMono");
  EXPECT_EQ(plugin->uniqueId, FourCharCode("QV21"));
  EXPECT_STREQ(Ambrell::kChannelLayouts, "1-1 2-1");
  EXPECT_EQ(plugin->NumOutputs(), 1);
}

// One output: the main input ridden to the target (-21 dB peak: +3 dB); in Follow the second
// input is the detector (6 dB louder than the main: +6 dB).
TEST_F(AmbrellMono, TheOneOutputCarriesTheRiddenMainInput) {
  const std::vector<double> main = Tone(48000 * 3, 1000, Linear(-21)), loud = Tone(48000 * 3, 1000, Linear(-15));
  struct Case {
    int sideChain;
    double gainDb;
  } cases[] = {{kSideChainOff, 3}, {kSideChainFollow, 6}};
  for (const Case& k : cases) {
    AmbrellPtr plugin = MakeAt(48000);
    Set(*plugin, kAutoRel, 0);
    Set(*plugin, kRelease_ms, 200);
    Set(*plugin, kSideChainMode, k.sideChain);
    const Channels y = RunBlocks(*plugin, {main, loud}, 1, 512);
    EXPECT_NEAR(plugin->engine.RideGainDb(), k.gainDb, 0.1) << k.sideChain;
    const size_t last = main.size() - 1;
    EXPECT_NEAR(y[0][last], main[last] * plugin->engine.RideGain(), 1e-12);
  }
}

}  // namespace
