// Tesquel's parameters as a host sees them, the parameters a preset owns and the factory presets
// of the standards.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "products/Tesquel/tests/TesquelRig.h"

using namespace tesquel;

namespace {

// One expected parameter as a host sees it. The row finds its parameter by index, so the order of
// the rows does not matter.
struct ParameterRow {
  int index;
  const char* name;
  // In the parameter's own units, not normalized: RMS Window is 600 in 10 to 10000, in steps of 1
  // ms. The default is also the value a new instance must hold.
  double defaultValue, minimum, maximum, step;
  const char* unit;
  // Empty for a parameter shown as a number, and the test then demands that the parameter has no
  // value texts at all. Otherwise entry v is the text of plain value v: "EBU" is entry 1 of Type,
  // so 1 selects it.
  std::vector<const char*> texts;  // the value texts, from 0
};

// In each "OUT:" row the default equals the minimum, so an output nothing has been written to
// rests at its floor. That floor is -70 for the two integrated loudness values (EBU IL and DIAL
// IL), -144 for the other levels, and 0 for crest, ranges and percentage.
const ParameterRow kRows[] = {
    {kGuiScale, "GUI Scale", 1.0, 0.5, 3.0, 0.1, "", {}},
    {kGuiLayout, "GUI Layout", 1, 0, 1, 1, "", {}},
    {kType, "Type", 0, 0, 2, 1, "", {"RMS", "EBU", "DIAL"}},
    {kSync, "Sync", 0, 0, 1, 1, "", {"Off", "On"}},
    {kWriteAutomationData, "WriteAutomationData", 0, 0, 1, 1, "", {"Off", "On"}},
    {kRmsChannelConfig, "RMS Channel Config", 0, 0, 4, 1, "", {"Stereo", "Left", "Right", "4 Ch.", "6 Ch."}},
    {kRmsGain, "RMS Gain", 0, -60, 60, 0.1, "dB", {}},
    {kRmsRefLevel, "RMS RefLevel", -18, -120, 120, 0.1, "dBFS", {}},
    {kRmsOffset, "RMS Offset", 0, 0, 1, 1, "", {"Off", "On"}},
    {kRmsMeterMode, "RMS Meter Mode", 0, 0, 2, 1, "", {"SUM", "AES17", "AVG"}},
    {kRmsWindow, "RMS Window", 600, 10, 10000, 1, "ms", {}},
    {kRmsWeighting, "RMS Weighting Filer Mode", 0, 0, 6, 1, "",
     {"---", "BS1770", "Leq(A)", "Leq(B)", "Leq(C)", "Leq(M)", "Leq(A)+3"}},
    {kOutRmsIl, "OUT:RMS IL", -144, -144, 24, 0.1, "dBFS", {}},
    {kOutRmsMl, "OUT:RMS ML", -144, -144, 24, 0.1, "dBFS", {}},
    {kOutRmsMlMax, "OUT:RMS ML Max", -144, -144, 24, 0.1, "dBFS", {}},
    {kOutRmsPeakMax, "OUT:RMS Peak Max", -144, -144, 24, 0.1, "dBFS", {}},
    {kOutRmsTpMax, "OUT:RMS TP Max", -144, -144, 24, 0.1, "dBTP", {}},
    {kOutRmsCrest, "OUT:RMS Crest", 0, 0, 144, 0.1, "dB", {}},
    {kEbuChannelConfig, "EBU Channel Config", 1, 0, 4, 1, "", {"1.0", "2.0", "4.0", "4.1", "5.1"}},
    {kEbuGain, "EBU Gain", 0, -60, 60, 0.1, "LU", {}},
    {kEbuRefLevel, "EBU RefLevel", -23, -60, 12, 0.1, "LUFS", {}},
    {kEbuOffset, "EBU Offset", 0, 0, 1, 1, "", {"Off", "On"}},
    {kOutEbuIl, "OUT:EBU IL", -70, -70, 24, 0.1, "LUFS", {}},
    {kOutEbuMl, "OUT:EBU ML", -144, -144, 24, 0.1, "LUFS", {}},
    {kOutEbuMlMax, "OUT:EBU ML Max", -144, -144, 24, 0.1, "LUFS", {}},
    {kOutEbuSl, "OUT:EBU SL", -144, -144, 24, 0.1, "LUFS", {}},
    {kOutEbuSlMax, "OUT:EBU SL Max", -144, -144, 24, 0.1, "LUFS", {}},
    {kOutEbuTpMax, "OUT:EBU TP Max", -144, -144, 24, 0.1, "dBTP", {}},
    {kOutEbuLra, "OUT:EBU LRA", 0, 0, 144, 0.1, "LU", {}},
    {kDialChannelConfig, "Dial Channel Config", 1, 0, 4, 1, "", {"1.0", "2.0", "4.0", "4.1", "5.1"}},
    {kDialGain, "Dial Gain", 0, -60, 60, 0.1, "LK", {}},
    {kDialRefLevel, "Dial RefLevel", -24, -60, 12, 0.1, "LKFS", {}},
    {kDialOffset, "Dial Offset", 0, 0, 1, 1, "", {"Off", "On"}},
    {kDialShortWindow, "Dial S-Window", 3000, 10, 99999, 1, "ms", {}},
    {kOutDialIl, "OUT:DIAL IL", -70, -70, 24, 0.1, "LKFS", {}},
    {kOutDialLra, "OUT:DIAL LRA", 0, 0, 144, 0.1, "LK", {}},
    {kOutDialPercentage, "OUT:DIAL Percentage", 0, 0, 100, 0.1, "%", {}},
    {kOutDialSl, "OUT:DIAL SL", -144, -144, 24, 0.1, "LKFS", {}},
    {kOutDialSlMax, "OUT:DIAL SL Max", -144, -144, 24, 0.1, "LKFS", {}},
    {kOutDialTpMax, "OUT:DIAL TP Max", -144, -144, 24, 0.1, "dBTP", {}},
    {kOutDialNlra, "OUT:DIAL NLRA", 0, 0, 144, 0.1, "LK", {}},
    {kReset, "Reset", 0, 0, 1, 1, "", {"Off", "On"}},
    {kToggleTooltips, "Toggle Tooltips", 1, 0, 1, 1, "", {"Off", "On"}},
    {kEnableTruePeak, "Enable TruePeak measurement", 1, 0, 1, 1, "", {"Off", "On"}},
};

TEST_F(TesquelTest, EveryParameterAsAHostReadsIt) {
  auto fx = Make();
  ASSERT_EQ(fx->NumParameters(), 44);
  // Both counts are pinned, so a parameter added to the product without a row stops the test here.
  // The counts alone would not notice two rows with the same index; the name check in the loop
  // does, as the names differ.
  ASSERT_EQ(std::size(kRows), 44u);
  for (const ParameterRow& row : kRows) {
    SCOPED_TRACE(row.name);
    const IParamValue* p = fx->ParameterAt(row.index);
    EXPECT_STREQ(p->Name(), row.name);
    EXPECT_DOUBLE_EQ(p->defaultValue, row.defaultValue);
    // Nothing has been set since the instance was made, so the current value must still be the
    // default.
    EXPECT_DOUBLE_EQ(p->value, row.defaultValue);
    EXPECT_DOUBLE_EQ(p->minimum, row.minimum);
    EXPECT_DOUBLE_EQ(p->maximum, row.maximum);
    EXPECT_DOUBLE_EQ(p->step, row.step);
    EXPECT_STREQ(p->unitLabel, row.unit);
    EXPECT_STREQ(p->group, "");
    // Stops the test on a mismatch, because the loop below asks for as many texts as the row has
    // and could otherwise ask for one the parameter lacks.
    ASSERT_EQ(p->ValueTextCount(), static_cast<int>(row.texts.size()));
    for (size_t v = 0; v < row.texts.size(); ++v) EXPECT_STREQ(p->ValueTextFor(static_cast<int>(v)), row.texts[v]);
  }
}

// The two windows run on steep curves: the middle of a control's travel is a short window.
TEST_F(TesquelTest, WindowsMapWithTheirShapes) {
  auto fx = Make();
  const struct {
    int index;
    // One point on the curve, checked in both directions: normalized is the control's travel from
    // 0 to 1, plain the value in the parameter's units. The GUI scale is the straight-line case:
    // 0.5 + 0.5 * 2.5 = 1.75.
    double normalized, plain;
  } kCases[] = {
      {kRmsWindow, 0.5, 10 + 9990 * std::pow(0.5, 2.5)},       {kRmsWindow, 1.0, 10000},
      {kDialShortWindow, 0.5, 10 + 99989 * std::pow(0.5, 4.0)}, {kDialShortWindow, 0.0, 10},
      {kGuiScale, 0.5, 1.75},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.index);
    const IParamValue* p = fx->ParameterAt(c.index);
    EXPECT_NEAR(p->NormalizedToPlain(c.normalized), c.plain, 1e-9);
    EXPECT_NEAR(p->PlainToNormalized(c.plain), c.normalized, 1e-12);
  }
  // The exponent 2.5 gives 10 + 9990 * 0.1768, about 1776 ms, where a straight line would give
  // 5005.
  EXPECT_LT(fx->ParameterAt(kRmsWindow)->NormalizedToPlain(0.5), 2000.0) << "far below the arithmetic middle";
  // The exponent 4 gives 10 + 99989 / 16, about 6259 ms, against some 50000 on a straight line.
  EXPECT_LT(fx->ParameterAt(kDialShortWindow)->NormalizedToPlain(0.5), 7000.0);
}

