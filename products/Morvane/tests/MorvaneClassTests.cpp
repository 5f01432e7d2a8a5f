/*
 * Checks the plug-in as a host meets it: identity and channel counts, parameter declarations and
 * display texts, the parameters presets store, and how the processing set-up, buffers and GUI size
 * respond to changes. Each test makes its own plug-in, one through the factory and the others
 * through the fixture's Make, then reads the results from its members. The mode test writes the
 * offline flag and parameters first, runs a set-up or an activation, and only then reads what was
 * chosen. Expected values are written out by hand, so a change to a parameter's declaration has to
 * be repeated in the tables here.
 */
#include <cmath>
#include <set>
#include <string>

#include "framework/core/FourCharCode.h"
#include "products/Morvane/tests/MorvaneTesting.h"

namespace {

using namespace morvane;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class MorvaneClass : public MorvaneTest {};

TEST_F(MorvaneClass, TheFactoryHandsTheHostContextToTheWrapperWithTheProductsValues) {
  int context = 0;
  // Only the address of context matters, as the test compares pointers. Declared before the
  // plug-in, it is also destroyed after it.
  MorvanePtr plugin(static_cast<Morvane*>(CreatePlugin(&context)));
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(plugin->hostContext, &context);
  EXPECT_EQ(plugin->extras.hostParameterCount, 129);
  EXPECT_EQ(plugin->extras.sideChainChannels, 2);
  EXPECT_EQ(plugin->NumParameters(), 129);
  EXPECT_STREQ(plugin->effectName, "Morvane");
  EXPECT_STREQ(plugin->productName, "");
  EXPECT_STREQ(plugin->makerName, "Quenfield");
  EXPECT_STREQ(plugin->productText.Get(), "Morvane");
  EXPECT_STREQ(plugin->vendorText.Get(), "Quenfield");
  EXPECT_STREQ(plugin->versionText.Get(), "1.3.1");
  // The same version as the text, one byte per part: 1 * 65536 + 3 * 256 + 1 = 66305 for 1.3.1.
  EXPECT_EQ(plugin->version, 66305);
  EXPECT_EQ(plugin->uniqueId, FourCharCode("QV34"));
  EXPECT_EQ(plugin->makerId, FourCharCode("QVXL"));
  // The two main channels plus the two side-chain channels checked above.
  EXPECT_EQ(plugin->NumInputs(), 4);
  EXPECT_EQ(plugin->NumOutputs(), 2);
  // The engine's latency from the start, with no notice: no host has read another.
  EXPECT_EQ(plugin->latency, 1536);
  EXPECT_TRUE(plugin->CallsOf(HostCallKind::ChangeLatency).empty());
  EXPECT_TRUE(plugin->doesChunks);
  EXPECT_FALSE(plugin->takesMidi);
  EXPECT_FALSE(plugin->isInstrument);
  EXPECT_TRUE(plugin->xmlState);
  EXPECT_TRUE(plugin->ReservedQuery());
  EXPECT_NE(plugin->editor, nullptr);
}

// Name, kind, default, range, step, unit and value texts, one row per kind of parameter.
TEST_F(MorvaneClass, ParametersAsDeclared) {
  MorvanePtr plugin = Make();
  // Bands count from 0 in BandParam but from 1 in the names, so BandParam(11, kFilterType) is
  // "Type 12". Stepped parameters have a text for each value: a range of 0 to 6 in steps of 1
  // gives 7. Continuous ones have texts for special values only, or none: Vrd Attack has 2, for
  // its two ends.
  const struct {
    int index;
    const char* name;
    double defaultValue, minimum, maximum, step;
    const char* unit;
    int texts;
  } rows[] = {
      {kGuiScale, "GUI Scale", 2, 0, 6, 1, "", 7},
      {kOsMode, "OS Mode", 0, 0, 2, 1, "", 3},
      {kAb, "AB", 0, 0, 1, 1, "", 2},
      {kFilterMode, "Filter Mode", 0, 0, 1, 1, "", 2},
      {BandParam(0, kFilterActive), "Active 1", 0, 0, 1, 1, "", 2},
      {BandParam(11, kFilterType), "Type 12", 0, 0, 16, 1, "", 17},
      {BandParam(4, kFilterSource), "ChMode 5", 0, 0, 2, 1, "", 3},
      {BandParam(2, kFilterSlope), "Slope 3", 0, 0, 15, 1, "", 16},
      {BandParam(7, kFilterGain), "Gain 8", 0, -48, 30, 0.01, "dB", 0},
      {BandParam(0, kFilterFreq), "Freq 1", 50, 50, 20000, 0.001, "Hz", 0},
      {BandParam(6, kFilterFreq), "Freq 7", 1000, 50, 20000, 0.001, "Hz", 0},
      {BandParam(11, kFilterFreq), "Freq 12", 18000, 50, 20000, 0.001, "Hz", 0},
      {BandParam(9, kFilterQ), "Q 10", 0.7, 0.01, 30, 0.001, "", 0},
      {BandParam(1, kFilterSolo), "Solo 2", 0, 0, 1, 1, "", 2},
      {kOutputGain, "Output Gain", 0, -48, 48, 0.1, "dB", 0},
      {kVrdThreshold, "Vrd Threshold", 0, -60, 30, 0.1, "dB", 0},
      {kVrdAttack, "Vrd Attack", 25, 0, 100, 0.1, "%", 2},
      {kVrdRelease, "Vrd Release", 25, 0, 100, 0.1, "%", 2},
      {kVrdSelectivity, "Vrd Selectivity", 85, 0, 100, 1, "%", 2},
      {kVrdSlope, "Vrd Slope", 3, -9, 9, 0.1, "db", 0},
      {kVrdQuality, "Vrd Quality Mode", 1, 0, 4, 1, "", 5},
      {kVrdMix, "Vrd Mix", 100, 0, 100, 1, "%", 2},
      {kVrdChannelLink, "Vrd Channel Link", 75, 0, 100, 1, "%", 0},
      {kScToggle, "SC Toggle", 0, 0, 1, 1, "", 2},
      {kScMonitorToggle, "SC Monitor Toggle", 0, 0, 1, 1, "", 2},
      {kVrdGrStrength, "Vrd GR Strength", 1, 0.1, 10, 0.1, "", 0},
      {kVrdMaxGr, "Vrd Max GR", -90, -90, 0, 0.1, "", 1},
      {kVrdQualityOffline, "Vrd Offline Quality Mode", 0, 0, 5, 1, "", 6},
      {kOsModeOffline, "OS Offline Mode", 0, 0, 3, 1, "", 4},
      {kVrdLinkQualityToRate, "Link Quality to SRate", 0, 0, 1, 1, "", 2},
      {kParameterAb, "Parameter AB", 0, 0, 1, 1, "", 2},
      {kAnalyzerSource, "Analyzer Mode", 0, 0, 4, 1, "", 5},
      {kMainMeterMode, "Main Meter Mode", 0, 0, 4, 1, "", 5},
      {kMainMeterChannelMode, "Main Meter Channel Mode", 0, 0, 5, 1, "", 6},
      {kFennickLiteMode, "Fennick Lite Mode", 0, 0, 2, 1, "", 3},
      {kDeltaMonitor, "Delta Monitor", 0, 0, 1, 1, "", 2},
      {kCurrentFilterNr, "Current filter nr", 6, 0, 11, 1, "", 12},
      {kShowFilterParameter, "Show Filter Parameter", 1, 0, 1, 1, "", 2},
      {kEqCheatSheet, "EQ Cheat Sheet", 0, 0, 14, 1, "", 15},
      {kToggleTooltips, "Toggle Tooltips", 1, 0, 1, 1, "", 2},
      {kEqScale, "EQ Scale", 36, 1, 100, 1, "%", 0},
      {kGScale, "GScale", 36, 1, 100, 1, "%", 0},
      {kShowSpectrumSlope, "Show Spectrum Slope", 1, 0, 1, 1, "", 2},
  };
  for (const auto& row : rows) {
    const IParamValue* p = plugin->ParameterAt(row.index);
    EXPECT_STREQ(p->Name(), row.name) << row.index;
    EXPECT_EQ(p->defaultValue, row.defaultValue) << row.name;
    // Nothing has been set since the plug-in was made, so the current value must still be the
    // default.
    EXPECT_EQ(p->value, row.defaultValue) << row.name;
    EXPECT_EQ(p->minimum, row.minimum) << row.name;
    EXPECT_EQ(p->maximum, row.maximum) << row.name;
    EXPECT_EQ(p->step, row.step) << row.name;
    EXPECT_STREQ(p->unitLabel, row.unit) << row.name;
    EXPECT_EQ(p->ValueTextCount(), row.texts) << row.name;
  }
  std::set<std::string> names;
  for (int i = 0; i < plugin->NumParameters(); ++i) {
    // insert reports false in second when the name is already in the set, so a duplicate fails at
    // the index of its second use.
    EXPECT_TRUE(names.insert(plugin->ParameterAt(i)->Name()).second) << i;
    // Folds the index of a parameter in any band onto the same parameter of the first band, so one
    // comparison serves all bands. Below kFilterActive the remainder would be negative and the
    // result meaningless; the range test on i in the next statement rules those indices out.
    const int offset = (i - kFilterActive) % kFilterParams + kFilterActive;
    // Three groups are continuous: gain to Q within each band, the run from output gain to channel
    // link except the quality mode, and four single parameters. Everything else must be an enum,
    // so a new continuous parameter outside these ranges has to be added here.
    const bool continuous = (i >= kFilterActive && i < kOutputGain && offset >= kFilterGain && offset <= kFilterQ) ||
                            (i >= kOutputGain && i <= kVrdChannelLink && i != kVrdQuality) || i == kVrdGrStrength ||
                            i == kVrdMaxGr || i == kEqScale || i == kGScale;
    EXPECT_EQ(plugin->ParameterAt(i)->type, continuous ? kParamDouble : kParamEnum) << plugin->ParameterAt(i)->Name();
  }
}

TEST_F(MorvaneClass, DisplayTexts) {
  MorvanePtr plugin = Make();
  // Values are in plain units, not normalized. Special texts belong to exact values: Max GR shows
  // "OFF" at -90 but the number at -89.9. The filter number is stored from 0 and shown from 1, so
  // 6 reads "7". The space in " 6 dB" is part of the expected text.
  const struct {
    int index;
    double value;
    const char* text;
  } cases[] = {
      {BandParam(0, kFilterSlope), 0, " 6 dB"},
      {BandParam(0, kFilterSlope), 15, "96 dB"},
      {BandParam(5, kFilterType), 9, "Gain"},
      {BandParam(5, kFilterType), 16, "D-Band Pass"},
      {BandParam(3, kFilterSource), 2, "Right/Side"},
      {kVrdMaxGr, -90, "OFF"},
      {kVrdMaxGr, -89.9, "-89.9"},
      {kCurrentFilterNr, 6, "7"},
      {kCurrentFilterNr, 11, "12"},
      {kVrdAttack, 0, "Fast"},
      {kVrdAttack, 100, "Slow"},
      {kVrdSelectivity, 100, "Sharp"},
      {kVrdMix, 0, "Dry"},
      {kGuiScale, 2, "100%"},
      {kEqCheatSheet, 14, "Drums:HiHat Cymbals"},
      {kFennickLiteMode, 2, "Fennick Lite slow"},
      {kVrdQualityOffline, 5, "Ultra 2"},
      {kOsModeOffline, 3, "4x"},
      {kMainMeterChannelMode, 5, "Off"},
      {kScToggle, 1, "On"},
      {kAb, 1, "on"},
      {kVrdSlope, 3, "3.0"},
      {BandParam(1, kFilterGain), -3.25, "-3.25"},
  };
  for (const auto& c : cases) {
    char text[kParamDisplaySize];
    plugin->ParameterAt(c.index)->FormatDisplay(c.value, false, text, true);
    EXPECT_STREQ(text, c.text) << plugin->ParameterAt(c.index)->Name() << " " << c.value;
  }
  // UnitLabel takes no value as an argument, so the parameter itself is given one first.
  plugin->ParameterAt(kVrdSlope)->value = 3;
  EXPECT_STREQ(plugin->ParameterAt(kVrdSlope)->UnitLabel(), "db");
}

TEST_F(MorvaneClass, PresetsCarryTheTablesParametersOnly) {
  MorvanePtr plugin = Make();
  int entries = 0;
  std::set<int> listed;
  // A null text ends the table. The loop counts rows and collects their indices for the comparison
  // below.
  for (const PresetParamEntry* entry = kPresetParamTable; entry->text; ++entry, ++entries) listed.insert(entry->index);
  EXPECT_EQ(entries, 100);
  EXPECT_STREQ(kPresetParamTable[0].text, "kFilter_Active+0*FILTER_PARAM");
  EXPECT_STREQ(kPresetParamTable[83].text, "kFilter_Q+11*FILTER_PARAM");
  // Written as a plain number, so a parameter inserted ahead of the last band's Q fails here even
  // though the named constants would move along with it.
  EXPECT_EQ(kPresetParamTable[83].index, 98);
  EXPECT_STREQ(kPresetParamTable[99].text, "kvrd_linksratequality");
  // Works both ways: a listed parameter must carry the store flag, and one that is not listed must
  // not.
  for (int i = 0; i < plugin->NumParameters(); ++i)
    EXPECT_EQ(plugin->ParameterAt(i)->storeFlag, listed.count(i) == 1) << plugin->ParameterAt(i)->Name();
}

// The oversampling factor, quality mode and editor frame rate a reset or an activation sets up,
// online and while the host renders offline.
TEST_F(MorvaneClass, ProcessingModeOnlineAndOffline) {
  // Online, OS mode n gives factor 2^n and quality is used as it stands. Offline, a 0 in an
  // offline parameter falls back to the online one, and other values count from 1: osOffline 3
  // gives 2^(3-1) = 4 and qualityOffline 5 gives quality 4. The third row shows the fallback:
  // osMode 1 and quality 2 give factor 2 and quality 2.
  const struct {
    bool offline;
    int osMode, quality, osOffline, qualityOffline;
    int factor, usedQuality, frameRate;
  } cases[] = {
      {false, 0, 1, 3, 5, 1, 1, 60}, {false, 2, 3, 1, 1, 4, 3, 60}, {true, 1, 2, 0, 0, 2, 2, 6},
      {true, 0, 0, 3, 5, 4, 4, 6},   {true, 2, 4, 1, 1, 1, 0, 6},   {true, 2, 3, 2, 3, 2, 2, 6},
  };
  MorvanePtr plugin = Make();
  for (const auto& c : cases) {
    plugin->hostOffline = c.offline;
    // The host's entry point takes 0 to 1, so each index is divided by its parameter's maximum: 2,
    // 4, 3 and 5.
    plugin->SetParameterFromHost(kOsMode, c.osMode / 2.0);
    plugin->SetParameterFromHost(kVrdQuality, c.quality / 4.0);
    plugin->SetParameterFromHost(kOsModeOffline, c.osOffline / 3.0);
    plugin->SetParameterFromHost(kVrdQualityOffline, c.qualityOffline / 5.0);
    for (bool byActivation : {false, true}) {
      // No row expects -1, so a path that fails to set either field cannot pass on what the
      // previous round left.
      plugin->oversampling = plugin->quality = -1;
      if (byActivation)
        plugin->SetActive(true);
      else
        plugin->IFxWrapper::Setup(48000.0, 512);
      EXPECT_EQ(plugin->oversampling, c.factor) << c.offline << c.osMode << c.osOffline;
      EXPECT_EQ(plugin->quality, c.usedQuality) << c.offline << c.quality << c.qualityOffline;
      EXPECT_EQ(plugin->editorFrameRate, c.frameRate);
    }
  }
  EXPECT_EQ(plugin->processingRate, 48000.0);
  EXPECT_EQ(plugin->maxBlockSize, 512);
  // Deactivation leaves the set-up as it was.
  plugin->hostOffline = false;
  // The last row was offline with OS mode 2. Were the mode worked out again now that the host is
  // online, the factor would become 4 and the frame rate 60; the checks expect the old 2 and 6.
  plugin->SetActive(false);
  EXPECT_EQ(plugin->oversampling, 2);
  EXPECT_EQ(plugin->editorFrameRate, 6);
}

TEST_F(MorvaneClass, TheBufferSetsOutliveResetsOfAnyRateAndBlockSize) {
  MorvanePtr plugin = Make();
  // The buffers must exist before the first Setup, as soon as the plug-in is made.
  for (double** set : plugin->bufferSets) ASSERT_NE(set, nullptr);
  // Kept to show by address that later set-ups neither replace nor move the first set.
  double** first = plugin->bufferSets[0];
  plugin->IFxWrapper::Setup(44100.0, 256);
  // Each buffer holds exactly the 256 frames passed to the block call below.
  std::vector<double> left(256), right(256), outLeft(256), outRight(256);
  double* inputs[] = {left.data(), right.data()};
  double* outputs[] = {outLeft.data(), outRight.data()};
  ASSERT_TRUE(plugin->ProcessDoubleBlock(inputs, 2, outputs, 2, 256));

  // The processing runs in slices of its own length, whatever block the host declares.
  plugin->IFxWrapper::Setup(44100.0, 8192);
  EXPECT_EQ(plugin->bufferSets[0], first);
  EXPECT_EQ(plugin->numInputsConnected, 2);  // no side chain connected
  EXPECT_EQ(plugin->numOutputsConnected, 2);
  EXPECT_EQ(plugin->maxBlockSize, 8192);
  // Goes back to a small block at another rate, so shrinking is covered as well as growing.
  plugin->IFxWrapper::Setup(48000.0, 256);
  EXPECT_EQ(plugin->processingRate, 48000.0);
  EXPECT_EQ(plugin->bufferSets[0], first);
}

TEST_F(MorvaneClass, TheGuiScaleSizesTheEditor) {
  MorvanePtr plugin = Make();
  // The default scale, index 2, is 100%: 872 by 450. Index 0 halves both, to 436 by 225.
  EXPECT_EQ(plugin->ScaledWidth(), 872);
  EXPECT_EQ(plugin->ScaledHeight(), 450);
  plugin->SetParameterFromHost(kGuiScale, 0.0);
  EXPECT_EQ(plugin->ScaledWidth(), 436);
  EXPECT_EQ(plugin->ScaledHeight(), 225);
  // The scaled size changes at once, while the resize itself is only marked as due.
  EXPECT_TRUE(plugin->resizePending);
  plugin->GuiOpened();
  EXPECT_TRUE(plugin->editorOpen);
  plugin->GuiClosing();
  EXPECT_FALSE(plugin->editorOpen);
}

}  // namespace
