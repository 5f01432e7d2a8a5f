// What a host reads of a Vardune instance: its identity and layouts, the parameter table, the
// parameters a preset carries, the factory presets and the latency it reports.
#include <cstring>
#include <string>
#include <vector>

#include "framework/core/FourCharCode.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/core/testing/ProductSignals.h"
#include "products/Vardune/tests/VarduneTesting.h"

namespace {

using namespace vardune;
using namespace product_signals;

TEST_F(VarduneTest, IdentityLayoutsAndEditorSize) {
  VardunePtr plugin = Make();
  EXPECT_STREQ(plugin->effectName, "Vardune");
  EXPECT_STREQ(plugin->makerName, "Quenfield");
  EXPECT_EQ(plugin->version, 0x030103);
  EXPECT_EQ(plugin->uniqueId, FourCharCode("QV33"));
  EXPECT_EQ(plugin->makerId, FourCharCode("QVXL"));
  EXPECT_TRUE(plugin->xmlState);
  EXPECT_EQ(plugin->latency, 0);
  // The VST builds' layouts: stereo, and stereo with a stereo key.
  EXPECT_TRUE(plugin->LegalIO(2, 2));
  // With four inputs against two outputs, ProcessSlice takes min(4, 2) = 2 channels as the main
  // signal and the remaining 4 - 2 = 2 as the key.
  EXPECT_TRUE(plugin->LegalIO(4, 2));
  // This is the widest layout. ProcessAudioBlock counts the connected ones among these pins, so a
  // stereo host without a key arrives there as two inputs, not four.
  EXPECT_EQ(plugin->NumInputs(), 4);
  EXPECT_EQ(plugin->NumOutputs(), 2);
  // An assertion that stops the test, because the next lines dereference the editor.
  ASSERT_NE(plugin->editor, nullptr);
  EXPECT_EQ(plugin->editor->width, 1060);
  EXPECT_EQ(plugin->editor->height, 696);
}

TEST_F(VarduneTest, ParameterTable) {
  VardunePtr plugin = Make();
  ASSERT_EQ(plugin->NumParameters(), 120);
  // One expected row of the table. BandParam counts bands from 0 while the names count from 1, so
  // BandParam(5, kType) is "Type 6".
  struct Case {
    int index;
    const char* name;
    int type;
    double defaultValue, minimum, maximum;
    int textValue;  // a value and its text, or -1
    const char* text;
  } cases[] = {
      {kGuiScale, "GUI Scale", kParamEnum, 2, 0, 6, 6, "200%"},
      {kOsMode, "OS Mode", kParamEnum, 0, 0, 2, 1, "2x"},
      {kAb, "AB", kParamInt, 1, 0, 1, -1, ""},
      {kAnalyzerMode, "Analyzer Mode", kParamEnum, 0, 0, 4, 4, "Side"},
      {BandParam(0, kActive), "Active 1", kParamInt, 0, 0, 2, -1, ""},
      {BandParam(0, kType), "Type 1", kParamEnum, 0, 0, 2, 1, "Peak EQ"},
      {BandParam(0, kFreq), "Freq 1", kParamDouble, 50, 10, 20000, -1, ""},
      {BandParam(1, kFreq), "Freq 2", kParamDouble, 150, 10, 20000, -1, ""},
      {BandParam(2, kAttack), "Attack 3", kParamDouble, 10, 0.1, 1000, -1, ""},  // log: raised to the step
      {BandParam(3, kRelease), "Release 4", kParamDouble, 11, 0.1, 1000, -1, ""},
      {BandParam(4, kRatio), "Ratio 5", kParamDouble, 2, 0.5, 50, -1, ""},
      {BandParam(5, kType), "Type 6", kParamEnum, 2, 0, 2, 2, "HighShelf"},
      {BandParam(5, kRange), "Range 6", kParamDouble, -9, -60, 0, -1, ""},
      {BandParam(5, kExtSc), "ExtSC 6", kParamEnum, 0, 0, 3, 2, "Side-Chain"},
      {kFScale, "FScale", kParamDouble, 100, 1, 100, -1, ""},
      {kDbOffset, "DBOffset", kParamDouble, 0, -60, 60, -1, ""},
      {kAnalyzerSpeed, "Analyzer Speed", kParamDouble, 1000, 1, 9999, 9999, "AVG"},
      {kEqCheatSheet, "EQ Cheat Sheet", kParamEnum, 0, 0, 14, 14, "Drums:HiHat Cymbals"},
      {kSmoothSpectrumCurve, "Smooth Spectrum Curve", kParamInt, 0, 0, 2, 1, "ISO Smoothed"},
      {kMix, "Mix", kParamDouble, 100, 0, 100, -1, ""},
      {kGrMeterMode, "GR Meter Mode", kParamInt, 0, 0, 2, 2, "3dB"},
      {kMainChannelMode, "Main Channel Mode", kParamEnum, 0, 0, 5, 5, "Off"},
      {kMonitor, "Monitor", kParamEnum, 0, 0, 1, 1, "On"},
      {kDeltaSpectrum, "Delta In/Out Spectrum", kParamInt, 0, 0, 1, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const IParamValue* p = plugin->ParameterAt(c.index);
    EXPECT_STREQ(p->Name(), c.name);
    EXPECT_EQ(p->type, c.type);
    EXPECT_DOUBLE_EQ(p->defaultValue, c.defaultValue);
    // Nothing has been set on this instance yet, so the current value must still be the default.
    EXPECT_DOUBLE_EQ(p->value, c.defaultValue);
    EXPECT_DOUBLE_EQ(p->minimum, c.minimum);
    EXPECT_DOUBLE_EQ(p->maximum, c.maximum);
    // Rows with -1 have no text to compare; their empty string is never looked at.
    if (c.textValue >= 0) {
      EXPECT_STREQ(p->ValueTextFor(c.textValue), c.text);
    }
  }
  // Every parameter has a name of its own: hosts and the XML state find them by it.
  for (int i = 0; i < plugin->NumParameters(); ++i) {
    EXPECT_NE(plugin->ParameterAt(i)->type, kParamUntyped) << i;
    // The lookup by name must lead back to the same index. If two parameters shared a name, the
    // lookup could return just one index for both, and the other would fail here.
    EXPECT_EQ(plugin->FindParameterByName(plugin->ParameterAt(i)->Name()), i) << i;
  }
  // The literal 81 pins the position itself. The rows above use the enum's constants and would
  // move along with it if a parameter were inserted, whereas this line fails.
  EXPECT_STREQ(plugin->ParameterAt(81)->Name(), "ExtSC 6");
  // A host's 0 ms attack is the raised minimum.
  Set(*plugin, BandParam(2, kAttack), 0);
  EXPECT_DOUBLE_EQ(plugin->ParameterAt(BandParam(2, kAttack))->value, 0.1);
  // The bands' mirror must receive the raised 0.1 as well, not the 0 that was asked for.
  EXPECT_DOUBLE_EQ(plugin->bands.attack[2], 0.1);
}

TEST_F(VarduneTest, PresetsCarryOsModeAndTheBandSettingsButSoloAndSideChain) {
  VardunePtr plugin = Make();
  int named = 0;
  for (int i = 0; i < plugin->NumParameters(); ++i) {
    // For an index before the first band the remainder is zero or negative, as C++ keeps the
    // dividend's sign. It is read below after band has been found true, so such values are not
    // used.
    const int setting = (i - kFirstBand) % kBandParams;
    const bool band = i >= kFirstBand && i < kFScale;
    const bool expected = i == kOsMode || (band && setting != kSolo && setting != kExtSc);
    EXPECT_EQ(plugin->ParameterAt(i)->storeFlag, expected) << plugin->ParameterAt(i)->Name();
    // The bool adds 0 or 1, which counts the parameters expected in a preset for the check against
    // the table's size.
    named += expected;
  }
  EXPECT_EQ(named, kNamedParameterCount);
  EXPECT_STREQ(kNamedParameterTable[0].text, "kos_mode");
  // The name is kept as the text of an expression, not its result. Its 5 is the zero-based band,
  // so the entry belongs to band 6, as the index checked next confirms.
  EXPECT_STREQ(kNamedParameterTable[66].text, "kFilter_MaxGR+5*FILTER_PARAM");
  EXPECT_EQ(kNamedParameterTable[66].index, BandParam(5, kRange));
  // A null text ends the table after entries 0 to 66: one for the OS mode and 66 for the bands,
  // which is eleven settings for each of six.
  EXPECT_EQ(kNamedParameterTable[67].text, nullptr);
}

TEST_F(VarduneTest, FactoryPresetsAndTheSelectiveLoadOfPresence) {
  VardunePtr plugin = Make();
  ASSERT_EQ(plugin->NumPresets(), 2);
  EXPECT_STREQ(plugin->PresetName(0), "Init");
  EXPECT_STREQ(plugin->PresetName(1), "Presence");
  // Init at index 0 counts as a preset but not as a factory preset, hence 1 here against 2 above.
  EXPECT_EQ(plugin->FactoryPresetCount(), 1);
  // Settings a preset does not carry stay as they are.
  const int kept[] = {BandParam(1, kSolo), BandParam(4, kExtSc), kOutputGain, kMix, kFScale, kGrMeterMode};
  // Paired by position with the indices above. Mix at 50 and FScale at 40 differ from their
  // defaults of 100, so a load that reset them would show.
  const double values[] = {1, 2, -6, 50, 40, 2};
  for (int k = 0; k < 6; ++k) Set(*plugin, kept[k], values[k]);
  ASSERT_TRUE(plugin->SelectPreset(1, true));
  for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(plugin->ParameterAt(kept[k])->value, values[k]) << kept[k];
  // The rows below follow this member order. Makeup has no column because the loop expects 0 for
  // it in all bands.
  struct Band {
    int active, type;
    double frequency, q, threshold, ratio, attack, release, range;
  } presence[kBands] = {
      {0, 0, 50, 0.7, 0, 2, 35, 80, -9},          {2, 1, 275, 1, -15.6, 2, 11.1, 24.4, -3},
      {0, 1, 400, 0.7, 0, 2, 10, 20, -9},         {0, 1, 1000, 0.7, 0, 2, 5, 11, -9},
      {2, 1, 2500, 1, -15.2, 0.8, 2.5, 5.3, -3},  {2, 2, 4500, 0.7, -16.5, 2, 1, 2, -2},
  };
  for (int b = 0; b < kBands; ++b) {
    SCOPED_TRACE(b);
    const Band& p = presence[b];
    // 0 is off and 2 is dynamic, so bands 2, 5 and 6 work here and ProcessBandChain skips the
    // others.
    EXPECT_EQ(plugin->bands.active[b], p.active);
    EXPECT_EQ(plugin->bands.type[b], p.type);
    EXPECT_DOUBLE_EQ(plugin->bands.frequency[b], p.frequency);
    EXPECT_DOUBLE_EQ(plugin->bands.q[b], p.q);
    EXPECT_DOUBLE_EQ(plugin->bands.threshold[b], p.threshold);
    // Band 5 has a ratio of 0.8. Below 1, DynamicBand::Setup flips the sign of the range, so its
    // -3 dB becomes a boost of up to 3 dB.
    EXPECT_DOUBLE_EQ(plugin->bands.ratio[b], p.ratio);
    EXPECT_DOUBLE_EQ(plugin->bands.attack[b], p.attack);
    EXPECT_DOUBLE_EQ(plugin->bands.release[b], p.release);
    EXPECT_DOUBLE_EQ(plugin->bands.range[b], p.range);
    EXPECT_DOUBLE_EQ(plugin->bands.makeup[b], 0);
  }
  // The solo and the key the user chose before are what the bands run with.
  EXPECT_EQ(plugin->bands.solo[1], 1);
  EXPECT_EQ(plugin->bands.sideChain[4], 2);
}

TEST_F(VarduneTest, MirrorsKeepTheirDecimalsAndLatencyFollowsTheOversampling) {
  VardunePtr plugin = Make();
  plugin->IFxWrapper::Setup(48000, 512);
  Set(*plugin, BandParam(0, kFreq), 100.00049);
  EXPECT_DOUBLE_EQ(plugin->bands.frequency[0], 100.0);
  Set(*plugin, BandParam(0, kMakeup), 3.456);
  // Rounded to the nearest hundredth; cutting off the digits would give 3.45.
  EXPECT_DOUBLE_EQ(plugin->bands.makeup[0], 3.46);
  Set(*plugin, BandParam(0, kThreshold), -12.34);
  // One decimal, again to the nearest: rounding downwards would give -12.4.
  EXPECT_DOUBLE_EQ(plugin->bands.threshold[0], -12.3);
  // Whole dB for the display's level offset, downwards.
  Set(*plugin, kDbOffset, 2.7);
  EXPECT_DOUBLE_EQ(plugin->mirror.dbOffset, 2);
  Set(*plugin, kDbOffset, -2.7);
  // Both signs are needed to prove the direction: 2.7 to 2 rules out rounding to nearest, and -2.7
  // to -3 rules out dropping the fraction.
  EXPECT_DOUBLE_EQ(plugin->mirror.dbOffset, -3);
  // "AVG" averages, anything below it shows live curves.
  Set(*plugin, kAnalyzerSpeed, 9999);
  EXPECT_EQ(plugin->mirror.averaging, 1);
  EXPECT_EQ(plugin->mirror.live, 0);
  Set(*plugin, kAnalyzerSpeed, 9998);
  EXPECT_EQ(plugin->mirror.averaging, 0);
  EXPECT_EQ(plugin->mirror.live, 1);

  EXPECT_EQ(plugin->LatencySamples(), 0);
  // A change selects a chain built at set-up: none is designed while the host's call holds the
  // instance lock, which the audio thread waits for.
  auto workBuffers = [&] {
    // Collects the address of each chain's work buffers. The chains are taken by reference, so
    // these are the instance's own pointers, and a chain that allocated new buffers elsewhere
    // would show up as a changed address.
    std::vector<double**> work;
    for (const OversamplingChain& chain : plugin->oversampling.chains) work.push_back(chain.resampling.work);
    return work;
  };
  const std::vector<double**> built = workBuffers();
  // The instance starts at mode 0, so this order makes each step a real change and ends with the
  // return to no oversampling.
  for (int os : {1, 2, 0}) {
    SCOPED_TRACE(os);
    Set(*plugin, kOsMode, os);
    EXPECT_EQ(plugin->mirror.oversampling, OversamplingFactor(os));
    EXPECT_EQ(plugin->oversampling.Selected().Factor(), OversamplingFactor(os));
    EXPECT_EQ(plugin->LatencySamples(), plugin->oversampling.Selected().LatencySamples());
    // Compares the pointers, not the samples they lead to.
    EXPECT_EQ(workBuffers(), built);
    // The stored field must have followed the change too, not just the value the method works out
    // when called.
    EXPECT_EQ(plugin->latencySamples, plugin->LatencySamples());
    if (os > 0) {
      EXPECT_GT(plugin->latencySamples, 0);
    }
  }
}

}  // namespace
