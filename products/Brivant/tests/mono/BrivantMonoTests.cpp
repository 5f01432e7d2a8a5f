// BrivantMono: one channel in and out, a module placed on one side acts on the one channel, and
// the stereo build's chunks are another product's.
#include "products/Brivant/tests/BrivantTesting.h"

namespace {

using namespace brivant;
using namespace product_signals;

using BrivantMono = BrivantTest;

TEST_F(BrivantMono, DeclaresItselfAndRefusesTheStereoBuildsChunks) {
  BrivantPtr plugin = Make();
  EXPECT_STREQ(Brivant::kEffectName, "BrivantMono");
  EXPECT_EQ(plugin->NumOutputs(), 1);
  std::string stereo = Chunk(*plugin);
  for (size_t at = stereo.find("BrivantMono"); at != std::string::npos; at = stereo.find("BrivantMono", at))
    stereo.replace(at, 11, "Brivant");
  Set(*plugin, kComp0_thres, -33);
  EXPECT_LT(plugin->LoadChunk(Bytes(stereo)), 0);
  EXPECT_EQ(plugin->ParameterAt(kComp0_thres)->value, -33);
}

// Placed Left or Right, EQ1's boost is heard on the one output, as placed Stereo; so is the
// output with the monitor placed on one side.
TEST_F(BrivantMono, APlacementOnOneSideActsOnTheOneChannel) {
  const std::vector<double> tone = Tone(4800, 1000, 0.25);
  std::vector<double> reference;
  struct Case {
    int parameter, placement;
  };
  for (Case c : {Case{kFilter0_ProcMode, strip::kStereo}, Case{kFilter0_ProcMode, strip::kLeft},
                 Case{kFilter0_ProcMode, strip::kRight}, Case{kMonitorMode0, strip::kLeft},
                 Case{kMonitorMode0, strip::kRight}}) {
    SCOPED_TRACE(testing::Message() << "parameter " << c.parameter << " placement " << c.placement);
    BrivantPtr plugin = MakeAt(48000, 512);
    Set(*plugin, c.parameter, c.placement);
    Set(*plugin, kFilter0MF_freq, 1000);
    Set(*plugin, kFilter0MF_gain, 12);
    Set(*plugin, kFilter0MF_offon, 1);
    const Channels out = RunBlocks(*plugin, {tone}, 1, 512);
    EXPECT_NEAR(20 * std::log10(Amplitude(out[0], 2400, 1000) / 0.25), 12, 0.1);
    if (reference.empty()) reference = out[0];
    EXPECT_EQ(out[0], reference);
  }
}

}  // namespace
