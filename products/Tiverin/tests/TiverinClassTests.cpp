// What a host reads of the class: identity, layouts, the parameters with their texts and
// mappings, the XML state with its header, the one preset; and what a reset keeps.
#include <cmath>
#include <cstring>
#include <string>

#include "framework/core/FourCharCode.h"
#include "framework/graphics/core/IGraphics.h"
#include "products/Tiverin/tests/TiverinTesting.h"

namespace {

using namespace tiverin;
using product_signals::Set;

class TiverinClass : public TiverinTest {};

TEST_F(TiverinClass, TheFactoryHandsTheHostContextToTheWrapperWithTheProductsValues) {
  int context = 0;
  TiverinPtr plugin(static_cast<Tiverin*>(CreatePlugin(&context)));
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(plugin->hostContext, &context);
  EXPECT_EQ(plugin->extras.hostParameterCount, 28);  // the RTAS refresh count too
  EXPECT_EQ(plugin->extras.sideChainChannels, 0);
  EXPECT_TRUE(plugin->extras.outputPairBuses);
  EXPECT_EQ(plugin->NumParameters(), 29);
  EXPECT_STREQ(plugin->effectName, "Tiverin");
  EXPECT_STREQ(plugin->productName, "");
  EXPECT_STREQ(plugin->makerName, "Quenfield");
  EXPECT_STREQ(plugin->vendorText.Get(), "Quenfield");
  EXPECT_STREQ(plugin->productText.Get(), "Tiverin");
  EXPECT_STREQ(plugin->versionText.Get(), "2.0.7");
  EXPECT_EQ(plugin->version, 0x20007);
  EXPECT_EQ(plugin->uniqueId, FourCharCode("QV13"));
  EXPECT_EQ(plugin->makerId, FourCharCode("QVXL"));
  EXPECT_EQ(plugin->NumInputs(), 2);
  EXPECT_EQ(plugin->NumOutputs(), 8);
  for (int outputs : {2, 4, 6, 8}) EXPECT_TRUE(plugin->LegalIO(2, outputs)) << outputs;
  EXPECT_TRUE(plugin->LegalIO(1, 1));
  EXPECT_FALSE(plugin->LegalIO(2, 1));
  EXPECT_FALSE(plugin->LegalIO(2, 10));
  EXPECT_EQ(plugin->latency, 0);
  EXPECT_TRUE(plugin->doesChunks);
  EXPECT_FALSE(plugin->takesMidi);
  EXPECT_FALSE(plugin->isInstrument);
  EXPECT_TRUE(plugin->xmlState);
  ASSERT_EQ(plugin->NumPresets(), 1);
  EXPECT_STREQ(plugin->PresetName(0), "Default");
  ASSERT_NE(plugin->editor, nullptr);
  EXPECT_EQ(plugin->editor->width, 548);
  EXPECT_EQ(plugin->editor->height, 520);
}

// Every row of the table: name, default, range, step, unit and value texts; the crossovers
// map the normalised value n to 10 + 21990 n^2 Hz; the last parameter is the core's blank one.
TEST_F(TiverinClass, ParametersAsDeclared) {
  TiverinPtr plugin = Make();
  const struct {
    int index;
    const char* name;
    double defaultValue, minimum, maximum, step;
    const char* unit;
    const char* texts;  // value texts joined by "|"
  } rows[] = {
      {kByPass, "ByPass Off/On", 0, 0, 1, 1, "", "Off|In"},
      {kProcessingMode, "Processing Mode", 0, 0, 5, 1, "", "Stereo|Left|Right|Mid/Sum|Side/Diff|MultiChannel"},
      {kXOver1Freq, "XOver1 Freq.", 200, 10, 22000, 1, "Hz", ""},
      {kXOver2Freq, "XOver2 Freq.", 700, 10, 22000, 1, "Hz", ""},
      {kXOver3Freq, "XOver3 Freq.", 2500, 10, 22000, 1, "Hz", ""},
      {kXOver4Freq, "XOver4 Freq.", 8000, 10, 22000, 1, "Hz", ""},
      {kFilterSlope, "Filter Slope", 0, 0, 1, 1, "", "24 dB/Oct|48 dB/Oct"},
      {kLFMute, "LF Mute", 0, 0, 1, 1, "", "Off|On"},
      {kHMFMute, "HMF Mute", 0, 0, 1, 1, "", "Off|On"},
      {kLMFSolo, "LMF Solo", 0, 0, 1, 1, "", "Off|On"},
      {kHFSolo, "HF Solo", 0, 0, 1, 1, "", "Off|On"},
      {kMonitorMode, "Monitor Mode", 0, 0, 4, 1, "", "Stereo|Left|Right|Mid/Sum|Side/Diff"},
      {kDimOffOn, "Dim Off/On", 0, 0, 1, 1, "", "Off|On"},
      {kDimVal, "Dim Val", -18, -60, 0, 0.1, "dB", ""},
      {kOutputVolume, "Output Volume", 0, -24, 24, 0.5, "dB", ""},
      {kMonitorCenter, "MonitorCenter Off/On", 0, 0, 1, 1, "", "Off|On"},
      {kChRoute1, "CH Route 1", 0, 0, 4, 1, "", "CH 1-2|CH 3-4|CH 5-6|CH 7-8|CH 9-10"},
      {kChRoute5, "CH Route 5", 0, 0, 4, 1, "", "CH 1-2|CH 3-4|CH 5-6|CH 7-8|CH 9-10"},
      {kEnableKeyboard, "Enable Keyboard Control", 0, 0, 1, 1, "", "Off|On"},
      {kPlaceholder, "", 0, 0, 1, 1, "", ""},
  };
  for (const auto& row : rows) {
    const IParamValue* p = plugin->ParameterAt(row.index);
    SCOPED_TRACE(row.index);
    EXPECT_STREQ(p->name, row.name);
    EXPECT_EQ(p->value, row.defaultValue);
    EXPECT_EQ(p->defaultValue, row.defaultValue);
    EXPECT_EQ(p->minimum, row.minimum);
    EXPECT_EQ(p->maximum, row.maximum);
    EXPECT_EQ(p->step, row.step);
    EXPECT_STREQ(p->unitLabel, row.unit);
    std::string texts;
    for (int v = 0; v < p->ValueTextCount(); ++v) texts += (v ? "|" : "") + std::string(p->ValueTextFor(v));
    EXPECT_EQ(texts, row.texts);
  }
  const IParamValue* crossover = plugin->ParameterAt(kXOver2Freq);
  for (double n : {0.0, 0.1, 0.5, 1.0}) EXPECT_NEAR(crossover->NormalizedToPlain(n), 10 + 21990 * n * n, 1e-9) << n;
  char text[kParamDisplaySize];
  crossover->FormatDisplay(700, false, text, true);
  EXPECT_STREQ(text, "700");
  // Every parameter has a name of its own: the XML state finds them by it.
  for (int i = 0; i < kPlaceholder; ++i)
    for (int j = 0; j < i; ++j) EXPECT_STRNE(plugin->ParameterAt(i)->name, plugin->ParameterAt(j)->name);
}

// A reset at the same rate and block size keeps the banks' history; a new rate designs them for
// it and gives the dim's fade a second at the new rate.
TEST_F(TiverinClass, AResetKeepsWhatRunsAndANewRateDesignsForIt) {
  TiverinPtr plugin = Make();
  plugin->IFxWrapper::Setup(48000, 512);
  EXPECT_EQ(plugin->dimRamp.length, 48000);
  Set(*plugin, kLFMute, 1);
  product_signals::RunBlocks(*plugin, {product_signals::Noise(1024, 1), product_signals::Noise(1024, 2)}, 2, 512);
  const double history = plugin->banks[0].filters[1].sections[0].y1;
  ASSERT_NE(history, 0.0);
  plugin->ResetProcessing();
  EXPECT_EQ(plugin->banks[0].filters[1].sections[0].y1, history);
  const double b0 = plugin->banks[1].filters[3].sections[0].norm.b0;
  plugin->IFxWrapper::Setup(96000, 512);
  EXPECT_EQ(plugin->dimRamp.length, 96000);
  EXPECT_NE(plugin->banks[1].filters[3].sections[0].norm.b0, b0);
  EXPECT_EQ(plugin->banks[0].filters[1].sections[0].y1, history);  // a design keeps the history
}

}  // namespace
