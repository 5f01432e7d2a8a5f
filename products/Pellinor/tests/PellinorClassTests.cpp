/*
 * Pins down what a newly made Pellinor declares: its identity and channel layouts, its parameters
 * with their ranges and texts, and the table of parameters that presets carry. The tests compare
 * tables of literal values with a fresh instance, so a changed default, name or index shows up as
 * a failing row. The order of the parameters counts as well as their content, because several
 * indices are written as plain numbers. One last check is handed to a helper shared through
 * EqProductChecks.h.
 */
#include <set>
#include <string>

#include "framework/core/FourCharCode.h"
#include "products/Pellinor/tests/PellinorTesting.h"
#include "products/Pellinor/dsp/testing/EqProductChecks.h"

namespace {

using namespace pellinor;

class PellinorClass : public PellinorTest {};

TEST_F(PellinorClass, ANewInstanceDeclaresWhatTheHostReads) {
  // Only the address of this variable matters: it has to come back unchanged as the instance's
  // host context.
  int context = 0;
  PellinorPtr plugin(static_cast<Pellinor*>(CreatePlugin(&context)));
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(plugin->hostContext, &context);
  // The count is declared in two places, here and in NumParameters below, and both have to change
  // when a parameter is added.
  EXPECT_EQ(plugin->extras.hostParameterCount, 138);
  EXPECT_EQ(plugin->extras.sideChainChannels, 0);
  EXPECT_EQ(plugin->NumParameters(), 138);
  EXPECT_STREQ(plugin->effectName, "Pellinor");
  EXPECT_STREQ(plugin->productName, "");
  EXPECT_STREQ(plugin->makerName, "Quenfield");
  EXPECT_STREQ(plugin->vendorText.Get(), "Quenfield");
  EXPECT_STREQ(plugin->productText.Get(), "Pellinor");
  EXPECT_STREQ(plugin->versionText.Get(), "3.1.3");
  // One byte for each part of the version: 3 << 16, 1 << 8 and 3 give 0x00030103, which has to
  // move together with the text 3.1.3 above.
  EXPECT_EQ(plugin->version, 0x00030103);
  EXPECT_EQ(plugin->uniqueId, FourCharCode("QV30"));
  EXPECT_EQ(plugin->makerId, FourCharCode("QVXL"));
  ASSERT_EQ(plugin->channelLayouts.Count(), 2);
  EXPECT_EQ(plugin->NumInputs(), 2);
  EXPECT_EQ(plugin->NumOutputs(), 2);
  // Mono to mono and stereo to stereo are the two layouts; folding two inputs into one output is
  // refused.
  EXPECT_TRUE(plugin->LegalIO(1, 1));
  EXPECT_TRUE(plugin->LegalIO(2, 2));
  EXPECT_FALSE(plugin->LegalIO(2, 1));
  EXPECT_EQ(plugin->latency, 0);
  EXPECT_TRUE(plugin->doesChunks);
  EXPECT_FALSE(plugin->takesMidi);
  EXPECT_FALSE(plugin->isInstrument);
  EXPECT_TRUE(plugin->xmlState);
  EXPECT_TRUE(plugin->ReservedQuery());
  EXPECT_NE(plugin->editor, nullptr);
  // "Init" and the fifteen named presets, before any user preset.
  ASSERT_EQ(plugin->NumPresets(), 16);
  EXPECT_STREQ(plugin->PresetName(0), "Init");
  EXPECT_STREQ(plugin->PresetName(15), "Track:Stereo Enhancer");
  // This count leaves out "Init", which sits at index 0: 16 presets less 1 give 15.
  EXPECT_EQ(plugin->FactoryPresetCount(), 15);
}

// Name, kind, default, range, step, unit, shape and value texts, a row per kind of parameter.
TEST_F(PellinorClass, ParametersAsDeclared) {
  PellinorPtr plugin = Make();
  // Bands count from 0 in BandParam and from 1 in the names, so band 11 is "Type 12". The plain
  // indices 24 and 97 hold the layout in place: with bands starting at 4 and taking eight indices
  // each, the gain of band 2 is 4 + 2 * 8 + 4 = 24 and the frequency of band 11 is 4 + 11 * 8 + 5
  // = 97.
  const struct {
    int index;
    const char* name;
    double defaultValue, minimum, maximum, step, shape;
    const char* unit;
    // How many values have a text of their own: 16 for a type running from 0 to 15, none for a
    // plain number such as a gain. The analyser speed has a single one, shown at 9999.
    int texts;
  } rows[] = {
      {kGuiScale, "GUI Scale", 2, 0, 6, 1, 1, "", 7},
      {kOsMode, "OS Mode", 0, 0, 2, 1, 1, "", 3},
      {kAb, "AB", 1, 0, 1, 1, 1, "", 2},
      {kFilterMode, "Filter Mode", 0, 0, 6, 1, 1, "", 7},
      {BandParam(0, kFilterActive), "Active 1", 0, 0, 1, 1, 1, "", 2},
      {BandParam(11, kFilterType), "Type 12", 0, 0, 15, 1, 1, "", 16},
      {BandParam(4, kFilterSource), "ChMode 5", 0, 0, 4, 1, 1, "", 5},
      {BandParam(2, kFilterSlope), "Slope 3", 0, 0, 15, 1, 1, "", 16},
      {24, "Gain 3", 0, -48, 48, 0.01, 1, "dB", 0},
      {BandParam(0, kFilterFreq), "Freq 1", 30, 10, 48000, 0.001, 3.6812412373755876, "Hz", 0},
      {BandParam(6, kFilterFreq), "Freq 7", 1000, 10, 48000, 0.001, 3.6812412373755876, "Hz", 0},
      {97, "Freq 12", 18000, 10, 48000, 0.001, 3.6812412373755876, "Hz", 0},
      {BandParam(9, kFilterQ), "Q 10", 0.7, 0.01, 100, 0.001, 4.0, "", 0},
      {BandParam(1, kFilterSolo), "Solo 2", 0, 0, 1, 1, 1, "", 2},
      {kFScale, "FScale", 100, 1, 100, 1, 1, "%", 0},
      {kFOffset, "FOffset", 30, 0, 100, 1, 1, "%", 0},
      {kGScale, "GScale", 100, 1, 100, 1, 1, "%", 0},
      {kDbOffset, "DBOffset", 0, -60, 60, 0.1, 1, "dB", 0},
      {kSpectrumSlope, "Slope", 0, -9, 9, 0.1, 1, "%", 0},
      {kPreFilterSpectrum, "Pre Filter Spectrum", 1, 0, 1, 1, 1, "", 2},
      {kPostFilterSpectrum, "Post Filter Spectrum", 1, 0, 1, 1, 1, "", 2},
      {kHold, "Hold", 0, 0, 1, 1, 1, "", 2},
      {kAnalyzerMode, "Analyzer Mode", 0, 0, 4, 1, 1, "", 5},
      {kPhase, "Phase", 0, 0, 1, 1, 1, "", 2},
      {kOutputGain, "Output Gain", 0, -48, 48, 0.1, 1, "dB", 0},
      {kShowReference, "Show Reference", 0, 0, 1, 1, 1, "", 2},
      {kRefAgv, "Ref AGV", 0, -60, 60, 0.1, 1, "dB", 0},
      {kAnalyzerShowGrid, "AnalyzerShowGrid", 1, 0, 1, 1, 1, "", 2},
      {kAnalyzerSpeed, "Analyzer Speed", 1000, 1, 9999, 1, 3.9999565683801923, "ms", 1},
      {kShowAddEqCurves, "Show Add EQ Curves", 1, 0, 1, 1, 1, "", 2},
      {kShowMusicalNote, "Show Musical Note", 0, 0, 1, 1, 1, "", 2},
      {kEqCheatSheet, "EQ Cheat Sheet", 0, 0, 14, 1, 1, "", 15},
      {kLargeScope, "Large Scope", 0, 0, 1, 1, 1, "", 2},
      {kLinkEq, "Link EQ", 1, 0, 1, 1, 1, "", 2},
      {kEqScale, "EQ Scale", 100, 1, 100, 1, 1, "%", 0},
      {kShowCurveAll, "Show Curve All", 1, 0, 1, 1, 1, "", 2},
      {kShowCurveAll + 1, "Show Curve Left", 0, 0, 1, 1, 1, "", 2},
      {kShowCurveSide, "Show Curve Side", 0, 0, 1, 1, 1, "", 2},
      {kSmoothSpectrumCurve, "Smooth Spectrum Curve", 0, 0, 2, 1, 1, "", 3},
      {kShowOnlySelectedCurve, "Show only selected curve", 0, 0, 1, 1, 1, "", 2},
      {kShowMax, "Show Max", 0, 0, 1, 1, 1, "", 2},
      {kHiResAnalyzer, "HiRes Analyzer", 0, 0, 1, 1, 1, "", 2},
      {kFrequencyTracking, "Frequency Tracking", 0, 0, 2, 1, 1, "", 3},
      {kSpectrogramMode, "Spectrogram Mode", 0, 0, 2, 1, 1, "", 3},
      {kPredictivePostSpectrum, "Predictive Post Spectrum", 0, 0, 1, 1, 1, "", 2},
      {kDeltaSpectrum, "Show Delta Spectrum", 0, 0, 1, 1, 1, "", 2},
      {kMainMeterMode, "Main Meter Mode", 0, 0, 4, 1, 1, "", 5},
      {kMainMeterChannelMode, "Main Meter Channel Mode", 0, 0, 5, 1, 1, "", 6},
      {kFennickLiteMode, "Fennick Lite Mode", 0, 0, 2, 1, 1, "", 3},
      {kToggleTooltips, "Toggle Tooltips", 1, 0, 1, 1, 1, "", 2},
  };
  for (const auto& row : rows) {
    const IParamValue* p = plugin->ParameterAt(row.index);
    EXPECT_STREQ(p->Name(), row.name) << row.index;
    EXPECT_EQ(p->defaultValue, row.defaultValue) << row.name;
    // A new instance starts with each of these parameters at its default.
    EXPECT_EQ(p->value, row.defaultValue) << row.name;
    EXPECT_EQ(p->minimum, row.minimum) << row.name;
    EXPECT_EQ(p->maximum, row.maximum) << row.name;
    EXPECT_EQ(p->step, row.step) << row.name;
    // Compared exactly, like the other numbers, so a shape worked out in another way may fail by
    // its last digit.
    EXPECT_EQ(p->shape, row.shape) << row.name;
    EXPECT_STREQ(p->unitLabel, row.unit) << row.name;
    EXPECT_EQ(p->ValueTextCount(), row.texts) << row.name;
  }
  // Every name its own, within the 31 characters a host is shown, and every parameter typed.
  std::set<std::string> names;
  // This loop runs over all the parameters, including those without a row above. The insertion
  // reports false for a name already in the set, which is how a duplicate is caught.
  for (int i = 0; i < plugin->NumParameters(); ++i) {
    const IParamValue* p = plugin->ParameterAt(i);
    EXPECT_TRUE(names.insert(p->Name()).second) << i;
    EXPECT_GT(std::string(p->Name()).size(), 0u) << i;
    EXPECT_LE(std::string(p->Name()).size(), 31u) << i;
    EXPECT_NE(p->type, kParamUntyped) << p->Name();
  }
}

TEST_F(PellinorClass, ValueTexts) {
  PellinorPtr plugin = Make();
  const struct {
    int index;
    // In the parameter's own range, such as 9999 for the speed, not a fraction from 0 to 1.
    double value;
    const char* text;
  } rows[] = {
      {kGuiScale, 2, "100%"},
      {kOsMode, 0, "Off"},
      {kFilterMode, 0, "Zero Latency"},
      {kFilterMode, 6, "LinearPhase Max"},
      {kAb, 1, "on"},
      {BandParam(0, kFilterType), 0, "A - Peak"},
      {BandParam(0, kFilterType), 15, "D - Band Pass"},
      {BandParam(3, kFilterSource), 4, "Side"},
      {BandParam(0, kFilterSlope), 0, " 6 dB"},
      {BandParam(0, kFilterSlope), 1, "12 dB"},
      {BandParam(0, kFilterSlope), 15, "96 dB"},
      {kAnalyzerSpeed, 9999, "AVG"},
      {kEqCheatSheet, 14, "Drums:HiHat Cymbals"},
      {kMainMeterChannelMode, 5, "Off"},
      {kFennickLiteMode, 1, "Fennick Lite fast"},
      {kToggleTooltips, 1, "on"},
  };
  for (const auto& row : rows) {
    char text[kParamDisplaySize];
    // The text is made for the row's value, whatever the parameter holds: the filter mode stands
    // at 0 while its value 6 is formatted. Slope texts go up by 6 dB a step, so value 15 reads 6 *
    // 16 = 96 dB, and the leading space of " 6 dB" is part of the text.
    plugin->ParameterAt(row.index)->FormatDisplay(row.value, false, text, true);
    EXPECT_STREQ(text, row.text) << plugin->ParameterAt(row.index)->Name() << " " << row.value;
  }
}

// The table of what presets carry: "OS Mode", "Filter Mode", then seven entries per band, in order.
TEST_F(PellinorClass, NamedParameterTable) {
  int entries = 0;
  std::set<int> listed;
  // An entry with a null text ends the table; without it the loop would run past the end.
  for (const PresetParamEntry* entry = kNamedParameterTable; entry->text; ++entry, ++entries)
    listed.insert(entry->index);
  // Two general entries and 7 for each of 12 bands make 86. The set having the same size shows
  // that no index is listed twice.
  EXPECT_EQ(entries, 86);
  EXPECT_EQ(listed.size(), 86u);
  EXPECT_STREQ(kNamedParameterTable[0].text, "kos_mode");
  EXPECT_EQ(kNamedParameterTable[0].index, 1);
  EXPECT_STREQ(kNamedParameterTable[1].text, "kFilterMode");
  EXPECT_EQ(kNamedParameterTable[1].index, 3);
  // The texts are compared letter by letter and never evaluated, so the sum inside them is part of
  // the spelling.
  EXPECT_STREQ(kNamedParameterTable[2].text, "kFilter_Active+0*FILTER_PARAM");
  EXPECT_EQ(kNamedParameterTable[2].index, 4);
  EXPECT_STREQ(kNamedParameterTable[6].text, "kFilter_Gain+0*FILTER_PARAM");
  // Two decimals match the gain's step of 0.01, as three match the Q's step of 0.001 in the last
  // entry.
  EXPECT_STREQ(kNamedParameterTable[6].format, "%.2lf");
  // The last entry is 2 + 11 * 7 + 6 = 85, while its parameter index is 4 + 11 * 8 + 6 = 98: the
  // table skips each band's solo, so the two numberings drift apart.
  EXPECT_STREQ(kNamedParameterTable[85].text, "kFilter_Q+11*FILTER_PARAM");
  EXPECT_EQ(kNamedParameterTable[85].index, 98);
  EXPECT_STREQ(kNamedParameterTable[85].format, "%.3lf");

  // The store flag is on exactly there: no solo, no display setting.
  PellinorPtr plugin = Make();
  // Checked both ways: the flag must be on for the 86 listed parameters and off for the other 52.
  // A new parameter therefore needs its flag and its table entry to agree.
  for (int i = 0; i < plugin->NumParameters(); ++i)
    EXPECT_EQ(plugin->ParameterAt(i)->storeFlag, listed.count(i) == 1) << plugin->ParameterAt(i)->Name();
}

TEST_F(PellinorClass, TheParametersBothEqualisersHaveReachTheirSettings) {
  PellinorPtr plugin = Make();
  // The test asserts nothing itself; the helper works on this test's own instance, so values it
  // changes do not carry over to another test.
  ExpectSharedParametersReachTheirSettings(*plugin);
}

}  // namespace
