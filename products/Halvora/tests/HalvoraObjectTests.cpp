// The object, its parameter table and the parameter-change operation.
#include <gtest/gtest.h>

#include <cstring>

#include "framework/core/FourCharCode.h"
#include "framework/core/ProductFactory.h"
#include "products/Halvora/tests/HalvoraRig.h"

using namespace halvora;

namespace {

// Checks the product made by its factory and, through HalvoraRig, its parameter table and what a
// parameter change does. A rig test sends plain values as a host would, plays sine blocks to fill
// the history and the alert counts, then reads fields, counts or the recorded host calls. The
// history count shows whether a change restarted the measurement, so audio has to be played before
// that change. Output values appear among the recorded calls only after ServiceHost.
TEST(HalvoraObject, TheFactoryMakesTheProductWithItsConstants) {
  int context = 0;
  IFxBase* plugin = CreatePlugin(&context);
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(plugin->NumParameters(), 191);
  EXPECT_STREQ(plugin->effectName, "Halvora");
  EXPECT_STREQ(plugin->productName, "");
  EXPECT_STREQ(plugin->makerName, "Quenfield");
  EXPECT_EQ(plugin->version, 0x00020005);
  EXPECT_EQ(plugin->uniqueId, FourCharCode("QV29"));
  EXPECT_EQ(plugin->makerId, FourCharCode("QVXL"));
  EXPECT_EQ(plugin->NumInputs(), 10);
  EXPECT_EQ(plugin->NumOutputs(), 10);
  EXPECT_TRUE(plugin->xmlState);
  EXPECT_EQ(plugin->latency, 0);
  EXPECT_NE(plugin->editor, nullptr);
  // The raw pointer from CreatePlugin is handed back here. The checks above are EXPECTs apart from
  // the null check, so a failed one still reaches this line.
  DestroyPlugin(plugin);
}

TEST(HalvoraParameters, DeclaredDefaultsRangesAndTexts) {
  HalvoraRig rig;
  IFxBase& fx = *rig.fx;
  struct Row {
    int index;
    const char* name;
    double value, min, max;
  };
  // Each alert owns three consecutive parameters from kFirstAlert on: mode at +0, level at +1,
  // period at +2. The alert rows take one of each kind, so a shifted triple shows up as a wrong
  // name.
  for (const Row& r : std::initializer_list<Row>{
           {kGuiScale, "GUI Scale", 2, 0, 10},
           {kPlay, "Play", 1, 0, 1},
           {kPreGain, "PreGain", 0, -60, 60},
           {kOutIL, "OUT:IL", -144, -144, 144},
           {kOutDialogPercentage, "OUT:Dialog Percentage", 0, 0, 100},
           {kGraphTimescale, "Graph Timescale", 2, 0, 17},
           {kGraphScroll, "Graph Scroll", 1, 0, 1},
           {kGraphStore, "Graph Store", 1, 0, 1},
           {kDistributionDisplayMode, "Distribution Display Mode", 2, 0, 6},
           {kChannelRouting, "Channel Routing", 1, 0, 43},
           {kLMChannelCalcMode, "LM Channel Calc Mode", 2, 0, 2},
           {kLoudnessTarget, "IL Target Level", -18, -144, 144},
           {kMLIntWindow, "ML Integration Time", 600, 10, 60000},
           {kLRangeMode, "Loudness Range Mode", 2, 0, 2},
           {kFirstAlert + 3 * kTPMax, "TP Max Mode", 2, 0, 2},
           {kFirstAlert + 3 * kILDialMin + 1, "IL Dial Min Level", -19, -144, 144},
           {kFirstAlert + 3 * kLRADialMin, "LRADial Min Mode", 0, 0, 2},
           {kFirstAlert + 3 * kDialogMin + 2, "Dialog Min Period", 0, 0, 60},
           {kMaxValPK, "Peak MMax Level", 6, -144, 144},
           {kFirstLMColour, "LMC1", 0xFF382D, 0, 0xFFFFFF},
           {kFirstReadoutColour + 1, "RVC12", 0x232323, 0, 0xFFFFFF},
           {kFirstReadoutColour + 26, "RVC74", 0xD7D7D7, 0, 0xFFFFFF},
           {kFirstCsvExportFlag + 18, "CSV Export DIALPRESENT", 1, 0, 1},
           {185, "", 0, 0, 1},
           {kEnableLimiter, "Enable Limiter", 0, 0, 1},
       }) {
    const IParamValue* p = fx.ParameterAt(r.index);
    // An ASSERT, because the lines below dereference the entry.
    ASSERT_NE(p, nullptr) << r.index;
    EXPECT_STREQ(p->Name(), r.name) << r.index;
    EXPECT_EQ(p->value, r.value) << r.name;
    EXPECT_EQ(p->minimum, r.min) << r.name;
    EXPECT_EQ(p->maximum, r.max) << r.name;
  }
  // The default index 2 in the range 0 to 10 normalises linearly to 2 / 10.
  EXPECT_DOUBLE_EQ(fx.ParameterAt(kGuiScale)->GetNormalized(), 0.2);
  EXPECT_STREQ(fx.ParameterAt(kChannelRouting)->ValueTextFor(1), "2.0 Stereo");
  EXPECT_STREQ(fx.ParameterAt(kILAbsGate)->ValueTextFor(-144), "Off");
  EXPECT_STREQ(fx.ParameterAt(kFirstAlert + 2)->ValueTextFor(0), "Instant");
}

TEST(HalvoraParameters, TargetLevelsHoldThePresetValues) {
  HalvoraRig rig;
  rig.Set(kPxRTargetLevel, 15.0);
  rig.Set(kSLTargetLevel, -26.0);
  // The value travels to the parameter in normalised form and back, so it is compared within a
  // rounding tolerance.
  EXPECT_NEAR(rig.fx->ParameterAt(kPxRTargetLevel)->value, 15.0, 1e-9);
  EXPECT_NEAR(rig.fx->ParameterAt(kSLTargetLevel)->value, -26.0, 1e-9);
}

TEST(HalvoraObject, GuiScaleIndicesAndEditorSizes) {
  HalvoraRig rig;
  Halvora& fx = *rig.fx;
  const double factors[] = {0.5, 0.75, 1.0, 1.25, 1.5, 1.75, 2.0, 2.25, 2.5, 2.75, 3.0};
  // The factors run in steps of a quarter from a half: index i gives 0.5 + 0.25 * i, so index 10
  // gives 3.0.
  for (int i = 0; i <= 10; ++i) EXPECT_DOUBLE_EQ(fx.ApplyGuiScaleIndex(i), factors[i]);
  // An index outside 0 to 10 falls back to factor 1.0, the same as index 2.
  EXPECT_DOUBLE_EQ(fx.ApplyGuiScaleIndex(11), 1.0);
  EXPECT_DOUBLE_EQ(fx.ApplyGuiScaleIndex(-1), 1.0);
  fx.ApplyGuiScaleIndex(10);
  // At factor 3 this stands for 832 by 446 at factor 1.
  EXPECT_EQ(fx.EditorWidth(), 2496);
  EXPECT_EQ(fx.EditorHeight(), 1338);
  fx.guiLayout = 0;
  // Layout 0 is 304 wide at factor 1: 912 at factor 3, and 152 at factor 0.5 below. Its height
  // there is 223, half of the same 446.
  EXPECT_EQ(fx.EditorWidth(), 912);
  fx.ApplyGuiScaleIndex(0);
  EXPECT_EQ(fx.EditorWidth(), 152);
  EXPECT_EQ(fx.EditorHeight(), 223);
}

TEST(HalvoraParameterChange, PreGainResetsTheMeasurementOnlyWhenItChanges) {
  HalvoraRig rig;
  rig.Play({{1, {-20}}});
  const int count = rig.fx->LiveHistory().Count();
  // PreGain already stands at 0, so sending it again must keep the entries.
  rig.Set(kPreGain, 0.0);
  EXPECT_EQ(rig.fx->LiveHistory().Count(), count);
  rig.Set(kPreGain, -60.0);
  EXPECT_EQ(rig.fx->LiveHistory().Count(), 0);
  // The factor is linear: 10 to the power -60 / 20 is 0.001.
  EXPECT_NEAR(rig.fx->preGainFactor, 0.001, 1e-6);
}

TEST(HalvoraParameterChange, ChannelConfigAndTimerModeResetOnlyOnARealChange) {
  HalvoraRig rig;
  rig.Play({{1, {-20}}});
  for (int index : {kChannelConfig, kTimerMode}) {
    const int count = rig.fx->LiveHistory().Count();
    rig.fx->ApplyParameterChange(index);  // what a state load does with an unchanged value
    EXPECT_EQ(rig.fx->LiveHistory().Count(), count);
  }
  rig.Set(kChannelConfig, 3);
  EXPECT_EQ(rig.fx->LiveHistory().Count(), 0);
}

TEST(HalvoraParameterChange, AlertFamiliesReloadTogether) {
  HalvoraRig rig;
  rig.Set(kFirstAlert + 3 * kSLMax, 1);       // "SL Max Mode" On
  rig.Set(kFirstAlert + 3 * kSLMax + 1, -40);  // far below the signal
  // Only the level of the peak alert is set. Its mode stays at the default, which has to count
  // already for the checks below to hold.
  rig.Set(kFirstAlert + 3 * kPeakMax + 1, -30);
  rig.Play({{4, {-20}}});
  EXPECT_GT(rig.fx->Alert(kSLMax).count, 0);
  EXPECT_GT(rig.fx->Alert(kPeakMax).count, 0);
  rig.Set(kFirstAlert + 3 * kSLMin + 2, 1);  // "SL Min Period" reloads "SL Max" too
  EXPECT_EQ(rig.fx->Alert(kSLMax).count, 0);
  // The peak alert belongs to another family, so its count survives the reload.
  EXPECT_GT(rig.fx->Alert(kPeakMax).count, 0);
  // The true-peak alert's period must not reload the sample-peak alert either, though both watch
  // peaks.
  rig.Set(kFirstAlert + 3 * kTPMax + 2, 1);
  EXPECT_GT(rig.fx->Alert(kPeakMax).count, 0);
}

TEST(HalvoraParameterChange, MeterLevelsRoundToATenthFromTheHost) {
  HalvoraRig rig;
  rig.Set(kMaxValLM, 3.14);
  EXPECT_DOUBLE_EQ(rig.fx->meterLevel[1], 3.1);
  // "LM Split1 Level" stands at -9 too, so the two levels end up equal here. With the mouse held,
  // the same entry ends at -9.1.
  rig.Set(kMeterSplitLM2, -9.0);  // no mouse held: only rounded, order not enforced
  EXPECT_DOUBLE_EQ(rig.fx->meterLevel[3], -9.0);
}

TEST(HalvoraParameterChange, ReadoutColoursUnpackToOpaqueColours) {
  HalvoraRig rig;
  rig.Set(kFirstReadoutColour, 0x141516);
  // ColourSlot turns the parameter index into the array's index. The bytes 0x14, 0x15 and 0x16
  // become red 20, green 21 and blue 22, with alpha 255 added.
  const IArgbColour& c = rig.fx->colour[Halvora::ColourSlot(kFirstReadoutColour)];
  EXPECT_EQ(c, IArgbColour(255, 20, 21, 22));
}

// Read-outs are values, not the user's edits: "WriteAutomationData" opens no gesture on them.
TEST(HalvoraParameterChange, WriteAutomationDataOpensNoGestureOnTheOutputs) {
  HalvoraRig rig;
  // Cleared before the switch goes on, so a gesture opened by the switch itself would be caught
  // too.
  rig.fx->ClearCalls();
  rig.Set(kWriteAutomationData, 1);
  rig.Play({{0.2, {-20}}});
  rig.fx->ServiceHost();
  rig.Set(kWriteAutomationData, 0);
  EXPECT_TRUE(rig.fx->CallsOf(HostCallKind::BeginEdit).empty());
  EXPECT_TRUE(rig.fx->CallsOf(HostCallKind::EndEdit).empty());
  // One tick sends each output once, however many blocks came before: 0.2 s is 20 blocks, yet 18
  // calls are recorded.
  EXPECT_EQ(rig.fx->CallsOf(HostCallKind::SendValue).size(), 18u);
}

TEST(HalvoraProcessing, OutputsReachTheHostFromTheServiceTickNotTheAudioThread) {
  HalvoraRig rig;
  rig.Set(kWriteAutomationData, 1);
  rig.fx->ClearCalls();
  rig.Play({{1, {-20}}});
  // 100 blocks have run by now, and none of them may have called the host with a value.
  EXPECT_TRUE(rig.fx->CallsOf(HostCallKind::SendValue).empty());
  rig.fx->ServiceHost();
  EXPECT_EQ(rig.fx->CallsOf(HostCallKind::SendValue).size(), 18u);
}

}  // namespace