TEST_F(TesquelTest, PresetsOwnTheStandardsNotTheGainsTheEditorOrTheOutputs) {
  auto fx = Make();
  // The 14 parameters a preset stores. A new parameter that presets should carry has to be added
  // here as well as flagged in the product.
  const std::vector<int> owned = {kType,          kRmsChannelConfig, kRmsRefLevel,       kRmsOffset,   kRmsMeterMode,
                                  kRmsWindow,     kRmsWeighting,     kEbuChannelConfig,  kEbuRefLevel, kEbuOffset,
                                  kDialChannelConfig, kDialRefLevel, kDialOffset,        kDialShortWindow};
  // Goes through all parameters rather than just the list, so a flag set on one that is not
  // listed, such as Sync or Reset, fails just as a missing flag does.
  for (int i = 0; i < fx->NumParameters(); ++i)
    EXPECT_EQ(fx->ParameterAt(i)->storeFlag, std::find(owned.begin(), owned.end(), i) != owned.end())
        << fx->ParameterAt(i)->Name();
}

TEST_F(TesquelTest, FactoryPresetsFollowTheWorkingSlotInTheirOrder) {
  auto fx = Make();
  // The position is the slot number: "Init" is slot 0, the working slot, and the factory presets
  // take 1 to 19. Moving a preset fails the test even if its contents stay the same.
  const char* const kNames[] = {"Init",
                                "LUFS EBU R128",
                                "LU EBU R128",
                                "LU -20 (-20LUFS)",
                                "LU -16 (-16LUFS)",
                                "LU -14 (-14LUFS)",
                                "LU -12 (-12LUFS)",
                                "LU -10 (-10LUFS)",
                                "LKFS ITU BS1770-4",
                                "LKFS ATSC A/85",
                                "dB K-20",
                                "dB K-16",
                                "dB K-14",
                                "dB K-12",
                                "dB K-10",
                                "TASA Leq(M)",
                                "LKFS Dialog 10s",
                                "LK Dialog 10s",
                                "LKFS Dialog 3s",
                                "LK Dialog 3s"};
  // Must hold before the loop below, which reads 20 names by slot.
  ASSERT_EQ(fx->NumPresets(), 20);
  EXPECT_EQ(fx->FactoryPresetCount(), 19);
  for (int i = 0; i < 20; ++i) EXPECT_STREQ(fx->PresetName(i), kNames[i]);
}

