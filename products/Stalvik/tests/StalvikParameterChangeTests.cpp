#include <cmath>
#include <filesystem>
#include <numbers>
#include <vector>

#include "products/Stalvik/tests/StalvikEditorFixture.h"

namespace {

using namespace stalvik;

class StalvikChanges : public StalvikEditorTest {
 public:
  // A user's edit of index to plain through a control of the editor.
  void UserSets(int index, double plain) { StalvikEditorTest::UserSets(index, plain, IBounds(600, 600, 640, 640)); }
  std::vector<int> Order() const { return {std::begin(plugin->slotOrder), std::end(plugin->slotOrder)}; }
  std::vector<int> PosValues() const {
    std::vector<int> values;
    for (int k = 0; k < kSlots; ++k) values.push_back(int(Value(kRoutingPos0 + k)));
    return values;
  }
};

TEST_F(StalvikChanges, TheUsersEditOfABandSwitchesTheEqualiserAndTheBandOnAndTheHostHearsBoth) {
  Set(*plugin, kAllEQ_offon, 0);
  plugin->ClearCalls();
  UserSets(kFilterHMF_gain, 6);
  EXPECT_EQ(Value(kFilterHMF_gain), 6);
  EXPECT_EQ(Value(kAllEQ_offon), 1);
  EXPECT_EQ(Value(kFilterHMF_offon), 1);
  EXPECT_EQ(plugin->mirror.whole[kAllEQ_offon], 1);
  EXPECT_EQ(plugin->mirror.whole[kFilterHMF_offon], 1);
  EXPECT_TRUE(HostHeard(kAllEQ_offon, 1));
  EXPECT_TRUE(HostHeard(kFilterHMF_offon, 1));
  // The same change from the host, while the user holds the button elsewhere too, switches
  // nothing on.
  for (bool held : {false, true}) {
    Set(*plugin, kAllEQ_offon, 0);
    Set(*plugin, kFilterHMF_offon, 0);
    if (held) Press(10, 10);
    Set(*plugin, kFilterHMF_gain, held ? -3 : 3);
    if (held) Release(10, 10);
    EXPECT_EQ(plugin->mirror.real[kFilterHMF_gain], held ? -3 : 3);
    EXPECT_EQ(Value(kAllEQ_offon), 0) << held;
    EXPECT_EQ(Value(kFilterHMF_offon), 0) << held;
  }
}

TEST_F(StalvikChanges, SectionsTheirSettingsSwitchOn) {
  const struct {
    int setting;
    double value;
    int enable;
  } cases[] = {
      {kGate_thres, -30, kGate_offon},     {kGate_range, 40, kGate_offon},
      {kGate_rangemode, 1, kGate_offon},   {kComp_ratio, 4, kComp_offon},
      {kComp_mix, 50, kComp_offon},        {kComp_prepost, 0, kComp_offon},
      {kFilterHP_slope, 1, kFilterHP_offon}, {kFilterLF_type, 1, kFilterLF_offon},
  };
  for (const auto& c : cases) {
    Set(*plugin, c.enable, 0);
    UserSets(c.setting, c.value);
    EXPECT_EQ(Value(c.enable), 1) << c.setting;
  }
}

TEST_F(StalvikChanges, PickingAModuleSwapsItWithTheSlotThatHeldIt) {
  Set(*plugin, kRoutingOffOn, 1);
  plugin->ClearCalls();
  UserSets(kRoutingPos0, kEq);
  EXPECT_EQ(Order(), (std::vector<int>{3, 1, 2, 0, 4, 5}));
  EXPECT_EQ(PosValues(), Order());
  EXPECT_TRUE(HostHeard(kRoutingPos0 + 3, kInputMeter));
}

TEST_F(StalvikChanges, AHostsSlotValueKeepsOneOfEachModuleAndAStoredOrderRestoresAsStored) {
  // What would put the EQ in two slots is resolved by the same swap, and the host learns of it.
  plugin->ClearCalls();
  Set(*plugin, kRoutingPos0, kEq);
  EXPECT_EQ(Order(), (std::vector<int>{3, 1, 2, 0, 4, 5}));
  EXPECT_EQ(PosValues(), Order());
  EXPECT_FALSE(plugin->CallsOf(HostCallKind::ValuesChanged).empty());
  // A state with another order of all six: as it was saved.
  StalvikPtr source = Make();
  const int stored[kSlots] = {5, 4, 3, 2, 1, 0};
  for (int k = 0; k < kSlots; ++k) source->ParameterAt(kRoutingPos0 + k)->value = stored[k];
  Bytes chunk(Chunk(*source));
  ASSERT_EQ(plugin->LoadChunk(chunk), chunk.Size());
  EXPECT_EQ(Order(), (std::vector<int>{5, 4, 3, 2, 1, 0}));
  EXPECT_EQ(PosValues(), Order());
  // A host that restores them one by one ends with the same order.
  for (int k = 0; k < kSlots; ++k) Set(*plugin, kRoutingPos0 + k, k);
  EXPECT_EQ(Order(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  for (int k = 0; k < kSlots; ++k) Set(*plugin, kRoutingPos0 + k, stored[k]);
  EXPECT_EQ(Order(), (std::vector<int>{5, 4, 3, 2, 1, 0}));
}

// A "Pos" value that would place a module twice is repaired by the swap. Repaired for the user's
// gesture, the other slot is part of the user's edit (begin, perform, end); repaired for a host's
// automation, a state or a preset, it is stored and the host is told that values changed, with
// no edit a host writing automation would record.
TEST_F(StalvikChanges, ARoutingRepairIsAnEditOnlyForTheUsersGesture) {
  enum Cause { kGesture, kAutomation, kState, kPreset };
  Set(*plugin, kRoutingOffOn, 1);
  for (Cause cause : {kGesture, kAutomation, kState, kPreset}) {
    SCOPED_TRACE(cause);
    for (int k = 0; k < kSlots; ++k) Set(*plugin, kRoutingPos0 + k, k);
    plugin->ClearCalls();
    // Slot 0 is to take the EQ, which slot 3 holds.
    if (cause == kGesture) {
      UserSets(kRoutingPos0, kEq);
    } else if (cause == kAutomation) {
      Set(*plugin, kRoutingPos0, kEq);
    } else {
      StalvikPtr source = Make();
      source->ParameterAt(kRoutingOffOn)->value = 1;
      source->ParameterAt(kRoutingPos0)->value = kEq;
      if (cause == kState) {
        const Bytes chunk(Chunk(*source));
        plugin->ClearCalls();
        ASSERT_EQ(plugin->LoadChunk(chunk), chunk.Size());
      } else {
        ASSERT_TRUE(source->SavePresetXmlFile("Quenfield", "Stalvik", "1.6.3", source->ProductDataFolder().Get(),
                                              "Doubled", ".tps", "Doubled", true));
        plugin->RebuildPresetList(true);
        plugin->ClearCalls();
        ASSERT_TRUE(plugin->SelectPresetByName("Doubled"));
      }
    }
    EXPECT_EQ(Order(), (std::vector<int>{3, 1, 2, 0, 4, 5}));
    EXPECT_EQ(PosValues(), Order());
    EXPECT_TRUE(HeardAsRuleValue(plugin->Calls(), kRoutingPos0 + 3, cause == kGesture));
  }
}

// A change selects a chain built with the rate: none is designed while the host's call holds the
// instance lock, which the audio thread waits for.
TEST_F(StalvikChanges, OversamplingSelectsABuiltChainAndKeepsTheMetersTimes) {
  plugin->IFxWrapper::Setup(48000, 512);
  auto upOutputs = [&] {
    std::vector<const double* const*> buffers;
    for (const OversamplingChain& chain : plugin->oversamplingChains.chains) buffers.push_back(chain.resampling.upOutputs);
    return buffers;
  };
  const std::vector<const double* const*> built = upOutputs();
  // The meters are fed at the host's rate, oversampled or not.
  CVuBallistics expected;
  expected.Setup(0.27, -18, 48000);
  Set(*plugin, kos_mode, 1);
  EXPECT_EQ(plugin->oversampling, 2);
  EXPECT_GT(plugin->latencySamples, 0);
  EXPECT_EQ(plugin->inputVu.k, expected.k);
  EXPECT_EQ(plugin->outputVu.k, expected.k);
  EXPECT_EQ(plugin->oversamplingChains.Selected().Factor(), 2);
  Set(*plugin, kos_mode, 1);
  Set(*plugin, kos_mode, 0);
  EXPECT_EQ(plugin->latencySamples, 0);
  EXPECT_EQ(plugin->oversamplingChains.Selected().Factor(), 1);
  EXPECT_EQ(upOutputs(), built);
}

TEST_F(StalvikChanges, SaturationAndVolumeSettings) {
  Set(*plugin, kSat_val, 100);
  for (const CSineSaturator& s : plugin->saturators) {
    EXPECT_DOUBLE_EQ(s.c, std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(s.s, 1);
  }
  Set(*plugin, kInVolume, -144);
  EXPECT_EQ(plugin->inputGain, 0);
  Set(*plugin, kInVolume, -143.9);
  EXPECT_GT(plugin->inputGain, 0);
  Set(*plugin, kOutVolume, 6);
  EXPECT_NEAR(plugin->outputGain, std::pow(10.0, 0.3), 1e-12);
}

TEST_F(StalvikChanges, TheRoutingSwitchGreysTheSlotsOrThePrePostSwitches) {
  std::vector<IControl*> slots, prePost;
  for (int k = 0; k < kSlots; ++k) {
    slots.push_back(new ValueProbe(plugin.get(), IBounds(0, 0, 1, 1), kRoutingPos0 + k));
    graphics->AddControl(slots.back());
  }
  for (int index : {kComp_prepost, kSatMode}) {
    prePost.push_back(new ValueProbe(plugin.get(), IBounds(0, 0, 1, 1), index));
    graphics->AddControl(prePost.back());
  }
  for (int routed : {1, 0, 1}) {
    Set(*plugin, kRoutingOffOn, routed);
    Ticks(2);
    for (IControl* slot : slots) EXPECT_EQ(slot->greyed, routed == 0) << routed;
    for (IControl* control : prePost) EXPECT_EQ(control->greyed, routed == 1) << routed;
  }
}

class StalvikCodes : public StalvikTest {};

TEST_F(StalvikCodes, SaveAsDefaultIsHeardByTheNextInstanceAndASavedPresetIsListed) {
  {
    StalvikPtr writer = Make();
    writer->ParameterAt(kOutVolume)->value = -144;
    writer->ParameterAt(kComp_thres)->value = -20;
    writer->ApplyParameterChange(kCodeSaveDefaultPreset);
  }
  StalvikPtr plugin = Make();
  EXPECT_EQ(plugin->ParameterAt(kOutVolume)->value, -144);
  EXPECT_STREQ(plugin->PresetName(0), "Init");
  // Applied at construction: the default preset is what is heard, not only what is shown.
  EXPECT_EQ(plugin->outputGain, 0);
  EXPECT_EQ(plugin->mirror.real[kComp_thres], -20);
  std::vector<std::vector<double>> in(2, std::vector<double>(256, 0.5));
  for (const auto& channel : RunBlocks(*plugin, in, 2, 256))
    for (double x : channel) EXPECT_EQ(x, 0);

  // A user preset file, then the code the menu sends after saving one: the list shows it.
  const int before = plugin->NumPresets();
  ASSERT_TRUE(plugin->SavePresetXmlFile("Quenfield", "Stalvik", "1.6.3", plugin->ProductDataFolder().Get(), "Mine",
                                        ".tps", "Mine", true));
  plugin->ApplyParameterChange(kCodeRebuildPresetList);
  ASSERT_EQ(plugin->NumPresets(), before + 1);
  EXPECT_STREQ(plugin->PresetName(before), "Mine");
}

TEST_F(StalvikCodes, TheLatencyReachesTheListedHostsAtOnceAndTheOthersAtTheNextBlock) {
  for (const char* hostName : {"PreSonus Studio One", "Cubase"}) {
    StalvikPtr plugin = Make();
    plugin->SetHost(hostName, 0);
    plugin->IFxWrapper::Setup(48000, 512);
    plugin->ClearCalls();
    Set(*plugin, kos_mode, 1);
    const bool atOnce = std::string(hostName).starts_with("PreSonus");
    EXPECT_EQ(plugin->latency, atOnce ? plugin->latencySamples : 0) << hostName;
    std::vector<std::vector<double>> in(2, std::vector<double>(512, 0.0));
    RunBlocks(*plugin, in, 2, 512);
    EXPECT_EQ(plugin->requestedLatency, plugin->latencySamples) << hostName;
  }
}

TEST_F(StalvikCodes, ALatencyChangedWhileInactiveIsTheLatencyOnActivation) {
  // A host loading a session sets the values with processing off and reads the latency as it
  // switches processing on, before any block.
  StalvikPtr plugin = Make();
  plugin->SetHost("Cubase", 0);
  plugin->IFxWrapper::Setup(48000, 512);
  plugin->SetActive(false);
  Set(*plugin, kos_mode, 1);
  ASSERT_GT(plugin->latencySamples, 0);
  plugin->SetActive(true);
  EXPECT_EQ(plugin->latency, plugin->latencySamples);
}

}  // namespace
