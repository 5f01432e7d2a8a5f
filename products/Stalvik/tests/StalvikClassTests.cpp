/*
 * Checks the plug-in object without its editor: what the factory reports to a host, how each kind
 * of parameter is declared and mapped, how the named parameter table is ordered, and what a reset
 * keeps. Most tests build a fresh instance with Make, while the first goes through CreatePlugin.
 * Expected values are written out as literals, so a changed range, text or row order fails here.
 */
#include <cmath>

#include "framework/core/FourCharCode.h"
#include "framework/graphics/core/IGraphics.h"
#include "products/Stalvik/tests/StalvikTesting.h"

namespace {

using namespace stalvik;

class StalvikClass : public StalvikTest {};

// The int serves only as a distinct address: the wrapper must hand back the very pointer that the
// factory was given.
TEST_F(StalvikClass, TheFactoryHandsTheHostContextToTheWrapperWithTheProductsValues) {
  int context = 0;
  StalvikPtr plugin(static_cast<Stalvik*>(CreatePlugin(&context)));
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(plugin->hostContext, &context);
  EXPECT_EQ(plugin->extras.hostParameterCount, 59);
  EXPECT_EQ(plugin->extras.sideChainChannels, 0);
  EXPECT_EQ(plugin->NumParameters(), 59);
  EXPECT_STREQ(plugin->effectName, "Stalvik");
  EXPECT_STREQ(plugin->productName, "");
  EXPECT_STREQ(plugin->makerName, "Quenfield");
  EXPECT_STREQ(plugin->versionText.Get(), "1.6.3");
  // The same 1.6.3 as the text above, one byte to each number: 0x01, 0x06, 0x03.
  EXPECT_EQ(plugin->version, 0x10603);
  EXPECT_EQ(plugin->uniqueId, FourCharCode("QVPE"));
  EXPECT_EQ(plugin->makerId, FourCharCode("QVXL"));
  EXPECT_EQ(plugin->NumInputs(), 2);
  EXPECT_EQ(plugin->NumOutputs(), 2);
  EXPECT_TRUE(plugin->LegalIO(1, 1));
  EXPECT_TRUE(plugin->LegalIO(2, 2));
  EXPECT_FALSE(plugin->LegalIO(2, 1));
  EXPECT_EQ(plugin->latency, 0);
  EXPECT_FALSE(plugin->doesChunks);
  EXPECT_FALSE(plugin->takesMidi);
  EXPECT_FALSE(plugin->xmlState);
  ASSERT_NE(plugin->editor, nullptr);
  EXPECT_EQ(plugin->editor->width, 692);
  EXPECT_EQ(plugin->editor->height, 684);
}

// Name, kind, default, range, step, unit and value texts, one row per kind of parameter.
TEST_F(StalvikClass, ParametersAsDeclared) {
  StalvikPtr plugin = Make();
  const struct {
    int index;
    const char* name;
    int type;
    double defaultValue, minimum, maximum, step;
    const char* unit;
    int texts;
  } rows[] = {
      {kos_mode, "OS Off/On", kParamInt, 0, 0, 1, 1, "", 0},
      {kInVolume, "In Volume", kParamDouble, 0, -144, 12, 0.1, "dB", 0},
      {kOutVolume, "Out Volume", kParamDouble, 0, -144, 12, 0.1, "dB", 0},
      {kGate_release, "Gate Release", kParamDouble, 100, 1, 5000, 1, "ms", 0},
      {kAllEQ_offon, "Filter Off/On", kParamInt, 1, 0, 1, 1, "", 0},
      {kFilterHP_slope, "FilterHP Slope 6/12dB", kParamInt, 0, 0, 1, 1, "", 0},
      {kFilterLP_freq, "FilterLP F", kParamDouble, 20000, 1000, 20000, 1, "Hz", 0},
      {kFilterHMF_q, "FilterHMF Q", kParamDouble, 0.7, 0.5, 10, 0.1, "", 0},
      {kComp_prepost, "Compressor Pre/Post", kParamInt, 1, 0, 1, 1, "", 0},
      {kComp_release, "Compressor Release", kParamDouble, 0.1, 0.01, 10, 0.01, "s", 0},
      {kComp_ratio, "Compressor Ratio", kParamDouble, 1.2, 1, 50, 0.1, "", 0},
      {kVUMeter_mode, "VUMeter Mode", kParamInt, 0, 0, 3, 1, "", 0},
      {kGate_rangemode, "Gate Mode Gate/Exp.", kParamInt, 0, 0, 1, 1, "", 0},
      {kGate_range, "Gate Range", kParamDouble, 72, 0, 72, 0.1, "dB", 0},
      {kRoutingPos0, "Pos0", kParamEnum, 0, 0, 5, 1, "", 6},
      {kRoutingPos5, "Pos5", kParamEnum, 5, 0, 5, 1, "", 6},
  };
  // Numbers are compared exactly, because a default, limit or step is meant to be stored as
  // declared, without rounding. The row's name in each message tells which parameter failed.
  for (const auto& row : rows) {
    const IParamValue* p = plugin->ParameterAt(row.index);
    EXPECT_STREQ(p->name, row.name);
    EXPECT_EQ(p->type, row.type) << row.name;
    EXPECT_EQ(p->defaultValue, row.defaultValue) << row.name;
    EXPECT_EQ(p->minimum, row.minimum) << row.name;
    EXPECT_EQ(p->maximum, row.maximum) << row.name;
    EXPECT_EQ(p->step, row.step) << row.name;
    EXPECT_STREQ(p->unitLabel, row.unit) << row.name;
    EXPECT_EQ(p->ValueTextCount(), row.texts) << row.name;
  }
  const char* const modules[] = {"Input Meter", "Gate", "Noise", "EQ", "Comp", "Sat"};
  // The slot parameters have consecutive indexes, so kRoutingPos0 + 2 is the third slot's; its
  // value m must read as module m.
  for (int m = 0; m < kSlots; ++m) EXPECT_STREQ(plugin->ParameterAt(kRoutingPos0 + 2)->ValueTextFor(m), modules[m]);
  int texts = 0;
  // The comparison adds 1 for each parameter that has value texts. A total of kSlots leaves room
  // for the slot parameters and no others.
  for (int i = 0; i < kNumParams; ++i) texts += plugin->ParameterAt(i)->ValueTextCount() > 0;
  EXPECT_EQ(texts, kSlots);  // hosts show the switches as numbers
}

// Both directions are checked, since a curve needs a matching inverse. For the ratio, log10(50) is
// about 1.699 and 0.5 to that power about 0.308, so the middle of the travel is 1 + 49 x 0.308, or
// about 16.1.
TEST_F(StalvikClass, CurvesAndLogarithmicMappings) {
  StalvikPtr plugin = Make();
  auto plain = [&](int index, double normalised) { return plugin->ParameterAt(index)->NormalizedToPlain(normalised); };
  auto normalised = [&](int index, double value) { return plugin->ParameterAt(index)->PlainToNormalized(value); };
  EXPECT_DOUBLE_EQ(plain(kInVolume, 0.5), 0);
  EXPECT_DOUBLE_EQ(plain(kInVolume, 0.05), -84);
  EXPECT_NEAR(plain(kOutVolume, 0.5), -7.125, 1e-12);
  EXPECT_NEAR(plain(kOutVolume, 35.0 / 51), 0, 1e-12);
  EXPECT_NEAR(normalised(kOutVolume, -48), 3.0 / 51, 1e-15);
  EXPECT_NEAR(plain(kFilterHP_freq, 0.5), 257.5, 1e-9);
  EXPECT_NEAR(plain(kComp_ratio, 0.5), 1 + 49 * std::pow(0.5, std::log10(50.0)), 1e-9);
  EXPECT_NEAR(plain(kComp_ratio, 0.5), 16.1, 0.05);
  char text[kParamDisplaySize];
  // The decimals follow the step: 0.01 for the release gives "0.10", 0.1 for the Q gives "0.7". A
  // slot prints its module's name, while the gate mode, having no value texts, prints its number.
  const struct {
    int index;
    double value;
    const char* text;
  } shown[] = {{kFilterHF_freq, 12000, "12000"}, {kComp_release, 0.1, "0.10"}, {kFilterHMF_q, 0.7, "0.7"},
               {kRoutingPos0, 3, "EQ"}, {kGate_rangemode, 1, "1"}};
  for (const auto& s : shown) {
    plugin->ParameterAt(s.index)->FormatDisplay(s.value, false, text, true);
    EXPECT_STREQ(text, s.text);
  }
  // The VU scale: a reading in dB to a needle position, held to -100 .. +4 dB.
  EXPECT_EQ(plugin->vuScale.count, 15);
  EXPECT_DOUBLE_EQ(plugin->vuScale.PlainToNormalized(0), 0.745);
  // The mean of two scale positions, 0.3275, as linear interpolation gives halfway between them.
  EXPECT_DOUBLE_EQ(plugin->vuScale.PlainToNormalized(-6.5), (0.295 + 0.36) / 2);
  EXPECT_DOUBLE_EQ(plugin->vuScale.PlainToNormalized(-200), 0);
  EXPECT_DOUBLE_EQ(plugin->vuScale.PlainToNormalized(9), 1);
}

TEST_F(StalvikClass, TheNamedTableListsEveryParameterOnceAndSoTheStoreFlags) {
  StalvikPtr plugin = Make();
  // Indexes 50 and 51 stand in rows 11 and 12, right after 10. From there each index is two behind
  // its row, up to 49 in row 51; from 52 on, index and row agree again.
  const int order[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 50, 51, 11, 12, 13, 14, 15, 16, 17,
                       18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37,
                       38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 52, 53, 54, 55, 56, 57, 58};
  int row = 0;
  // A null text ends the table. The assertion on row stops the test before order is read past its
  // end, should the table grow.
  for (const PresetParamEntry* entry = kNamedParameterTable; entry->text; ++entry, ++row) {
    ASSERT_LT(row, kNumParams);
    EXPECT_EQ(entry->index, order[row]);
    const bool whole = plugin->ParameterAt(entry->index)->type != kParamDouble;
    EXPECT_EQ(entry->kind, whole ? 2 : 4) << entry->text;
    // The release alone among the fractional parameters is written with two decimals, as one would
    // lose its 0.01 step.
    EXPECT_STREQ(entry->format, whole ? "%d" : entry->index == kComp_release ? "%.2lf" : "%.1lf") << entry->text;
  }
  EXPECT_EQ(row, kNumParams);
  EXPECT_STREQ(kNamedParameterTable[11].text, "kGate_rangemode");
  EXPECT_STREQ(kNamedParameterTable[kNumParams - 1].text, "kRoutingPos5");
  for (int i = 0; i < kNumParams; ++i) EXPECT_TRUE(plugin->ParameterAt(i)->storeFlag) << i;
}

TEST_F(StalvikClass, AResetAtTheSameRateAndBlockKeepsEverythingAndANewBlockSizeRebuilds) {
  StalvikPtr plugin = Make();
  plugin->IFxWrapper::Setup(48000, 512);
  // With the switch on, the period of 1200 checked at the end (0.025 x 48000) also shows that the
  // meters count host samples.
  Set(*plugin, kos_mode, 1);
  std::vector<std::vector<double>> in(2, std::vector<double>(4096, 0.25));
  RunBlocks(*plugin, in, 2, 512);
  const double vu = plugin->inputVu.output;
  // Kept as a bare address: an unchanged pointer after the reset shows that the buffers were not
  // built anew.
  const double* const* chain = plugin->oversamplingChains.Selected().resampling.upOutputs;
  plugin->ResetProcessing();
  EXPECT_EQ(plugin->inputVu.output, vu);
  EXPECT_EQ(plugin->oversamplingChains.Selected().resampling.upOutputs, chain);
  // Only the block size differs from the first Setup, so that alone must clear the meters.
  plugin->IFxWrapper::Setup(48000, 256);
  EXPECT_EQ(plugin->inputVu.output, 0);
  EXPECT_EQ(plugin->meterCounter, 0);
  EXPECT_EQ(plugin->meterPeriod, 1200);  // 25 ms at the host's rate, where the meters are fed
}

}  // namespace