// Each preset chooses a standard: the type with its channels, reference, offset and windows.
// The gains, the editor's scale and what the other values were stay.
TEST_F(TesquelTest, APresetSetsItsStandardAndKeepsTheRest) {
  const struct {
    const char* name;
    // Parameter index and plain value, listing just some of what a preset sets. Some pairs belong
    // to a type the preset does not select: "dB K-14" is an RMS preset, yet must set the EBU
    // channel configuration to 0, whose default is 1.
    std::vector<std::pair<int, double>> values;
  } kCases[] = {
      {"LU EBU R128", {{kType, 1}, {kEbuChannelConfig, 1}, {kEbuRefLevel, -23}, {kEbuOffset, 1}, {kRmsWindow, 300}}},
      {"LU -14 (-14LUFS)", {{kType, 1}, {kEbuRefLevel, -14}, {kEbuOffset, 1}}},
      {"LKFS ATSC A/85", {{kType, 1}, {kEbuRefLevel, -24}, {kEbuOffset, 0}}},
      {"dB K-14", {{kType, 0}, {kRmsRefLevel, -14}, {kRmsOffset, 1}, {kRmsWindow, 600}, {kEbuChannelConfig, 0}}},
      {"TASA Leq(M)", {{kType, 0}, {kRmsRefLevel, -108}, {kRmsWindow, 3000}, {kRmsOffset, 1}, {kRmsWeighting, 5}}},
      {"LK Dialog 10s",
       {{kType, 2}, {kDialChannelConfig, 1}, {kDialRefLevel, -24}, {kDialOffset, 1}, {kDialShortWindow, 10000}}},
      {"LKFS Dialog 3s", {{kType, 2}, {kDialOffset, 0}, {kDialShortWindow, 3000}}},
  };
  // One instance serves all the cases, so each preset is selected over what the one before it
  // left, not over fresh defaults.
  auto fx = Make();
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Stays -1 if no preset has the name.
    int slot = -1;
    for (int i = 0; i < fx->NumPresets(); ++i)
      if (std::strcmp(fx->PresetName(i), c.name) == 0) slot = i;
    // Refuses both a name that was not found (-1) and the working slot (0).
    ASSERT_GT(slot, 0);
    // The host's path takes normalized values, hence the conversion. The three values set here
    // differ from their defaults (0, 1.0 and 0), so a preset that reset them would be caught as
    // surely as one that stored its own.
    fx->SetParameterFromHost(kEbuGain, fx->ParameterAt(kEbuGain)->PlainToNormalized(4.0));
    fx->SetParameterFromHost(kGuiScale, fx->ParameterAt(kGuiScale)->PlainToNormalized(2.0));
    fx->SetParameterFromHost(kDialGain, fx->ParameterAt(kDialGain)->PlainToNormalized(-3.0));
    // Stops here on failure, as the checks below would otherwise read the values of the previous
    // selection.
    ASSERT_TRUE(fx->SelectPreset(slot, true));
    for (const auto& [index, value] : c.values) EXPECT_DOUBLE_EQ(fx->ParameterAt(index)->value, value) << index;
    EXPECT_DOUBLE_EQ(fx->ParameterAt(kEbuGain)->value, 4.0);
    EXPECT_DOUBLE_EQ(fx->ParameterAt(kGuiScale)->value, 2.0);
    EXPECT_DOUBLE_EQ(fx->ParameterAt(kDialGain)->value, -3.0);
    // The product follows the values it was given.
    EXPECT_EQ(fx->type, static_cast<int>(fx->ParameterAt(kType)->value));
  }
}

}  // namespace
