// CorvithMono: the same class on "1-1 2-1", a plug-in of its own.
#include <cmath>
#include <fstream>
#include <vector>

#include "framework/core/FourCharCode.h"
#include "products/Corvith/tests/CorvithTesting.h"

namespace {

using namespace corvith;
using namespace product_signals;

class CorvithMono : public CorvithTest {};

TEST_F(CorvithMono, DeclaresItselfAndRefusesTheStereoBuildsPresets) {
  CorvithPtr plugin = Make();
  EXPECT_STREQ(plugin->effectName, "CorvithMono");
  EXPECT_EQ(plugin->uniqueId, FourCharCode("QVP3"));
  EXPECT_EQ(plugin->NumInputs(), 2);
  EXPECT_EQ(plugin->NumOutputs(), 1);
  EXPECT_TRUE(plugin->LegalIO(1, 1));
  EXPECT_TRUE(plugin->LegalIO(2, 1));
  EXPECT_EQ(plugin->extras.sideChainChannels, 1);
  const std::string folder = plugin->ProductDataFolder().Get();
  ASSERT_TRUE(plugin->SavePresetXmlFile("Quenfield", "Corvith", "1.9.19", folder.c_str(), "p", ".tps", "p", true));
  HeapString name;
  EXPECT_FALSE(plugin->LoadPresetXmlFile("Quenfield", plugin->productText.Get(), "1.9.19", folder.c_str(), "p", ".tps",
                                         &name, true));
}

// One input: the main channel is both sides of the engine and the one output takes its right
// result; the second input is the key.
TEST_F(CorvithMono, TheSecondInputIsTheKeyAndTheOneOutputTheResult) {
  const size_t n = 9600;
  const std::vector<double> main = Tone(n, 440, 0.05), key = Tone(n, 100, 0.9);
  auto run = [&](int source, const Channels& in) {
    CorvithPtr plugin = MakeAt(48000, 512);
    SetPlain(*plugin, ksc_cfg, source);
    SetPlain(*plugin, kThreshold_db, -20);
    SetPlain(*plugin, kRatio, 4);
    return RunBlocks(*plugin, in, 1, 512);
  };
  const Channels keyed = run(1, {main, key}), alone = run(1, {main});
  EXPECT_NEAR(20 * std::log10(Amplitude(keyed[0], 4800, 440) / 0.05), -0.75 * 19.08, 0.3);
  EXPECT_EQ(alone, run(0, {main}));
  EXPECT_NEAR(Amplitude(alone[0], 4800, 440), 0.05, 1e-9);
}

}  // namespace
