/*
 * Checks what sets the MorvaneMono build apart from the stereo Morvane: its names, identifier and
 * channel layouts, and that the two products refuse each other's state. The default chunk is
 * compared with a stored fixture that the stereo tests load as foreign data, so a change to either
 * default chunk concerns both sets of tests.
 */
#include "framework/core/FourCharCode.h"
#include "products/Morvane/tests/MorvaneTesting.h"

namespace {

class MorvaneMono : public MorvaneTest {
 public:
  static std::string Fixture(const char* name) {
    return ReadFile(std::string(QF_TEST_SOURCE_DIR "/tests/data/") + name);
  }
};

TEST_F(MorvaneMono, TheMonoBuildDeclaresItself) {
  MorvanePtr plugin = Make();
  EXPECT_STREQ(plugin->effectName, "MorvaneMono");
  EXPECT_STREQ(plugin->productText.Get(), "MorvaneMono");
  EXPECT_EQ(plugin->uniqueId, FourCharCode("QV35"));
  EXPECT_EQ(plugin->extras.sideChainChannels, 1);
  // One main input and one side-chain input; the layouts below offer the plugin without and with
  // the latter.
  EXPECT_EQ(plugin->NumInputs(), 2);
  EXPECT_EQ(plugin->NumOutputs(), 1);
  ASSERT_EQ(plugin->channelLayouts.Count(), 2);
  EXPECT_EQ(plugin->channelLayouts.At<IChannelIOPair>(0)->inputs, 1);
  EXPECT_EQ(plugin->channelLayouts.At<IChannelIOPair>(0)->outputs, 1);
  EXPECT_EQ(plugin->channelLayouts.At<IChannelIOPair>(1)->inputs, 2);
  EXPECT_EQ(plugin->channelLayouts.At<IChannelIOPair>(1)->outputs, 1);
  EXPECT_EQ(plugin->NumParameters(), 129);
  EXPECT_EQ(plugin->NumPresets(), 37);
}

// Morvane's tests read this file as another product's chunk.
TEST_F(MorvaneMono, ItsDefaultChunkIsTheFixture) {
  MorvanePtr plugin = Make();
  EXPECT_EQ(Chunk(*plugin), Fixture("MorvaneMono-default.chunk"));
}

TEST_F(MorvaneMono, AStereoChunkIsAnotherProductsAndRefused) {
  const std::string stereo = Fixture("Morvane-default.chunk");
  ASSERT_GT(stereo.size(), 32u);
  MorvanePtr plugin = Make();
  // Marks the state, so that a load which applied the chunk's own output gain would show.
  plugin->ParameterAt(morvane::kOutputGain)->value = -7.0;
  const std::vector<double> values = Values(*plugin);
  Bytes chunk(stereo);
  EXPECT_EQ(plugin->LoadChunk(chunk), -1);
  EXPECT_EQ(Values(*plugin), values);
}

}  // namespace
