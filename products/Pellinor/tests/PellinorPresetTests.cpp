/*
 * Selects Pellinor's presets and compares the parameter values that result with literal rows, with
 * declared defaults or with values noted beforehand. Slot turns a name into a slot number through
 * kNames, and ExpectBands then checks just the bands a test lists. The test of the saved default
 * works through the disk, and its order matters: the files have to be there before the instance
 * that should find them is made. The last test hands the comparison with host-set values to a
 * shared helper.
 */
#include <set>
#include <string>

#include "framework/core/testing/DefaultPresetTrial.h"
#include "products/Pellinor/tests/PellinorTesting.h"

namespace {

using namespace pellinor;

class PellinorPresets : public PellinorTest {};

// The position in this array is the slot number given to SelectPreset, so the order counts as much
// as the spelling: "Track:Hum 50Hz" is slot 7. The first test holds it against the plug-in's own
// list.
const char* const kNames[] = {"Init",
                              "Master:Side:Cut Low,Lift High",
                              "Master:Brickwall 20k",
                              "Master:Telephone",
                              "Master:AM Radio",
                              "Master:Karaoke",
                              "Master:Vinyl",
                              "Track:Hum 50Hz",
                              "Track:Hum 60Hz",
                              "Track:Kick",
                              "Track:A-Weighting",
                              "Track:Stereo Panning",
                              "Track:IDM Blocker SR@96kHz",
                              "Track:Vocal",
                              "Track:Drums",
                              "Track:Stereo Enhancer"};

// Turning the entry into a std::string makes == compare characters instead of pointers. An unknown
// name gives -1, which callers pass on to SelectPreset unchecked, so a renamed preset has to be
// changed in kNames too.
int Slot(const char* name) {
  for (int i = 0; i < 16; ++i)
    if (std::string(kNames[i]) == name) return i;
  return -1;
}

// One band of a preset as the parameters hold it once the preset is loaded.
struct BandRow {
  int band;  // 1 .. 12
  // The rows below are filled by position, so the member order is part of their meaning: {12, 1,
  // 2, 0, 15, 0, 20000, 0.7} is band 12, active, type 2, channel 0, slope 15, gain 0, frequency
  // 20000, q 0.7.
  int active, type, channel, slope;
  double gain, frequency, q;
};

void ExpectBands(const Pellinor& plugin, std::initializer_list<BandRow> rows) {
  for (const BandRow& row : rows) {
    // Rows count bands from 1 and BandParam counts from 0, so row 12 reads index 11.
    const int b = row.band - 1;
    SCOPED_TRACE(row.band);
    auto at = [&](int offset) { return plugin.ParameterAt(BandParam(b, offset))->value; };
    EXPECT_EQ(at(kFilterActive), row.active);
    EXPECT_EQ(at(kFilterType), row.type);
    EXPECT_EQ(at(kFilterSource), row.channel);
    EXPECT_EQ(at(kFilterSlope), row.slope);
    // Exact comparison, with no tolerance: a value such as 0.7 has to arrive as the same double as
    // the literal.
    EXPECT_EQ(at(kFilterGain), row.gain);
    EXPECT_EQ(at(kFilterFreq), row.frequency);
    EXPECT_EQ(at(kFilterQ), row.q);
  }
}

TEST_F(PellinorPresets, InitAndTheFifteenNamedPresetsInOrder) {
  PellinorPtr plugin = Make();
  ASSERT_EQ(plugin->NumPresets(), 16);
  for (int i = 0; i < 16; ++i) EXPECT_STREQ(plugin->PresetName(i), kNames[i]);
  // "Init" without a saved default holds the declared defaults.
  ASSERT_TRUE(plugin->SelectPreset(0, false));
  for (int i = 0; i < plugin->NumParameters(); ++i)
    EXPECT_EQ(plugin->ParameterAt(i)->value, plugin->ParameterAt(i)->defaultValue) << plugin->ParameterAt(i)->Name();
}

TEST_F(PellinorPresets, TheTabledPresetsAsGiven) {
  PellinorPtr plugin = Make();
  ASSERT_TRUE(plugin->SelectPreset(Slot("Master:Brickwall 20k"), true));
  EXPECT_EQ(plugin->ParameterAt(kOsMode)->value, 0);
  EXPECT_EQ(plugin->ParameterAt(kFilterMode)->value, 0);
  ExpectBands(*plugin, {{1, 0, 0, 0, 0, 0, 30, 1}, {9, 0, 0, 0, 0, 0, 4000, 1}, {10, 0, 0, 0, 0, 0, 18000, 0.7},
                        {11, 0, 0, 0, 0, 0, 20000, 0.7}, {12, 1, 2, 0, 15, 0, 20000, 0.7}});

  // The same instance goes on from preset to preset, so a value left over from the last one would
  // show. Band 12 was on with type 2 and slope 15 after the brickwall, and has to be off with
  // zeros here.
  ASSERT_TRUE(plugin->SelectPreset(Slot("Track:Hum 60Hz"), true));
  // The active rows lie at 60 times the zero-based band index: band 2 at 60 x 1, band 5 at 60 x 4
  // = 240.
  ExpectBands(*plugin, {{1, 0, 0, 0, 0, 0, 10, 1}, {2, 1, 8, 0, 7, 0, 60, 10}, {5, 1, 8, 0, 7, 0, 240, 10},
                        {6, 0, 0, 0, 0, 0, 22000, 1}, {12, 0, 0, 0, 0, 0, 22000, 1}});

  ASSERT_TRUE(plugin->SelectPreset(Slot("Master:Side:Cut Low,Lift High"), true));
  ExpectBands(*plugin, {{1, 1, 1, 4, 1, 0, 100, 0.7}, {2, 0, 0, 0, 0, 0, 50, 1}, {7, 1, 4, 4, 0, 3, 1000, 1},
                        {12, 0, 0, 0, 0, 0, 18000, 1}});

  ASSERT_TRUE(plugin->SelectPreset(Slot("Track:Stereo Panning"), true));
  ExpectBands(*plugin, {{1, 1, 0, 1, 0, 12, 100, 3}, {4, 1, 0, 2, 0, 12, 338, 3}, {11, 1, 0, 1, 0, 12, 5760, 3},
                        {12, 1, 0, 0, 0, -8, 720, 0.06}});

  ASSERT_TRUE(plugin->SelectPreset(Slot("Track:IDM Blocker SR@96kHz"), true));
  // The brickwall preset expects 0 here and this one 4, so the mode has to come from the preset as
  // well.
  EXPECT_EQ(plugin->ParameterAt(kFilterMode)->value, 4);
  ExpectBands(*plugin, {{4, 0, 0, 0, 0, 0, 10, 0.7}, {5, 1, 11, 0, 15, 0, 21000, 0.7}, {6, 0, 0, 0, 0, 0, 48000, 0.7}});
}

// Presets carry the band settings and the two processing modes only: the scale, the output gain,
// the solos and the display stay as the user left them.
TEST_F(PellinorPresets, APresetKeepsWhatPresetsDoNotCarry) {
  PellinorPtr plugin = Make();
  plugin->SetParameterFromHost(kGuiScale, 1.0);
  plugin->SetParameterFromHost(kOutputGain, 0.3);
  // Alternating solos, 0 for the first band and 1 for the second, so that a preset writing one
  // value to all of them is noticed whichever value it is.
  for (int b = 0; b < kBands; ++b) plugin->SetParameterFromHost(BandParam(b, kFilterSolo), b % 2);
  plugin->SetParameterFromHost(kFScale, 0.4);
  // Read back after the settings, because a parameter holds its plain value and not the 0 to 1
  // number the host sends.
  const std::vector<double> before = Values(*plugin);
  ASSERT_TRUE(plugin->SelectPreset(Slot("Track:Hum 50Hz"), true));
  EXPECT_EQ(plugin->ParameterAt(kGuiScale)->value, before[kGuiScale]);
  EXPECT_EQ(plugin->ParameterAt(kOutputGain)->value, before[kOutputGain]);
  EXPECT_EQ(plugin->ParameterAt(kFScale)->value, before[kFScale]);
  for (int b = 0; b < kBands; ++b)
    EXPECT_EQ(plugin->ParameterAt(BandParam(b, kFilterSolo))->value, before[BandParam(b, kFilterSolo)]) << b;
  // Index 2 is the third band: 50 x 2 = 100, which shows that the preset did load.
  EXPECT_EQ(plugin->ParameterAt(BandParam(2, kFilterFreq))->value, 100);
  // The band state follows the preset.
  EXPECT_EQ(plugin->bands.active[1], 1);
  // The band state is indexed from 0 like BandParam, so this is band 2.
  EXPECT_EQ(plugin->bands.type[1], 8);
  EXPECT_EQ(plugin->bands.frequency[4], 200);
}

// Each named preset is its own setting, and sets every band.
TEST_F(PellinorPresets, TheNamedPresetsDifferFromEachOther) {
  PellinorPtr plugin = Make();
  // insert reports false when an equal vector is already in the set, so one pass finds any pair of
  // equal presets.
  std::set<std::vector<double>> seen;
  for (int slot = 1; slot < 16; ++slot) {
    ASSERT_TRUE(plugin->SelectPreset(slot, true));
    std::vector<double> named;
    int active = 0;
    // The table ends at an entry whose text is null. Two presets that differ only in a parameter
    // outside the table would count as equal.
    for (const PresetParamEntry* entry = kNamedParameterTable; entry->text; ++entry)
      named.push_back(plugin->ParameterAt(entry->index)->value);
    for (int b = 0; b < kBands; ++b) active += int(plugin->ParameterAt(BandParam(b, kFilterActive))->value);
    EXPECT_GT(active, 0) << kNames[slot];
    EXPECT_TRUE(seen.insert(named).second) << kNames[slot];
  }
}

// A saved default preset is the new instance's setting and its "Init"; a damaged one or a
// preset file of any bytes changes nothing.
TEST_F(PellinorPresets, TheDefaultPresetFileAndBadPresetFiles) {
  {
    // This instance ends with the block, so what the next one holds has come through the saved
    // file.
    PellinorPtr plugin = Make();
    plugin->SetParameterFromHost(BandParam(3, kFilterGain), 0.75);
    plugin->SetParameterFromHost(kLinkEq, 0.0);
    ASSERT_TRUE(plugin->SaveDefaultPreset(plugin->FormatDataFolder().Get()));
  }
  PellinorPtr plugin = Make();
  // The host's 0.75 is held as 24.0, in the parameter and in the band state alike.
  EXPECT_EQ(plugin->ParameterAt(BandParam(3, kFilterGain))->value, 24.0);
  EXPECT_EQ(plugin->bands.gain[3], 24.0);
  EXPECT_EQ(plugin->mirror.linkEq, 0);
  EXPECT_STREQ(plugin->PresetName(0), "Init");
  // The folders are copied into strings because the plug-in is released before the files are
  // written.
  const std::string folder = plugin->FormatDataFolder().Get();
  const std::string userFolder = plugin->ProductDataFolder().Get();
  plugin.reset();

  // The length is given because the first byte is zero: without it the string would end there and
  // the file would be empty.
  WriteFile(folder + "default.tps", std::string("\x00\xff<?xml garbage", 15));
  const std::string longName(300, 'x');
  WriteFile(userFolder + longName.substr(0, 200) + ".tps", "<PresetXMLTree version=\"1\"><Preset");
  WriteFile(userFolder + "Valid name.tps", std::string(5000, '\x7f'));
  plugin = Make();
  for (int i = 0; i < plugin->NumParameters(); ++i)
    EXPECT_EQ(plugin->ParameterAt(i)->value, plugin->ParameterAt(i)->defaultValue) << plugin->ParameterAt(i)->Name();
  // Their slots are listed, empty: choosing one keeps the settings.
  ASSERT_EQ(plugin->NumPresets(), 18);
  // The count of 18 is the 16 built-in slots and the two files in the user folder; default.tps
  // adds no slot of its own.
  const std::vector<double> values = Values(*plugin);
  for (int i = 16; i < 18; ++i) {
    EXPECT_LE(std::string(plugin->PresetName(i)).size(), 255u);
    EXPECT_FALSE(plugin->PresetAt(i)->initialised);
    plugin->SelectPreset(i, true);
    EXPECT_EQ(Values(*plugin), values);
  }
}

// A default preset with every value away from its default plays as those values set by a host.
// Left at their defaults: what replaces the output (the dry signal of "A/B", the solos).
TEST_F(PellinorPresets, TheSavedDefaultPresetPlaysAsTheSameValuesSetByAHost) {
  std::vector<int> kept = {kAb};
  // A solo's parameter index is its offset plus one stride of kFilterParams for each band before
  // it.
  for (int b = 0; b < kBands; ++b) kept.push_back(kFilterSolo + b * kFilterParams);
  product_signals::ExpectTheDefaultPresetPlaysAsAHostsValues<Pellinor>(kept, {}, 48000);
}

}  // namespace
