// The class as a host sees it: identity, layouts, the parameter table and the named list, the
// default state and the latency and stage bookkeeping of the set-up.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "framework/core/FourCharCode.h"
#include "framework/graphics/core/IGraphics.h"
#include "products/Corvith/tests/CorvithTesting.h"

namespace {

using namespace corvith;
using namespace product_signals;

// The fixture adds no state of its own. Each test builds its own plug-in, so no setting carries
// over from one test to the next.
class CorvithClass : public CorvithTest {};

// CreatePlugin is called directly here, not through Make, because the test needs an address of its
// own to find again in hostContext. The context is declared before the plug-in, so it outlives it.
TEST_F(CorvithClass, TheFactoryHandsTheHostContextToTheWrapperWithTheProductsValues) {
  int context = 0;
  CorvithPtr plugin(static_cast<Corvith*>(CreatePlugin(&context)));
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(plugin->hostContext, &context);
  EXPECT_EQ(plugin->extras.hostParameterCount, 29);
  EXPECT_EQ(plugin->extras.sideChainChannels, 2);
  EXPECT_EQ(plugin->NumParameters(), 29);
  EXPECT_STREQ(plugin->effectName, "Corvith");
  EXPECT_STREQ(plugin->productName, "");
  EXPECT_STREQ(plugin->makerName, "Quenfield");
  EXPECT_STREQ(plugin->versionText.Get(), "1.9.19");
  // One byte for each part of the version text: 1, 9 and 19, the last being 0x13 in hexadecimal. A
  // new version has to change both this number and the text above.
  EXPECT_EQ(plugin->version, 0x010913);
  EXPECT_EQ(plugin->uniqueId, FourCharCode("QVP2"));
  EXPECT_EQ(plugin->makerId, FourCharCode("QVXL"));
  // "2-2 4-2": a stereo side chain beside the stereo input.
  EXPECT_EQ(plugin->NumInputs(), 4);
  EXPECT_EQ(plugin->NumOutputs(), 2);
  // Two inputs are the stereo pair without the side chain, four are the pair with it. Mono is
  // refused.
  EXPECT_TRUE(plugin->LegalIO(2, 2));
  EXPECT_TRUE(plugin->LegalIO(4, 2));
  EXPECT_FALSE(plugin->LegalIO(1, 1));
  EXPECT_EQ(plugin->latency, 0);
  EXPECT_FALSE(plugin->doesChunks);
  EXPECT_FALSE(plugin->takesMidi);
  EXPECT_FALSE(plugin->xmlState);
  // An assertion, not an expectation, because the size checks below go through this pointer.
  ASSERT_NE(plugin->editor, nullptr);
  EXPECT_EQ(plugin->editor->width, 664);
  EXPECT_EQ(plugin->editor->height, 462);
}

// Name, kind, default, range, step, unit, shape and value texts of every parameter.
TEST_F(CorvithClass, ParametersAsDeclared) {
  CorvithPtr plugin = Make();
  const struct {
    const char* name;
    int type;
    double defaultValue, minimum, maximum, step;
    const char* unit;
    double shape;
    int texts;
  } rows[kNumParams] = {
      {"OS Mode", kParamInt, 0, 0, 3, 1, "", 1, 0},
      {"Monitor", kParamEnum, 5, 0, 5, 1, "", 1, 6},
      {"Channel Selector Input", kParamEnum, 0, 0, 5, 1, "", 1, 6},
      {"Enable MBFilter Input", kParamInt, 0, 0, 1, 1, "", 1, 0},
      {"LowCut MBFilter Input", kParamDouble, 300, 1, 22049, 1, "Hz", 2, 0},
      {"HiCut MBFilter Input", kParamDouble, 3400, 1, 22049, 1, "Hz", 2, 0},
      {"Slope MBFilter Input", kParamEnum, 0, 0, 7, 1, "", 1, 8},
      {"Detector Selector", kParamEnum, 0, 0, 1, 1, "", 1, 2},
      {"Channel Selector Detector", kParamEnum, 0, 0, 5, 1, "", 1, 6},
      {"Enable Filter Detector", kParamInt, 0, 0, 1, 1, "", 1, 0},
      {"LowCut Filter Input", kParamDouble, 300, 1, 22049, 1, "Hz", 2, 0},
      {"HiCut Filter Input", kParamDouble, 3400, 1, 22049, 1, "Hz", 2, 0},
      {"Slope Filter Detector", kParamEnum, 0, 0, 7, 1, "", 1, 8},
      {"Comp Type", kParamEnum, 1, 0, 1, 1, "", 1, 2},
      {"Detection", kParamEnum, 0, 0, 2, 1, "", 1, 3},
      {"RMS Window", kParamDouble, 0, 0, 3000, 0.1, "ms", 2.5, 0},
      {"Threshold", kParamDouble, 0, -60, 12, 0.1, "dB", 1, 0},
      {"GainStage Mode", kParamEnum, 0, 0, 2, 1, "", 1, 3},
      {"Ratio", kParamDouble, 1, 1, 50, 0.1, "", 2, 0},
      {"Knee", kParamDouble, 0, 0, 24, 0.1, "dB", 1, 0},
      {"Attack", kParamDouble, 10, 0, 1000, 0.001, "ms", 4, 0},
      {"Release", kParamDouble, 50, 0, 5000, 0.001, "ms", 4, 0},
      {"AutoRelease", kParamInt, 0, 0, 1, 1, "", 1, 0},
      {"MakeUpGain", kParamDouble, 0, -24, 24, 0.1, "dB", 1, 0},
      {"AutoMakeUpGain", kParamInt, 0, 0, 1, 1, "", 1, 0},
      {"DryWet", kParamDouble, 100, 0, 100, 1, "%", 1, 0},
      {"LookAhead", kParamDouble, 0, 0, 3000, 0.001, "ms", 2.5, 0},
      {"MaxGr", kParamDouble, -96, -96, 0, 0.1, "db", 1.5, 0},
      {"Hold", kParamDouble, 0, 0, 2000, 0.001, "ms", 4, 0},
  };
  // The rows stand in the order of the parameter indices, so a row's position is the index it is
  // checked against. A parameter added without a row leaves a zeroed row with a null name at the
  // end of the array, which fails the name check.
  for (int i = 0; i < kNumParams; ++i) {
    const auto& row = rows[i];
    const IParamValue* p = plugin->ParameterAt(i);
    EXPECT_STREQ(p->name, row.name) << i;
    EXPECT_EQ(p->type, row.type) << row.name;
    EXPECT_EQ(p->defaultValue, row.defaultValue) << row.name;
    // Holds because nothing has been set on this fresh instance.
    EXPECT_EQ(p->value, row.defaultValue) << row.name;
    EXPECT_EQ(p->minimum, row.minimum) << row.name;
    EXPECT_EQ(p->maximum, row.maximum) << row.name;
    EXPECT_EQ(p->step, row.step) << row.name;
    EXPECT_STREQ(p->unitLabel, row.unit) << row.name;
    EXPECT_EQ(p->shape, row.shape) << row.name;
    // Only the enum parameters have texts, one for each value, so the count is the maximum plus
    // one: the slopes run from 0 to 7 and have 8.
    EXPECT_EQ(p->ValueTextCount(), row.texts) << row.name;
    EXPECT_STREQ(p->group, "") << row.name;
  }
  const struct {
    int index, value;
    const char* text;
  } texts[] = {{klisten_mode, 2, "Main + MB + CL"},
               {klisten_mode, 4, "Det + Flt"},
               {kin_cfg, 3, "Mid+Side"},
               {kdet_cfg, 5, "Side"},
               {kMB_SL, 7, "192dB"},
               {kDF_SL, 0, "24dB"},
               {ksc_cfg, 1, "SideChain"},
               {kCL_type, 0, "Classic"},
               {kLDet_mode, 2, "BS.1770"},
               {kGainStage_mode, 2, "Vintage Clean"}};
  for (const auto& t : texts) EXPECT_STREQ(plugin->ParameterAt(t.index)->ValueTextFor(t.value), t.text);
  // Shapes: a normalised x maps to min + (max - min) x^shape; decimals follow the step.
  EXPECT_NEAR(plugin->ParameterAt(kAttack_ms)->NormalizedToPlain(0.5), 1000 * std::pow(0.5, 4), 1e-9);
  // A range that doesn't start at zero, so the minimum has to be added after the shaping: 0.5 to
  // the power 1.5 is about 0.354, which puts the middle of the control near -62.1 dB.
  EXPECT_NEAR(plugin->ParameterAt(kmaxgr)->NormalizedToPlain(0.5), -96 + 96 * std::pow(0.5, 1.5), 1e-9);
  char text[kParamDisplaySize];
  const struct {
    int index;
    double value;
    const char* text;
  } shown[] = {{kAttack_ms, 10, "10.000"},
               {kThreshold_db, -20, "-20.0"},
               {kMB_HP, 300, "300"},
               {kos_mode, 2, "2"},
               {kRatio, 4, "4.0"}};
  // The values go in as plain ones, not normalised, and the text comes back without the unit: an
  // attack of 10 gives "10.000", not "10.000 ms".
  for (const auto& s : shown) {
    plugin->ParameterAt(s.index)->FormatDisplay(s.value, false, text, true);
    EXPECT_STREQ(text, s.text) << s.index;
  }
}

TEST_F(CorvithClass, TheNamedTableListsEveryParameterInOrderAndSoTheStoreFlags) {
  CorvithPtr plugin = Make();
  int row = 0;
  // The table ends at an entry with a null text, so the loop needs no length and row is left
  // holding the number of entries.
  for (const PresetParamEntry* entry = kNamedParameterTable; entry->text; ++entry, ++row) {
    // Stops the test before an overlong table could ask for a parameter past the last one.
    ASSERT_LT(row, kNumParams);
    EXPECT_EQ(entry->index, row);
    const int type = plugin->ParameterAt(row)->type;
    EXPECT_EQ(entry->kind, type == kParamDouble ? 4 : type == kParamEnum ? 3 : 2) << entry->text;
    // These formats don't follow the parameter's step as the display does: the cutoffs step by 1
    // Hz and "Hold" by 0.001 ms, yet both are written with one decimal. The three exceptions are
    // therefore listed by index.
    const bool threeDecimals = row == kAttack_ms || row == kRelease_ms || row == klookahead;
    EXPECT_STREQ(entry->format, type != kParamDouble ? "%d" : threeDecimals ? "%.3lf" : "%.1lf") << entry->text;
    EXPECT_TRUE(plugin->ParameterAt(row)->storeFlag) << entry->text;
  }
  // Catches a table that ends too early, which the checks inside the loop can't see.
  EXPECT_EQ(row, kNumParams);
  EXPECT_STREQ(kNamedParameterTable[0].text, "kos_mode");
  EXPECT_STREQ(kNamedParameterTable[kmaxgr].text, "kmaxgr");
}

TEST_F(CorvithClass, TheDefaultStateAsTheEngineRunsIt) {
  CorvithPtr plugin = MakeAt(48000, 512);
  EXPECT_EQ(plugin->Factor(), 1);
  EXPECT_EQ(plugin->LatencySamples(), 0);
  EXPECT_EQ(plugin->latency, 0);
  const CorvithRouting& r = plugin->routing;
  EXPECT_EQ(r.monitor, CorvithEngine::kMonitorOut);
  EXPECT_EQ(r.inputMode, CorvithEngine::kStereo);
  EXPECT_EQ(r.source, CorvithEngine::kMainSource);
  EXPECT_FALSE(r.bandFilter);
  EXPECT_FALSE(r.detectorFilter);
  EXPECT_EQ(r.dryWetPercent, 100);
  const CorvithSettings& s = plugin->settings;
  EXPECT_EQ(s.compType, 1);
  EXPECT_EQ(s.detection, 0);
  EXPECT_EQ(s.thresholdDb, 0);
  EXPECT_EQ(s.ratio, 1);
  EXPECT_EQ(s.ratioLimit, 50);
  EXPECT_EQ(s.attackMs, 10);
  EXPECT_EQ(s.releaseMs, 50);
  EXPECT_EQ(s.maxGainReductionDb, -96);
  // 16.67 ms of the engine's samples between meter updates.
  EXPECT_EQ(plugin->meterLength, 800);
  EXPECT_EQ(plugin->histogramLength, 800);
  // The editor's layout test finds a level of 0.5, or -6.02 dB, in bin 53 of these 80, which fits
  // bins of 1 dB rising from -60 dB.
  EXPECT_EQ(plugin->histograms.input.binCount, 80);
}

// Latency = the oversampling chain's + the look-ahead in host samples; a factor already running
// sets nothing up again.
TEST_F(CorvithClass, LatencyFollowsTheFactorAndTheLookAheadAndTheSameFactorKeepsTheStage) {
  CorvithPtr plugin = MakeAt(48000, 512);
  // Kept only to compare addresses: a stage built anew would be another object.
  const CorvithStage* first = plugin->stage.get();
  SetPlain(*plugin, kos_mode, 0);
  EXPECT_EQ(plugin->stage.get(), first);
  EXPECT_FALSE(plugin->StagePending());
  SetPlain(*plugin, kos_mode, 2);
  // The modes 0 to 3 stand for the factors 1, 2, 4 and 8. The sample counts below hold only at 4,
  // so the test stops here on any other.
  ASSERT_EQ(plugin->Factor(), 4);
  // Read while the look-ahead is still at its default of 0, so this is the oversampling chain's
  // share alone.
  const int chainLatency = plugin->LatencySamples();
  EXPECT_GT(chainLatency, 0);
  SetPlain(*plugin, klookahead, 10);
  // 10 ms at 192 kHz: 1920 engine samples, 480 host samples.
  EXPECT_EQ(plugin->stage->engine.LookAheadSamples(), 1920);
  EXPECT_EQ(plugin->LatencySamples(), chainLatency + 480);
  EXPECT_EQ(plugin->requestedLatency, chainLatency + 480);
  SetPlain(*plugin, kos_mode, 0);
  // Without oversampling the chain adds nothing, and the look-ahead is still 10 ms, or 480 samples
  // at 48 kHz. Host samples don't depend on the factor.
  EXPECT_EQ(plugin->LatencySamples(), 480);
}

// Studio One, FL Studio, Waveform and Sadie hear of a new latency from the change itself; every
// other host's queries answer it from the end of the next block.
TEST_F(CorvithClass, TheLatencyReachesTheListedHostsAtOnceAndTheOthersAtTheNextBlock) {
  // "Cubase" stands for the hosts that aren't listed.
  for (const char* host : {"PreSonus Studio One", "Fruity Loops", "Tracktion Waveform", "Sadie", "Cubase"}) {
    SCOPED_TRACE(host);
    CorvithPtr plugin = Make();
    // The host is named before the set-up, which is why this test uses Make and calls Setup itself
    // instead of using MakeAt.
    plugin->SetHost(host, 0);
    plugin->IFxWrapper::Setup(48000, 512);
    SetPlain(*plugin, klookahead, 5);
    const bool atOnce = std::string(host) != "Cubase";
    // 5 ms at 48 kHz are 240 samples. For "Cubase" the old latency of 0 still stands, as no block
    // has run since the change.
    EXPECT_EQ(plugin->latency, atOnce ? 240 : 0);
    // A single block of silence is enough: the new latency comes with the block, whatever its
    // signal.
    RunBlocks(*plugin, {std::vector<double>(512), std::vector<double>(512)}, 2, 512);
    EXPECT_EQ(plugin->latency, 240);
  }
}

// A host loading a session sets the values with processing off and reads the latency as it
// switches processing on, before any block: the stage for a new factor is there by then.
TEST_F(CorvithClass, WhatChangedWhileInactiveIsThereOnActivation) {
  CorvithPtr plugin = MakeAt(48000, 512);
  plugin->SetActive(false);
  product_signals::Set(*plugin, kos_mode, 1);
  product_signals::Set(*plugin, klookahead, 5);
  // Checked before the activation, so that the opposite result after it shows that SetActive
  // itself took up the new stage. No block is run in this test.
  EXPECT_TRUE(plugin->StagePending());
  plugin->SetActive(true);
  EXPECT_FALSE(plugin->StagePending());
  EXPECT_EQ(plugin->Factor(), 2);
  // The field that hosts are answered from has to agree with the computed value already, without a
  // block to bring it up to date.
  EXPECT_EQ(plugin->latency, plugin->LatencySamples());
  // The chain's share is read from the new stage because it depends on the factor. The look-ahead
  // of 5 ms adds 240 host samples, which are 480 of the engine's at factor 2.
  EXPECT_EQ(plugin->LatencySamples(), plugin->stage->chain.LatencySamples() + 240);
}

}  // namespace
