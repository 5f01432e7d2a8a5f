// The editor's exclusive switches: a solo or a moderator switched on by the user's own gesture
// switches the others off; the same values from a host, a state or a preset switch nothing else.
#include "framework/graphics/testing/ProductEditorTest.h"
#include "products/Ulvandor/tests/UlvandorTesting.h"

namespace {

using namespace ulvandor;
using product_signals::Set;

class UlvandorGestures : public ProductEditorTest<UlvandorFixture> {
 public:
  UlvandorGestures() : ProductEditorTest({100, 50, 1000, 700}) {}
  void SetUp() override {
    ProductEditorTest::SetUp();
    if (HasFatalFailure()) return;
    Open();
  }
  void UserSets(int index, double plain) { ProductEditorTest::UserSets(index, plain, IBounds(600, 500, 640, 540)); }
  double Value(int index) const { return plugin->ParameterAt(index)->value; }
  static int Solo(int channel) { return ChannelParameterIndex(channel, kSoloOffset); }
  static int Mod(int channel) { return ChannelParameterIndex(channel, kModOffset); }
};

TEST_F(UlvandorGestures, ASoloSwitchedOnInTheEditorSwitchesTheOthersOff) {
  Set(*plugin, Solo(0), 1);
  Set(*plugin, Solo(5), 1);
  EXPECT_EQ(Value(Solo(0)), 1) << "a host's two solos stay on";
  plugin->ClearCalls();
  UserSets(Solo(2), 1);
  for (int k = 0; k < kChannels; ++k) {
    EXPECT_EQ(Value(Solo(k)), k == 2 ? 1 : 0) << k;
    EXPECT_EQ(plugin->strips[k].solo, k == 2 ? 1 : 0) << k;
  }
  // The host heard the others' switch as part of the user's edit.
  EXPECT_FALSE(plugin->SentValues(Solo(0)).empty());
  EXPECT_FALSE(plugin->SentValues(Solo(5)).empty());
}

TEST_F(UlvandorGestures, TheEditorsModeratorSwitchChoosesTheModeratorAndAutomationDoesNot) {
  UserSets(Mod(1), 1);
  EXPECT_EQ(plugin->settings.moderatorChannel, 2);
  UserSets(Mod(4), 1);
  EXPECT_EQ(plugin->settings.moderatorChannel, 5);
  EXPECT_EQ(Value(Mod(1)), 0);
  UserSets(Mod(4), 0);
  EXPECT_EQ(plugin->settings.moderatorChannel, 0);
  // A host's automation sets the switch alone.
  Set(*plugin, Mod(6), 1);
  EXPECT_EQ(plugin->settings.moderatorChannel, 0);
  EXPECT_EQ(plugin->strips[6].moderator, 1);
  UserSets(Mod(3), 1);
  Set(*plugin, Mod(3), 0);
  EXPECT_EQ(plugin->settings.moderatorChannel, 4);
}

// After a state or a preset the moderator is what the switches show: the lowest channel whose
// "Mod." switch is on, or none.
TEST_F(UlvandorGestures, ALoadedStateOrPresetShowsItsModerator) {
  UlvandorPtr source = Make();
  source->ParameterAt(Mod(9))->value = 1;
  source->ParameterAt(Mod(12))->value = 1;
  const Bytes chunk(Chunk(*source));
  ASSERT_EQ(plugin->LoadChunk(chunk), chunk.Size());
  EXPECT_EQ(plugin->settings.moderatorChannel, 10);
  UserSets(Mod(1), 1);
  ASSERT_EQ(plugin->settings.moderatorChannel, 2);
  ASSERT_TRUE(plugin->SelectPreset(1, true));
  EXPECT_EQ(plugin->settings.moderatorChannel, 0);
}

}  // namespace
