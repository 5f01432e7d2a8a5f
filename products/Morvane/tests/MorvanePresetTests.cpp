/*
 * Checks the factory presets against expectations written out here: their names and slot order,
 * which parameters each one names, the exact values of three of them, and how slots, the preset
 * bank, host chunks and a saved default preset carry values. Slot 0 is "Init" and factory preset i
 * sits in slot i + 1, so a lookup by name adds one before it selects a slot. Some tests read the
 * raw pairs from FactoryPresetPairs, the others select a slot in a live instance and compare its
 * parameter values. A full read (second argument of SelectPreset false) restores a whole slot,
 * while the menu's read (true) leaves some parameters as they were.
 */
#include <set>

#include "framework/core/testing/DefaultPresetTrial.h"
#include "products/Morvane/MorvaneFactoryPresets.h"
#include "products/Morvane/tests/MorvaneTesting.h"

namespace {

using namespace morvane;

class MorvanePresets : public MorvaneTest {};

// The position is the preset's number, so the order matters as much as the spelling. The array is
// sized by kFactoryPresetCount: a name too many does not compile, and a name too few leaves a null
// pointer at the end, which PresetNumber must not meet.
const char* const kNames[kFactoryPresetCount] = {"Drums - all",
                                                 "Drums - highs",
                                                 "Drums - mids",
                                                 "AGuitar - control highs",
                                                 "EGuitar - control cab",
                                                 "EGuitar - soften highs",
                                                 "EBass - string noise",
                                                 "General - treat digital highs",
                                                 "General - remove signal",
                                                 "General - remove ringing",
                                                 "Master - balance hit",
                                                 "Master - balance soft",
                                                 "Master - balance",
                                                 "Master - electronic",
                                                 "Master - gentle highs",
                                                 "Master - heavy metal guitars",
                                                 "Master - highs mid-side",
                                                 "Master - highs",
                                                 "Master - lows",
                                                 "Master - deess",
                                                 "Master - protect mids",
                                                 "Master - flat",
                                                 "Master - pink noise stereo",
                                                 "Master - pink noise mid-side",
                                                 "Master - pop",
                                                 "Master - jazz",
                                                 "Master - country",
                                                 "Master - Thriller",
                                                 "Sax - smooth highs",
                                                 "Strings - quartet",
                                                 "Speech - controls highs",
                                                 "Vocals - pod cast",
                                                 "Vocals - soften soprano",
                                                 "Vocals - male singer",
                                                 "Vocals - rock singer",
                                                 "Vocals - smooth mids"};

// Linear search by text, giving the preset's number and not its slot. An unknown name gives -1,
// which becomes slot 0 ("Init") once a caller adds one, so names passed here have to match kNames
// exactly.
int PresetNumber(const char* name) {
  for (int i = 0; i < kFactoryPresetCount; ++i)
    if (std::string(kNames[i]) == name) return i;
  return -1;
}

// A preset's values read back from its slot, with a full read into a fresh instance.
std::vector<double> SlotValues(Morvane& plugin, int slot) {
  // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that returns
  // void. After a failed selection the values are still returned, and the caller's comparisons run
  // on them.
  EXPECT_TRUE(plugin.SelectPreset(slot, false));
  return MorvaneTest::Values(plugin);
}

TEST_F(MorvanePresets, InitThenTheFactoryPresetsInOrder) {
  MorvanePtr plugin = Make();
  // Fatal, since the loop below reads slots 1 to kFactoryPresetCount and needs them to exist.
  ASSERT_EQ(plugin->NumPresets(), 1 + kFactoryPresetCount);
  EXPECT_EQ(plugin->FactoryPresetCount(), kFactoryPresetCount);
  EXPECT_STREQ(plugin->PresetName(0), "Init");
  for (int i = 0; i < kFactoryPresetCount; ++i) {
    EXPECT_STREQ(plugin->PresetName(i + 1), kNames[i]);
    EXPECT_STREQ(FactoryPresetName(i), kNames[i]);
  }
  // The factory default is a record of its own, outside the slots counted above.
  EXPECT_STREQ(plugin->DefaultRecord()->name, "Factory Default");
}

// Which parameters each preset names: every band but its solo, the eleven dynamics and mode
// settings, and the further ones of the presets that list them.
TEST_F(MorvanePresets, EachPresetNamesItsParameterSet) {
  // The presets that name more than the common 95 parameters, grouped by their total. One that is
  // missing from these lists is expected to name exactly 95.
  const struct {
    int count;
    std::vector<const char*> presets;
  } further[] = {
      {100,
       {"AGuitar - control highs", "EBass - string noise", "Master - electronic", "Master - gentle highs",
        "Sax - smooth highs", "Speech - controls highs", "Vocals - rock singer"}},
      {97, {"EGuitar - control cab", "Vocals - smooth mids"}},
      {96, {"Master - heavy metal guitars", "Master - protect mids", "Vocals - male singer"}},
  };
  // The order matters: a preset with further parameters names a leading run of this list. A count
  // of 96 adds only kVrdGrStrength, 97 adds kVrdMaxGr as well, and 100 adds all five.
  const int extraIndices[] = {kVrdGrStrength, kVrdMaxGr, kVrdQualityOffline, kOsModeOffline, kVrdLinkQualityToRate};
  for (int preset = 0; preset < kFactoryPresetCount; ++preset) {
    // Twelve bands with seven parameters each, kFilterActive to kFilterQ, make 84; the eleven
    // common settings bring it to 95.
    int expected = 95;
    for (const auto& group : further)
      for (const char* name : group.presets)
        if (PresetNumber(name) == preset) expected = group.count;
    PresetParamValue pairs[kMaxPresetPairs];
    const int count = FactoryPresetPairs(preset, pairs);
    ASSERT_EQ(count, expected) << kNames[preset];
    std::set<int> named;
    for (int i = 0; i < count; ++i) named.insert(pairs[i].index);
    // A set drops duplicates, so a parameter named twice would make it smaller than the number of
    // pairs.
    ASSERT_EQ(named.size(), static_cast<size_t>(count)) << kNames[preset];
    std::set<int> wanted;
    for (int b = 0; b < kBands; ++b)
      for (int offset = kFilterActive; offset <= kFilterQ; ++offset) wanted.insert(BandParam(b, offset));
    for (int index : {kVrdThreshold, kVrdAttack, kVrdRelease, kVrdSelectivity, kVrdSlope, kVrdQuality, kVrdMix,
                      kVrdChannelLink, kOsMode, kFilterMode, kAnalyzerSource})
      wanted.insert(index);
    // The extras are what exceeds 95: 97 gives 2 and 96 gives 1. The total of 100 gives 5, the
    // full length of extraIndices.
    const int extras = expected == 100 ? 5 : expected - 95;
    for (int i = 0; i < extras; ++i) wanted.insert(extraIndices[i]);
    EXPECT_EQ(named, wanted) << kNames[preset];
  }
}

// One band's expected values. The band number counts from 1, as in the failure messages, while
// BandParam takes it from 0.
struct BandRow {
  int band, active, type, channel, slope;
  double gain, frequency, q;
};
// Only bands that differ from the resting state are listed as rows. For the others
// otherFrequencies supplies the frequency, and the test fills in the rest. It needs an entry for
// every band, because it is indexed by band before the rows are searched.
struct FullPreset {
  const char* name;
  std::vector<BandRow> bands;
  std::vector<double> otherFrequencies;  // bands 1 .. 12; 0 where the band is in the table
  std::vector<std::pair<int, double>> settings;
};

// The three presets given in full; the values are the parameters' value indices or plain values.
const FullPreset kFull[] = {
    {"Drums - all",
     {{2, 1, 0, 0, 0, 6, 80, 2.524},
      {5, 1, 9, 0, 0, -6, 210.108, 0.7},
      {6, 1, 0, 0, 0, 11, 500, 2.524},
      {9, 1, 4, 0, 0, 4, 2337.779, 1.035}},
     {50, 0, 100, 120, 0, 0, 1000, 2000, 0, 8000, 14000, 18000},
     {{kVrdThreshold, -20},
      {kVrdAttack, 15},
      {kVrdRelease, 25},
      {kVrdSelectivity, 100},
      {kVrdSlope, 3},
      {kVrdQuality, 1},
      {kVrdMix, 100},
      {kVrdChannelLink, 75},
      {kOsMode, 0},
      {kFilterMode, 0},
      {kAnalyzerSource, 0}}},
    {"Master - highs mid-side",
     {{7, 1, 9, 2, 0, -48, 1000, 0.7}, {8, 1, 1, 1, 2, 0, 3000, 0.7}, {9, 1, 4, 1, 0, 6, 3000, 0.7}},
     {50, 50, 80, 100, 250, 500, 0, 0, 0, 8000, 14000, 18000},
     {{kVrdThreshold, -10},
      {kVrdAttack, 10},
      {kVrdRelease, 10},
      {kVrdSelectivity, 85},
      {kVrdSlope, 3},
      {kVrdQuality, 1},
      {kVrdMix, 100},
      {kVrdChannelLink, 0},
      {kOsMode, 0},
      {kFilterMode, 1},
      {kAnalyzerSource, 3}}},
    {"Vocals - rock singer",
     {{7, 0, 6, 0, 0, 6, 1000, 0.7}, {8, 1, 1, 0, 2, 0, 2875.308, 0.7}, {9, 1, 14, 0, 2, 6, 3000, 0.7}},
     {50, 50, 80, 100, 250, 500, 0, 0, 0, 8000, 14000, 18000},
     {{kVrdThreshold, -20},
      {kVrdAttack, 5},
      {kVrdRelease, 15},
      {kVrdSelectivity, 85},
      {kVrdSlope, 6},
      {kVrdQuality, 2},
      {kVrdMix, 100},
      {kVrdChannelLink, 100},
      {kVrdGrStrength, 0.505},
      {kVrdMaxGr, -90},
      {kVrdQualityOffline, 0},
      {kOsModeOffline, 0},
      {kVrdLinkQualityToRate, 0},
      {kOsMode, 0},
      {kFilterMode, 0},
      {kAnalyzerSource, 0}}},
};

// The comparisons are exact, without a tolerance, so a value that changes at all on its way
// through the slot fails. The presets pass through one instance in turn, so each full read also
// has to replace what the last one left: kAnalyzerSource is 3 after "Master - highs mid-side" and
// must be 0 after "Vocals - rock singer".
TEST_F(MorvanePresets, ThePresetsGivenInFullHoldTheirValues) {
  MorvanePtr plugin = Make();
  for (const FullPreset& preset : kFull) {
    const std::vector<double> values = SlotValues(*plugin, 1 + PresetNumber(preset.name));
    for (int b = 0; b < kBands; ++b) {
      // Start from a band at rest: off, type 0, 0 dB, Q 0.7 and its own frequency. In "Drums -
      // all" band 3 stays so at 100 Hz, while band 2 has the placeholder 0 and is replaced by its
      // row, on at 80 Hz with 6 dB.
      BandRow row{b + 1, 0, 0, 0, 0, 0.0, preset.otherFrequencies[b], 0.7};
      for (const BandRow& listed : preset.bands)
        if (listed.band == b + 1) row = listed;
      // Must follow the order of the parameter offsets from kFilterActive to kFilterQ, as the loop
      // below indexes it by offset.
      const double expected[] = {
          double(row.active), double(row.type), double(row.channel), double(row.slope), row.gain, row.frequency, row.q};
      for (int offset = kFilterActive; offset <= kFilterQ; ++offset)
        EXPECT_EQ(values[BandParam(b, offset)], expected[offset - kFilterActive])
            << preset.name << " band " << b + 1 << " " << plugin->ParameterAt(BandParam(b, offset))->Name();
    }
    for (const auto& [index, value] : preset.settings)
      EXPECT_EQ(values[index], value) << preset.name << " " << plugin->ParameterAt(index)->Name();
  }
}

// A factory preset names only part of the parameters, yet its slot holds a value for each. The
// test changes three parameters, rebuilds the list and looks for these values wherever a preset is
// silent.
TEST_F(MorvanePresets, UnnamedParametersTakeTheValuesOfWhenTheListWasBuilt) {
  MorvanePtr plugin = Make();
  const std::vector<double> defaults = Values(*plugin);
  plugin->ParameterAt(kOutputGain)->value = 7.5;
  plugin->ParameterAt(kVrdGrStrength)->value = 3.3;
  plugin->ParameterAt(kVrdMaxGr)->value = -20.0;
  // The values must be in place before this call, because the rebuild takes them as they are now.
  plugin->ApplyParameterChange(kCodeRebuildPresetList);
  EXPECT_STREQ(plugin->PresetName(0), "Init");
  ASSERT_EQ(plugin->NumPresets(), 1 + kFactoryPresetCount);

  // "Master - flat" names the common 95 only, so all three changed values show through.
  const std::vector<double> flat = SlotValues(*plugin, 1 + PresetNumber("Master - flat"));
  EXPECT_EQ(flat[kOutputGain], 7.5);
  EXPECT_EQ(flat[kVrdGrStrength], 3.3);
  EXPECT_EQ(flat[kVrdMaxGr], -20.0);
  // This preset names 96 parameters, the last being kVrdGrStrength: its own 1.5 wins over 3.3,
  // while kVrdMaxGr, which it does not name, keeps the -20 of the rebuild.
  const std::vector<double> metal = SlotValues(*plugin, 1 + PresetNumber("Master - heavy metal guitars"));
  EXPECT_EQ(metal[kVrdGrStrength], 1.5);
  EXPECT_EQ(metal[kVrdMaxGr], -20.0);
  // Every band of the presets that act through the dynamics alone is off.
  for (const char* name : {"Master - flat", "Master - jazz"}) {
    const std::vector<double> values = SlotValues(*plugin, 1 + PresetNumber(name));
    for (int b = 0; b < kBands; ++b) EXPECT_EQ(values[BandParam(b, kFilterActive)], 0.0) << name << " " << b;
  }
  // Slot 0 holds the values the list was built from.
  const std::vector<double> init = SlotValues(*plugin, 0);
  EXPECT_EQ(init[kOutputGain], 7.5);
  EXPECT_EQ(init[kGuiScale], defaults[kGuiScale]);
}

TEST_F(MorvanePresets, EveryPresetIsItsOwnAndInsideTheRanges) {
  MorvanePtr plugin = Make();
  std::set<std::vector<double>> seen;
  for (int preset = 0; preset < kFactoryPresetCount; ++preset) {
    PresetParamValue pairs[kMaxPresetPairs];
    const int count = FactoryPresetPairs(preset, pairs);
    // Parameters the preset does not name stay 0 here, so two presets that differ only in naming a
    // parameter at 0 count as the same.
    std::vector<double> values(kNumParams, 0.0);
    for (int i = 0; i < count; ++i) {
      const IParamValue* p = plugin->ParameterAt(pairs[i].index);
      EXPECT_GE(pairs[i].value, p->minimum) << kNames[preset] << " " << p->Name();
      EXPECT_LE(pairs[i].value, p->maximum) << kNames[preset] << " " << p->Name();
      values[pairs[i].index] = pairs[i].value;
    }
    // insert reports false when an equal vector is already in the set, which means an earlier
    // preset has the same values.
    EXPECT_TRUE(seen.insert(values).second) << kNames[preset];
  }
}

TEST_F(MorvanePresets, TheMenuLoadsOnlyWhatPresetsCarry) {
  MorvanePtr plugin = Make();
  plugin->ParameterAt(kOutputGain)->value = -6.0;
  plugin->ParameterAt(kGuiScale)->value = 4;
  plugin->ParameterAt(BandParam(3, kFilterSolo))->value = 1;
  plugin->ParameterAt(kMainMeterMode)->value = 2;
  plugin->ParameterAt(kScToggle)->value = 1;
  // Taken after the changes above, so the five parameters checked below are compared with values
  // set on purpose and not with defaults.
  const std::vector<double> before = Values(*plugin);
  ASSERT_TRUE(plugin->SelectPreset(1 + PresetNumber("Master - highs mid-side"), true));
  EXPECT_EQ(plugin->ParameterAt(kFilterMode)->value, 1.0);
  EXPECT_EQ(plugin->ParameterAt(kAnalyzerSource)->value, 3.0);
  // The mirror must follow too: the load has to reach the state kept beside the parameters, not
  // just the parameter values.
  EXPECT_EQ(plugin->mirror.filterMode, 1);
  for (int index : {int(kOutputGain), int(kGuiScale), BandParam(3, kFilterSolo), int(kMainMeterMode), int(kScToggle)})
    EXPECT_EQ(plugin->ParameterAt(index)->value, before[index]) << plugin->ParameterAt(index)->Name();
  // A host's chunk carries every parameter.
  MorvanePtr other = Make();
  IStateBuffer chunk;
  ASSERT_TRUE(plugin->SaveChunk(&chunk));
  // The result equals the chunk's size only if the chunk was read to its end.
  ASSERT_EQ(other->LoadChunk(chunk), chunk.Size());
  EXPECT_EQ(Values(*other), Values(*plugin));
}

// The bank a VST2 host keeps: read back, its presets stay presets and its bytes the same.
TEST_F(MorvanePresets, TheBankOfAllSlotsRoundTripsToTheSameBytes) {
  MorvanePtr source = Make();
  source->ParameterAt(kOutputGain)->value = 4.5;
  ASSERT_TRUE(source->ModifyCurrentPreset());  // slot 0 now holds the whole chunk
  IStateBuffer bank;
  ASSERT_TRUE(source->SerializePresets(&bank));

  MorvanePtr restored = Make();
  // Reading from position 0 must end exactly at the bank's size, with no bytes left over.
  ASSERT_EQ(restored->UnserializePresets(&bank, 0), bank.Size());
  IStateBuffer again;
  ASSERT_TRUE(restored->SerializePresets(&again));
  EXPECT_EQ(BytesOf(again), BytesOf(bank));
  // Compared slot by slot as well, so that a failure tells which preset changed.
  for (int slot = 0; slot < restored->NumPresets(); ++slot)
    EXPECT_EQ(BytesOf(restored->PresetAt(slot)->chunk), BytesOf(source->PresetAt(slot)->chunk)) << slot;
}

TEST_F(MorvanePresets, ADefaultPresetFileStartsTheInstance) {
  {
    // The writer lives in a scope of its own and is gone before the next instance is made, so what
    // that instance starts with can only come from what was saved.
    MorvanePtr writer = Make();
    writer->ParameterAt(kGuiScale)->value = 5;
    writer->ParameterAt(kVrdThreshold)->value = -33.0;
    writer->SetPresetName(0, "My Start");
    writer->ApplyParameterChange(kCodeSaveDefaultPreset);
  }
  MorvanePtr plugin = Make();
  EXPECT_EQ(plugin->ParameterAt(kVrdThreshold)->value, -33.0);
  EXPECT_EQ(plugin->ParameterAt(kGuiScale)->value, 5.0);
  // The scale in use has to follow the stored choice at construction: index 5 stands for a factor
  // of 1.75.
  EXPECT_EQ(plugin->scaleX.load(), 1.75);
  EXPECT_STREQ(plugin->PresetName(0), "My Start");
  // The factory default keeps the declared defaults.
  MorvanePtr fresh = Make();
  // Copying fills slot 0 only; the selection after it brings the values into the parameters. The
  // order matters, since selecting first would read the slot's earlier content. The threshold must
  // come back as 0 and not as the saved -33.
  ASSERT_TRUE(fresh->CopyPreset(fresh->DefaultRecord(), 0, true));
  ASSERT_TRUE(fresh->SelectPreset(0, false));
  EXPECT_EQ(fresh->ParameterAt(kVrdThreshold)->value, 0.0);
  EXPECT_EQ(fresh->ParameterAt(kGuiScale)->value, 2.0);
}

// A default preset with every value away from its default plays as those values set by a host.
// Left at their defaults: what replaces the output (the comparison's dry signal, the solos, the
// side-chain and delta monitors) and the A/B store's switch, which loads the other store.
TEST_F(MorvanePresets, TheSavedDefaultPresetPlaysAsTheSameValuesSetByAHost) {
  std::vector<int> kept = {kAb, kScMonitorToggle, kDeltaMonitor, kParameterAb};
  // Adds the solo of each band; the same parameter of neighbouring bands lies kFilterParams apart.
  for (int b = 0; b < kBands; ++b) kept.push_back(kFilterSolo + b * kFilterParams);
  product_signals::ExpectTheDefaultPresetPlaysAsAHostsValues<Morvane>(kept, {}, 48000);
}

}  // namespace
