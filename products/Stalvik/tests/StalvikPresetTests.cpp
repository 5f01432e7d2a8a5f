/*
 * Checks the plug-in's preset list and what selecting a slot does to its parameters. Data travels
 * through preset files: one instance writes them, and an instance made afterwards reads them back,
 * so the writer has to come first and is dropped in its own scope. Slot 0 is Init, slots 1 to 17
 * are the built-in presets and the user's files follow. The last two tests turn to the default
 * preset, which a new instance applies as it is made, first with its file cut short and then
 * whole.
 */
#include <fstream>
#include <string>

#include "framework/core/testing/DefaultPresetTrial.h"
#include "products/Stalvik/tests/StalvikTesting.h"

namespace {

using namespace stalvik;

class StalvikPresets : public StalvikTest {
 public:
  // The values a slot holds, read back into the instance.
  static std::vector<double> SlotValues(Stalvik& plugin, int slot) {
    // EXPECT and not ASSERT, because an ASSERT can only return from a void function; after a
    // failed selection the values returned are whatever the instance holds.
    EXPECT_TRUE(plugin.SelectPreset(slot, false));
    return Values(plugin);
  }
};

// In slot order, but without Init, so the name of slot s is kNames[s - 1]: slot 9 is kNames[8],
// Lead Vocal.
const char* const kNames[] = {"Kick Drum",        "Snare Drum",       "Hi Hat",          "Rack Tom",
                              "Floor Tom",        "Over Heads",       "Room",            "Bass",
                              "Lead Vocal",       "Backing Vocals",   "Acoustic Guitar", "Classical Guitar",
                              "Electric Guitar",  "Rhythm Guitar",    "Strings",         "Piano",
                              "Analog fresh up"};

TEST_F(StalvikPresets, InitThenTheSeventeenThenTheUsersPresets) {
  {
    StalvikPtr writer = Make();
    // The name sorts before each of the built-in names, yet it is expected in the last slot, so a
    // list sorted by name as a whole would fail here.
    ASSERT_TRUE(writer->SavePresetXmlFile("Quenfield", "Stalvik", "1.6.3", writer->ProductDataFolder().Get(),
                                          "A Mine", ".tps", "A Mine", true));
  }
  StalvikPtr plugin = Make();
  EXPECT_EQ(plugin->BuildFactoryPresets(), 17);
  plugin->RebuildPresetList(true);
  // Init, the seventeen and the one file written above. An ASSERT, since the loop below reads
  // slots up to 18.
  ASSERT_EQ(plugin->NumPresets(), 19);
  EXPECT_STREQ(plugin->PresetName(0), "Init");
  for (int i = 0; i < 17; ++i) EXPECT_STREQ(plugin->PresetName(i + 1), kNames[i]);
  EXPECT_STREQ(plugin->PresetName(18), "A Mine");
  EXPECT_EQ(plugin->FactoryPresetCount(), 17);
}

TEST_F(StalvikPresets, TheFourTabledPresetsHoldTheirValues) {
  StalvikPtr plugin = Make();
  // Kick Drum, Lead Vocal, Piano, Analog fresh up.
  const struct {
    int index;
    // One column for each preset named above, in the order of the slots array below.
    double values[4];
  } rows[] = {
      {kos_mode, {0, 0, 0, 1}},           {kGate_offon, {0, 0, 0, 0}},          {kGate_thres, {-60, -16, -16, -60}},
      {kFilterHP_offon, {0, 1, 1, 1}},    {kFilterHP_freq, {30, 114.9, 22.2, 30}}, {kFilterHP_slope, {0, 1, 1, 1}},
      {kFilterLP_offon, {0, 0, 1, 0}},    {kFilterLP_freq, {20000, 20000, 15687.7, 20000}},
      {kFilterLP_slope, {0, 0, 0, 0}},    {kFilterHF_type, {1, 1, 0, 0}},
      {kFilterHF_freq, {5572.6, 12792.5, 10176.4, 5000}},                     {kFilterHF_gain, {16.6, 2.7, 4.9, 6.3}},
      {kFilterHMF_offon, {1, 1, 1, 0}},   {kFilterHMF_freq, {6679.4, 3915.9, 1991.9, 6000}},
      {kFilterHMF_gain, {-5.6, 2, 2.7, 0}}, {kFilterHMF_q, {1, 0.6, 0.7, 0.7}}, {kFilterMF_offon, {1, 1, 1, 0}},
      {kFilterMF_freq, {1011.4, 1019.6, 741.5, 1500}},                        {kFilterMF_gain, {-10.2, 2.3, 4.5, 0}},
      {kFilterMF_q, {0.9, 1.8, 2.5, 0.7}}, {kFilterLMF_offon, {1, 1, 1, 0}},
      {kFilterLMF_freq, {170.9, 583, 128.2, 250}},                            {kFilterLMF_gain, {-2.3, 1.6, -0.3, 0}},
      {kFilterLMF_q, {0.7, 0.7, 0.7, 0.7}}, {kFilterLF_offon, {1, 0, 1, 0}},  {kFilterLF_type, {0, 0, 1, 0}},
      {kFilterLF_freq, {50.5, 322.5, 78.2, 150}},                             {kFilterLF_gain, {3.1, 0.4, -2.5, 0}},
      {kComp_offon, {1, 1, 1, 0}},        {kComp_thres, {-15.1, -14.7, -12.9, -9}},
      {kComp_attack, {9.3, 25.9, 8.8, 10}}, {kComp_release, {0.23, 0.47, 0.7, 0.1}},
      {kComp_ratio, {5.7, 8.8, 4, 2}},    {kComp_softhard, {1, 1, 0, 0}},       {kSat_val, {75.3, 75.3, 75.3, 75}},
      {kComp_makeupgain, {4, 0, 0, 0}},
  };
  // Slots, not indices of kNames: 16 is Piano, which is kNames[15].
  const int slots[4] = {1, 9, 16, 17};
  for (int p = 0; p < 4; ++p) {
    const std::vector<double> values = SlotValues(*plugin, slots[p]);
    // Compared exactly: a tabled 114.9 must come back as the same double as the literal, with no
    // rounding through a normalised value or a narrower type.
    for (const auto& row : rows) EXPECT_EQ(values[size_t(row.index)], row.values[p]) << kNames[slots[p] - 1] << " " << row.index;
  }
}

TEST_F(StalvikPresets, EveryPresetSharesItsValuesAndKeepsTheGateModeRangeAndSlots) {
  StalvikPtr plugin = Make();
  // These settings differ from what a new instance holds, so a preset that reset them would show.
  // The routing switch is set to 1 because the presets are expected to write it back to 0 while
  // leaving the slots alone.
  Set(*plugin, kGate_rangemode, 1);
  Set(*plugin, kGate_range, 30);
  Set(*plugin, kRoutingOffOn, 1);
  const int order[kSlots] = {2, 5, 0, 4, 1, 3};
  // Written straight to the parameters and applied together, so the swap that repairs a doubled
  // module meets only the finished order, which holds each module once.
  for (int k = 0; k < kSlots; ++k) plugin->ParameterAt(kRoutingPos0 + k)->value = order[k];
  plugin->ApplyAllParameterChanges();
  plugin->RebuildPresetList(true);
  const std::pair<int, double> shared[] = {
      {kBypass, 0},       {kPhase, 0},         {kInVolume, 0},      {kOutVolume, 0},    {kAnalogoffon, 0},
      {kGate_attack, 5},  {kGate_hold, 50},    {kGate_release, 100}, {kAllEQ_offon, 1}, {kFilterHF_offon, 1},
      {kComp_prepost, 1}, {kVUMeter_mode, 2},  {kComp_mix, 100},    {kSatMode, 1},      {kRoutingOffOn, 0},
  };
  for (int slot = 1; slot <= 17; ++slot) {
    // The slots are loaded one after another into the same instance, so the kept settings have to
    // survive the whole run of seventeen loads.
    const std::vector<double> values = SlotValues(*plugin, slot);
    for (const auto& [index, value] : shared) EXPECT_EQ(values[size_t(index)], value) << kNames[slot - 1] << " " << index;
    EXPECT_EQ(values[kGate_rangemode], 1) << kNames[slot - 1];
    EXPECT_EQ(values[kGate_range], 30) << kNames[slot - 1];
    for (int k = 0; k < kSlots; ++k) {
      EXPECT_EQ(values[size_t(kRoutingPos0 + k)], order[k]) << kNames[slot - 1];
      // The parameter and the order the plug-in works from are separate copies; both must still
      // agree with what was set.
      EXPECT_EQ(plugin->slotOrder[k], order[k]) << kNames[slot - 1];
    }
    // Each value as tabled: none was held to a range when the preset was made.
    EXPECT_EQ(plugin->mirror.whole[kVUMeter_mode], kVuGainReduction);
  }
}

TEST_F(StalvikPresets, ADamagedDefaultPresetLeavesTheDefaultsAndInit) {
  {
    StalvikPtr writer = Make();
    writer->ParameterAt(kComp_thres)->value = -20;
    writer->ApplyParameterChange(kCodeSaveDefaultPreset);
  }
  // The folder is asked of a temporary instance. Adding a std::string makes the path own its
  // characters before that instance goes at the end of the statement.
  const std::string path = Make()->FormatDataFolder().Get() + std::string("default.tps");
  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Shows that the saved threshold really is in the file as text. Without it the cut files below
  // could give the default for the wrong reason.
  ASSERT_NE(bytes.find("-20"), std::string::npos);
  StalvikPtr reference = Make();  // the file whole: it is heard
  EXPECT_EQ(reference->mirror.real[kComp_thres], -20);
  // An empty file, the first third, and all but the last eight bytes. The last may still hold the
  // threshold, but a file without its end must not be applied in part.
  for (size_t cut : {size_t(0), bytes.size() / 3, bytes.size() - 8}) {
    // The stream is a temporary, so it is closed and its bytes are in the file before the next
    // line makes an instance that reads it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes.substr(0, cut);
    StalvikPtr plugin = Make();
    EXPECT_EQ(plugin->ParameterAt(kComp_thres)->value, 0) << cut;
    EXPECT_EQ(plugin->mirror.real[kComp_thres], 0) << cut;
    EXPECT_STREQ(plugin->PresetName(0), "Init") << cut;
  }
}

// A default preset with every value away from its default plays as those values set by a host:
// the saturation among them, which the set-up after the preset's load used to silence. Bypass
// stays off and the analog noise, which draws random numbers, stays off; the routing takes the
// reverse order.
TEST_F(StalvikPresets, TheSavedDefaultPresetPlaysAsTheSameValuesSetByAHost) {
  const int kept[] = {kBypass, kAnalogoffon};
  std::vector<product_signals::TrialValue> reversed;
  {
    StalvikPtr plugin = Make();
    // Slot k takes the default of slot kSlots - 1 - k, so 0 to 5 become 5 to 0. The slots need
    // values of their own here: picked one by one they could name a module twice, and the swap
    // would then change another slot.
    for (int k = 0; k < kSlots; ++k)
      reversed.push_back({kRoutingPos0 + k, plugin->ParameterAt(kRoutingPos0 + kSlots - 1 - k)->defaultValue});
  }
  product_signals::ExpectTheDefaultPresetPlaysAsAHostsValues<Stalvik>(kept, reversed, 48000);
}

}  // namespace
