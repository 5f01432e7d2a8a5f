// The editor's controls against their layout tables, the views each setting shows, the readout
// texts, units, lamps and latches for known measurements, and re-scaling.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "dsp/loudness/display/IGraphControl.h"
#include "framework/graphics/meters/IMeterControl.h"
#include "framework/graphics/meters/IMeterScaleControl.h"
#include "products/Halvora/tests/HalvoraEditorRig.h"

using namespace halvora;

namespace {

// One expected control: its rectangle in pixels at 100 % scale and the parameter it is bound to. A
// row's place in the list matters as much as its numbers, because the test finds the control by
// that place.
struct Row {
  int left, top, right, bottom;
  int param;  // -1: unbound
};

// The main view from the background image on, in creation order (images: position and the size
// of one frame).
std::vector<Row> MainViewRows() {
  // Row 0 is the background, and row i is compared with the control i places after it. A control
  // added to or taken out of the editor therefore needs the same change here, or each later row is
  // checked against the wrong control.
  std::vector<Row> rows = {{0, 0, 832, 446, -1}};
  // One hidden control per output parameter, stacked on the same rectangle. Their number shifts
  // everything after them, which is why other tests add kOutputCount to reach the header buttons.
  for (int p = kOutIL; p <= kOutPeakMaxAlert; ++p) rows.push_back({0, 0, 64, 24, p});
  // Rows with an empty rectangle, such as kTrigger's, still take their place in the order and must
  // not be dropped.
  const Row rest[] = {
      {0, 0, 90, 55, -1},                                 // logo
      {0, 16, 120, 48, -1},                               // help menu
      {98, 15, 148, 34, kGuiScale},                       //
      {155, 10, 185, 40, kGuiLayout},                     //
      {189, 8, 224, 43, kPlay},                           //
      {224, 8, 259, 43, -1},                              // reset
      {259, 8, 294, 43, kSync},                           //
      {0, 0, 0, 0, kTrigger},                             //
      {309, 10, 339, 40, kWriteAutomationData},           //
      {342, 3, 406, 15, -1},                              // "Pre-Gain"
      {340, 18, 404, 42, kPreGain},                       //
      {406, 30, 470, 42, -1},                             // "dB"
      {417, 10, 447, 40, kDisplayMode},                   //
      {450, 10, 480, 40, kSetup},                         //
      {484, 10, 514, 40, -1},                             // CSV export
      {518, 10, 548, 40, -1},                             // log export
      {552, 13, 700, 37, -1},                             // presets
      {6, 54, 298, 370, -1},     {16, 64, 150, 156, -1},  {16, 166, 150, 258, -1},  {16, 268, 150, 360, -1},
      {154, 64, 288, 156, -1},   {154, 166, 288, 258, -1}, {154, 268, 288, 360, -1}, {24, 88, 144, 130, -1},
      {24, 88, 144, 130, -1},    {24, 190, 144, 232, -1},  {24, 292, 144, 334, -1},  {162, 88, 282, 130, -1},
      {162, 190, 282, 232, -1},  {162, 292, 282, 334, -1}, {24, 64, 144, 84, -1},    {24, 166, 144, 186, -1},
      {24, 268, 144, 288, -1},   {162, 64, 282, 84, -1},   {162, 166, 282, 186, -1}, {162, 268, 282, 288, -1},
      {32, 96, 128, 120, -1},    {32, 96, 128, 120, -1},   {32, 198, 128, 222, -1},  {32, 198, 128, 222, -1},
      {32, 300, 128, 324, -1},   {32, 300, 128, 324, -1},  {168, 97, 272, 121, -1},  {168, 198, 264, 222, -1},
      {168, 198, 264, 222, -1},  {168, 300, 264, 324, -1}, {168, 300, 264, 324, -1}, {24, 137, 96, 151, -1},
      {24, 239, 96, 253, -1},    {24, 341, 96, 355, -1},   {160, 239, 232, 253, -1}, {14, 117, 46, 127, -1},
      {14, 219, 46, 229, -1},    {150, 321, 182, 331, -1}, {160, 220, 192, 230, -1}, {245, 220, 277, 230, -1},
      {106, 136, 152, 152, -1},  {106, 238, 152, 254, -1}, {106, 340, 152, 356, -1}, {199, 136, 279, 152, -1},
      {242, 238, 288, 254, -1},  {242, 340, 288, 356, -1}, {30, 92, 38, 100, -1},    {30, 194, 38, 202, -1},
      {30, 296, 38, 304, -1},    {168, 194, 176, 202, -1}, {168, 296, 176, 304, -1},
      // Loudness match and limiter.
      {7, 376, 37, 388, -1}, {8, 397, 34, 421, -1}, {41, 397, 67, 421, -1}, {74, 397, 100, 421, -1},
      {107, 395, 155, 419, kLoudnessTarget}, {156, 407, 186, 419, -1}, {191, 376, 221, 388, -1},
      {192, 397, 218, 421, kEnableLimiter}, {222, 395, 270, 419, kPeakLimit}, {271, 407, 301, 419, -1},
      // Meter view.
      {324, 54, 800, 424, -1}, {368, 96, 500, 402, -1}, {376, 64, 408, 418, -1}, {416, 64, 448, 418, -1},
      {456, 64, 488, 418, -1}, {536, 96, 784, 402, -1}};
  rows.insert(rows.end(), std::begin(rest), std::end(rest));
  // Ten channel meters, 16 pixels wide and 24 apart: the first spans 544 to 560, the last 760 to
  // 776, inside the frame that ends at 784.
  for (int k = 0; k < 10; ++k) rows.push_back({544 + 24 * k, 64, 560 + 24 * k, 418, -1});
  // The graph view covers the same part of the window as the meter view. Both sets of controls
  // exist all the time, and the settings decide which one is hidden.
  const Row graph[] = {{324, 80, 792, 424, -1},
                       {360, 94, 792, 422, -1},
                       {332, 56, 368, 76, -1},
                       {356, 56, 400, 76, kDistributionDisplayMode},
                       {700, 56, 764, 76, kGraphTimescale},
                       {410, 56, 446, 76, -1},
                       {452, 56, 492, 76, -1},
                       {496, 56, 536, 76, -1},
                       {560, 56, 596, 76, -1},
                       {608, 56, 648, 76, -1},
                       {652, 56, 692, 76, -1}};
  rows.insert(rows.end(), std::begin(graph), std::end(graph));
  const int toggles[12] = {kGraphIL,          kGraphSL,          kGraphML,        kGraphLRA,
                           kGraphPLR,         kGraphPSR,         kGraphAlertLM,   kGraphAlertPeak,
                           kGraphAlertRange,  kGraphLoudnessTarget, kGraphDialogPresence, kGraphStore};
  // Twelve buttons of 22 pixels with 2 between them: the first spans 80 to 102, the last 344 to
  // 366, which leaves room for the scroll button at 400.
  for (int i = 0; i < 12; ++i) rows.push_back({796, 80 + 24 * i, 828, 102 + 24 * i, toggles[i]});
  rows.push_back({796, 400, 828, 424, kGraphScroll});
  // 448 pixels wide, that is seven tabs of 64.
  rows.push_back({320, 372, 768, 396, kSetupPage});
  // The control right after the page selector, which the test below expects to be the first one of
  // set-up page 0. Its lower edge at 372 meets the top of the tabs.
  rows.push_back({320, 56, 812, 372, -1});
  return rows;
}

TEST_F(HalvoraEditorTest, MainViewControlsStandWhereTheLayoutPutsThemAndAreBoundAsIt) {
  const auto& ui = fx().Controls();
  const std::vector<Row> rows = MainViewRows();
  for (double scale : {1.0, 2.0}) {
    // The first pass checks the bounds as created, before there is a window. Scaling is carried
    // out by the refresh tick, which needs an open window, so the second pass opens one first.
    if (scale != 1.0) {
      Open();
      SetFromHost(kGuiScale, 6);
      Ticks(2);
    }
    for (size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE("row " + std::to_string(i) + " at scale " + std::to_string(scale));
      // Consecutive indices are what tests the creation order: a control in the wrong place fails
      // here even if its own bounds are right.
      const IControl* c = editor()->GetControl(ui.backgroundControlIndex + static_cast<int>(i));
      ASSERT_NE(c, nullptr);
      const Row& r = rows[i];
      EXPECT_EQ(c->drawBounds.left, static_cast<int>(r.left * scale));
      EXPECT_EQ(c->drawBounds.top, static_cast<int>(r.top * scale));
      EXPECT_EQ(c->drawBounds.right, static_cast<int>(r.right * scale));
      EXPECT_EQ(c->drawBounds.bottom, static_cast<int>(r.bottom * scale));
      EXPECT_EQ(c->paramIndex, r.param);
    }
  }
  // The set-up pages follow at once; the output controls and nothing else stay hidden for good.
  EXPECT_EQ(ui.setupPageGroups[0].front(), ui.setupPageSelectorIndex + 1);
  // The output controls are looked up through their own index table here, which must list them in
  // the order of the output parameters.
  for (int i = 0; i < kOutputCount; ++i) {
    EXPECT_TRUE(Hidden(ui.outputControlIndex[i]));
    EXPECT_EQ(editor()->GetControl(ui.outputControlIndex[i])->paramIndex, kOutIL + i);
  }
  EXPECT_FALSE(Hidden(ui.backgroundControlIndex + 1 + kOutputCount + 6));  // "Sync" shows in a plug-in
}

TEST_F(HalvoraEditorTest, TooltipsAndCommandCodesOfTheButtons) {
  // Offset 0 is the help menu: past the background, the output controls and the logo. The offsets
  // missing from the table are the hidden trigger (6) and the two labels around the pre-gain (8
  // and 10).
  const int base = fx().Controls().backgroundControlIndex + 1 + kOutputCount + 1;
  const struct {
    int offset;
    const char* tooltip;
  } tips[] = {{0, "Info menu"},
              {1, "GUI resize"},
              {2, "Show graph/meters"},
              {3, "Start/stop metering"},
              {4, "Resets measurement"},
              {5, "Sync measurement with DAW start/stop"},
              {7, "Enable export of automation data"},
              {9, "Adds pre-gain to audio"},
              {11, "Toggles graph/meter display"},
              {12, "Show setup pages"},
              {13, "Export measurement to file (.csv)"},
              {14, "Export measurement summary (.log)"},
              {15, "Preset menu"}};
  for (const auto& t : tips) EXPECT_STREQ(editor()->GetControl(base + t.offset)->TooltipText(), t.tooltip);
  // The longest tooltip is the IL value's click area, 79 characters, kept whole.
  const std::string il = editor()->GetControl(fx().Controls().ilValueControlIndex + 1)->TooltipText();
  // The full length is checked as well as the beginning, so a text cut short by a fixed buffer
  // would fail.
  EXPECT_EQ(il.size(), 79u);
  EXPECT_EQ(il.substr(0, 30), "Integrated (Program) Loudness ");
}

TEST_F(HalvoraEditorTest, EachSettingShowsItsViewAndNothingElse) {
  const auto& ui = fx().Controls();
  // Counts the controls of a group that are not hidden, so a half-switched group shows up as a
  // number between 0 and its size.
  auto visible = [&](const std::vector<int>& group) {
    int shown = 0;
    for (int i : group) shown += Hidden(i) ? 0 : 1;
    return shown;
  };
  // Six frames and loudness bars plus the ten channel meters make 16. The graph's 24 are its
  // eleven panels and buttons, the twelve toggles and the scroll button.
  EXPECT_EQ(ui.meterViewGroup.size(), 16u);
  EXPECT_EQ(ui.graphViewGroup.size(), 24u);
  // Set-up wins over the display mode: with it on, neither view shows, whichever is chosen. With
  // it off, the chosen page number stays at 4 but none of that page may be seen.
  const struct {
    int display, setup, page;
    int meter, graph, selector;
    int page4;
  } cases[] = {{0, 0, 4, 16, 0, 0, 0}, {1, 0, 4, 0, 24, 0, 0}, {0, 1, 4, 0, 0, 1, 1}, {1, 1, 5, 0, 0, 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.display) + " " + std::to_string(c.setup) + " " + std::to_string(c.page));
    SetFromHost(kDisplayMode, c.display);
    SetFromHost(kSetup, c.setup);
    SetFromHost(kSetupPage, c.page);
    Ticks(1);  // without a window nothing ticks: the editor follows once it is open
    fx().GuiRefreshTick(nullptr);
    EXPECT_EQ(visible(ui.meterViewGroup), c.meter);
    EXPECT_EQ(visible(ui.graphViewGroup), c.graph);
    EXPECT_EQ(Hidden(ui.setupPageSelectorIndex) ? 0 : 1, c.selector);
    for (int page = 0; page < kSetupPages; ++page) {
      const bool shown = c.setup == 1 && page == c.page;
      // A page is shown whole or not at all, and the other pages are checked in the same pass, so
      // one left over from the previous case is caught.
      EXPECT_EQ(visible(ui.setupPageGroups[page]), shown ? static_cast<int>(ui.setupPageGroups[page].size()) : 0)
          << page;
    }
    EXPECT_EQ(visible(ui.setupPageGroups[4]) > 0 ? 1 : 0, c.page4);
    // The readout panel belongs to no group.
    EXPECT_FALSE(Hidden(ui.ilValueControlIndex));
  }
}

TEST_F(HalvoraEditorTest, ReadoutValuesAreFormattedAsTheReadoutsShowThem) {
  // The SL field merely serves as a place to write to. The values go straight into the formatter,
  // so no measurement is needed.
  const int target = fx().Controls().slValueControlIndex;
  // The offset is subtracted first: -21.0 against -23.0 reads "+2.0". A value equal to the floor
  // is still printed, one below it reads "-inf", and an invalid one reads "---" whatever its size.
  // The suffix is joined with a space, so an empty suffix leaves a trailing space ("42 ") where a
  // null one leaves none.
  const struct {
    double value, offset, floor;
    bool valid;
    const char* suffix;
    int decimals;
    const char* text;
  } cases[] = {{-21.0, -23.0, -143.9, true, nullptr, 1, "+2.0"},     {-23.04, 0.0, -143.9, true, nullptr, 1, "-23.0"},
               {-23.0, -23.0, -143.9, true, nullptr, 1, "+0.0"},     {-12.3, 0.0, -143.9, true, "Max", 1, "-12.3 Max"},
               {1.2, 0.0, -143.9, true, "Max", 1, "+1.2 Max"},       {-0.04, 0.0, -143.9, true, "Max", 1, "-0.0 Max"},
               {-143.9, 0.0, -143.9, true, nullptr, 1, "-143.9"},    {-144.0, 0.0, -143.9, true, nullptr, 1, "-inf"},
               {-10.0, 0.0, -143.9, false, nullptr, 1, "---"},       {42.0, 0.0, 0.0, true, "", 0, "42 "},
               {12.5, 0.0, -143.9, true, "PSR", 1, "+12.5 PSR"}};
  for (const auto& c : cases) {
    fx().ShowReadoutValue(target, c.value, c.offset, c.floor, c.valid, c.suffix, c.decimals);
    EXPECT_EQ(Text(target), c.text) << c.value;
  }
}

TEST_F(HalvoraEditorTest, UnitsAndLabelsFollowTheModes) {
  const auto& ui = fx().Controls();
  // A reference offset other than 0 turns the absolute unit into the relative one, here LUFS into
  // LU. Gate mode 3, dialogue gating, renames the IL, ML and range labels and makes the ML field a
  // percentage, so its unit no longer follows the loudness unit.
  const struct {
    int unit;
    double offset;
    int peak, range, gate;
    const char *loudness, *rangeUnit, *peakUnit, *rangeLabel, *peakLabel, *ilLabel, *mlLabel, *mlUnit;
  } cases[] = {
      {0, 0.0, 0, 2, 2, "dBFS", "dB", "dBFS", "PSR", "Peak Max", "Integrated (IL)", "Momentary (ML)", "dBFS"},
      {1, 0.0, 1, 0, 2, "LUFS", "LU", "dBTP", "LRA", "TruePeak Max", "Integrated (IL)", "Momentary (ML)", "LUFS"},
      {1, -23.0, 1, 1, 1, "LU", "LU", "dBTP", "PLR", "TruePeak Max", "Integrated (IL)", "Momentary (ML)", "LU"},
      {2, 0.0, 0, 0, 3, "LKFS", "LK", "dBFS", "LRA DIAL", "Peak Max", "IL DIAL", "DIAL Percentage", "%"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.loudness);
    SetFromHost(kUnitMode, c.unit);
    SetFromHost(kRefOffset, c.offset);
    SetFromHost(kTruePeakMode, c.peak);
    SetFromHost(kLRangeMode, c.range);
    SetFromHost(kGateMode, c.gate);
    // The settings reach the labels in the refresh, so reading the texts before this call would
    // show the previous case.
    fx().GuiRefreshTick(nullptr);
    EXPECT_EQ(Text(ui.ilUnitControlIndex), c.loudness);
    EXPECT_EQ(Text(ui.slUnitControlIndex), c.loudness);
    EXPECT_EQ(Text(ui.mlUnitControlIndex), c.mlUnit);
    EXPECT_EQ(Text(ui.rangeUnitControlIndex), c.rangeUnit);
    EXPECT_EQ(Text(ui.peakUnitControlIndex), c.peakUnit);
    // The limiter's ceiling is shown in the unit of the peak readout, so it follows the true-peak
    // setting too.
    EXPECT_EQ(Text(ui.limiterUnitControlIndex), c.peakUnit);
    EXPECT_EQ(Text(ui.rangeLabelControlIndex), c.rangeLabel);
    EXPECT_EQ(Text(ui.peakLabelControlIndex), c.peakLabel);
    EXPECT_EQ(Text(ui.ilLabelControlIndex), c.ilLabel);
    EXPECT_EQ(Text(ui.mlLabelControlIndex), c.mlLabel);
    // Dialogue gating swaps controls in both directions: the second IL value and the dialogue
    // frame appear while the ML maximum goes. The last case is the one that has it, after three
    // that must leave these controls the other way round.
    const bool dialogue = c.gate == 3;
    EXPECT_EQ(Hidden(ui.ilSecondaryControlIndex), !dialogue);
    EXPECT_EQ(Hidden(ui.mlMaxControlIndex), dialogue);
    EXPECT_EQ(Hidden(ui.dialFrameControlIndex), !dialogue);
    EXPECT_EQ(Hidden(ui.lraLowControlIndex), c.range != 0);
    auto* range = dynamic_cast<MeterBarControl*>(editor()->GetControl(ui.rangeMeterControlIndex));
    // The bar keeps the short title in dialogue gating, where the label above reads "LRA DIAL".
    EXPECT_STREQ(range->title.Get(), c.range == 0 ? "LRA" : c.range == 1 ? "PLR" : "PSR");
    auto* scale = dynamic_cast<IMeterScaleControl*>(editor()->GetControl(ui.loudnessScaleControlIndex));
    EXPECT_STREQ(scale->unit.Get(), c.loudness);
  }
}

TEST_F(HalvoraEditorTest, ChannelMetersAreNamedByTheRouting) {
  const auto& ui = fx().Controls();
  auto name = [&](int k) {
    return std::string(dynamic_cast<MeterBarControl*>(editor()->GetControl(ui.channelMeterControlIndex[k]))->title.Get());
  };
  EXPECT_EQ(name(0), "L");
  EXPECT_EQ(name(1), "R");
  // A meter without a channel is titled with a single space, not with an empty text.
  for (int k = 2; k < 10; ++k) EXPECT_EQ(name(k), " ");
  SetFromHost(kChannelRouting, 0);
  fx().GuiRefreshTick(nullptr);
  // The expected name comes from the product's own table, so this checks that the routing setting
  // reaches the meter and not how the channel is spelled.
  EXPECT_EQ(name(0), ChannelRoutingName(0, 0));
}

// Stereo 1 kHz at -23 dBFS: the integrated loudness of -23 LUFS, shown as measured and against
// a reference of -23.
TEST_F(HalvoraEditorTest, ReadoutsShowTheMeasuredLoudness) {
  const auto& ui = fx().Controls();
  rig->Ebu();
  rig->Play({{10.0, {-23.0}}});
  fx().GuiRefreshTick(nullptr);
  // The expected texts are built from the meter's own result, so the test does not depend on which
  // tenth within the tolerance the measurement lands on.
  const double il = fx().Meter().GetIntegratedLoudness();
  EXPECT_NEAR(il, -23.0, 0.1);
  char expected[24];
  std::snprintf(expected, sizeof expected, "%.1f", il);
  EXPECT_EQ(Text(ui.ilValueControlIndex), expected);
  // The clock sums block lengths: ten seconds may read a tenth short.
  const std::string time = Text(ui.timeValueControlIndex);
  EXPECT_TRUE(time == " 00:00:10.0" || time == " 00:00:09.9") << time;
  EXPECT_EQ(Text(ui.peakValueControlIndex), "-23.0");
  EXPECT_EQ(Text(ui.ilAlertCountControlIndex), " 0");
  SetFromHost(kUnitMode, 1);
  SetFromHost(kRefOffset, -23.0);
  fx().GuiRefreshTick(nullptr);
  EXPECT_EQ(Text(ui.ilUnitControlIndex), "LU");
  std::snprintf(expected, sizeof expected, "%+.1f", il + 23.0);
  // A loudness just under the reference, say -23.02, gives -0.02, which printf writes as "-0.0".
  // The readout shows "+0.0" there, so the expected text is adjusted.
  EXPECT_EQ(Text(ui.ilValueControlIndex), std::string(expected) == "-0.0" ? "+0.0" : expected);
  // The meters took the measurement too.
  auto* sl = dynamic_cast<IMeterControl*>(editor()->GetControl(ui.slMeterControlIndex));
  // The bar still stands at -23 although the readout is now relative to the reference: the meters
  // take the absolute level.
  EXPECT_NEAR(sl->level, -23.0, 0.2);
  auto* left = dynamic_cast<IMeterControl*>(editor()->GetControl(ui.channelMeterControlIndex[0]));
  EXPECT_NEAR(left->peak, -23.0, 0.2);
  EXPECT_EQ(left->showHeld, 1);
}

TEST_F(HalvoraEditorTest, AlertLampLatchesUntilTheAlertsAreReset) {
  const auto& ui = fx().Controls();
  Open();
  rig->Ebu();
  // Each alert has three consecutive parameters, hence the factor 3. The first is the mode and the
  // second the level it compares with.
  SetFromHost(kFirstAlert + 3 * kSLMax, 1);  // On
  SetFromHost(kFirstAlert + 3 * kSLMax + 1, -25.0);
  // The lamp's value picks its look in steps of a third: 0 is dark, 1/3 is raised and 2/3 is
  // watching.
  auto lamp = [&] { return editor()->GetControl(ui.slAlertLedControlIndex)->value; };
  rig->Play({{5.0, {-20.0}}});
  fx().GuiRefreshTick(nullptr);
  EXPECT_NEAR(lamp(), 1.0 / 3.0, 1e-9);
  EXPECT_NE(Text(ui.slAlertCountControlIndex), " 0");
  // The programme drops to -40, well under the limit of -25, so from here on it is the latch alone
  // that can keep the lamp lit.
  rig->Play({{6.0, {-40.0}}});
  fx().GuiRefreshTick(nullptr);
  EXPECT_NEAR(lamp(), 1.0 / 3.0, 1e-9) << "the latch holds the raised alert";
  fx().ApplyParameterChange(kResetSLAlerts);  // from a host: not a click
  fx().GuiRefreshTick(nullptr);
  EXPECT_NEAR(lamp(), 1.0 / 3.0, 1e-9);
  // Command holds the mouse button down during the call, which is what makes the same code count
  // as a click this time.
  Command(kResetSLAlerts);
  // Played at -40 again so that the alert is not raised anew after the reset.
  rig->Play({{0.2, {-40.0}}});
  fx().GuiRefreshTick(nullptr);
  EXPECT_EQ(lamp(), 0.0) << "mode On, nothing raised: the lamp is dark";
  EXPECT_EQ(Text(ui.slAlertCountControlIndex), " 0");
  // Both modes Auto: watching while nothing is raised.
  SetFromHost(kFirstAlert + 3 * kSLMax, 2);
  SetFromHost(kFirstAlert + 3 * kSLMin, 2);
  // With limits of -60 below and -25 above, a programme at -40 raises neither alert.
  SetFromHost(kFirstAlert + 3 * kSLMin + 1, -60.0);
  rig->Play({{0.2, {-40.0}}});
  fx().GuiRefreshTick(nullptr);
  EXPECT_NEAR(lamp(), 2.0 / 3.0, 1e-9);
}

TEST_F(HalvoraEditorTest, ChannelOverLampNeedsThePeakAlertAndAPeakAboveItsLevel) {
  const auto& ui = fx().Controls();
  // The two channels get different peaks, one on each side of the limit, to show that each lamp
  // follows its own channel.
  rig->Play({{1.0, {-0.5, -6.0}}});
  fx().GuiRefreshTick(nullptr);
  auto over = [&](int k) { return dynamic_cast<IMeterControl*>(editor()->GetControl(ui.channelMeterControlIndex[k]))->over; };
  EXPECT_EQ(over(0), 1.0);  // "Peak Max" Auto at -1 dBFS
  EXPECT_EQ(over(1), 0.0);
  // Mode 0 turns the alert off. The same -0.5 peak is then played again, so the lamp can go dark
  // only because of the mode.
  SetFromHost(kFirstAlert + 3 * kPeakMax, 0);
  rig->Play({{0.1, {-0.5, -6.0}}});
  fx().GuiRefreshTick(nullptr);
  EXPECT_EQ(over(0), 0.0);
}

TEST_F(HalvoraEditorTest, TheTimeStandsWhileTheMeasurementIsStopped) {
  const auto& ui = fx().Controls();
  rig->Play({{2.0, {-20.0}}});
  fx().GuiRefreshTick(nullptr);
  EXPECT_EQ(Text(ui.timeValueControlIndex), " 00:00:02.0");
  // Audio keeps arriving while the measurement is stopped, and the clock must not count it: 2.0
  // seconds stay 2.0 after two more.
  SetFromHost(kPlay, 0);
  rig->Play({{2.0, {-20.0}}});
  fx().GuiRefreshTick(nullptr);
  EXPECT_EQ(Text(ui.timeValueControlIndex), " 00:00:02.0");
  SetFromHost(kPlay, 1);
  // No audio is played between the reset and the refresh, so the readout must return to zero by
  // itself and not with the next block.
  Command(kResetMeasurement);
  fx().GuiRefreshTick(nullptr);
  EXPECT_EQ(Text(ui.timeValueControlIndex), " 00:00:00.0");
}

TEST_F(HalvoraEditorTest, ReadoutColoursRecolourOnlyTheirLooks) {
  // Taken as a copy: a reference into the shape would change along with it, and the comparison at
  // the end would compare the colour with itself.
  const IArgbColour before12 = fx().shapeItems.GetItem(12)->Layer(0)->At(0)->fillColour;
  SetFromHost(kFirstReadoutColour + 3, 0x141516);  // "RVC21": the IL outer box
  fx().GuiRefreshTick(nullptr);
  const IArgbColour& il = fx().shapeItems.GetItem(10)->Layer(0)->At(0)->fillColour;
  // The parameter holds red, green and blue only, so the fill must come out opaque. 0x141516 is
  // 20, 21, 22.
  EXPECT_EQ(il.A, 255);
  EXPECT_EQ(il.R, 20);
  EXPECT_EQ(il.G, 21);
  EXPECT_EQ(il.B, 22);
  const IArgbColour& sl = fx().shapeItems.GetItem(12)->Layer(0)->At(0)->fillColour;
  EXPECT_EQ(sl.R, before12.R);
  EXPECT_EQ(sl.G, before12.G);
  EXPECT_EQ(sl.B, before12.B);
}

TEST_F(HalvoraEditorTest, TooltipsFollowTheirSetting) {
  Open();
  SetFromHost(kToggleTooltips, 0);
  Ticks(1);
  EXPECT_FALSE(editor()->tooltips);
  // Turning the tooltips off must leave hover handling on; the two are separate switches of the
  // editor.
  EXPECT_TRUE(editor()->hoverHandling);
  SetFromHost(kToggleTooltips, 1);
  Ticks(1);
  EXPECT_TRUE(editor()->tooltips);
}

TEST_F(HalvoraEditorTest, ScaleAndLayoutChangesResizeOnTheNextTick) {
  Open();
  EXPECT_EQ(editor()->width, 832);
  EXPECT_EQ(editor()->height, 446);
  SetFromHost(kGuiScale, 6);
  // Setting the parameter does not resize anything yet. The editor keeps its width until the tick
  // has run.
  EXPECT_EQ(editor()->width, 832);
  Ticks(1);
  EXPECT_EQ(editor()->width, 1664);
  EXPECT_EQ(editor()->height, 892);
  const IControl* background = editor()->GetControl(fx().Controls().backgroundControlIndex);
  EXPECT_EQ(background->drawBounds.right, 1664);
  EXPECT_EQ(background->drawBounds.bottom, 892);
  // The text styles are scaled as well as the rectangles; otherwise the letters would keep their
  // old size in a larger window.
  EXPECT_EQ(fx().shapeItems.GetItem(86)->Layer(0)->At(0)->textStyle.size, 32);
  SetFromHost(kGuiLayout, 0);
  Ticks(1);
  // The compact layout is 304 pixels wide at 100 %, so 608 at the current 200 %.
  EXPECT_EQ(editor()->width, 608);
  EXPECT_EQ(background->drawBounds.right, 1664) << "a layout change moves no control";
  SetFromHost(kGuiScale, 0);
  Ticks(1);
  // Scale step 0 is 50 %: 304 becomes 152 and 446 becomes 223.
  EXPECT_EQ(editor()->width, 152);
  EXPECT_EQ(editor()->height, 223);
  // A new scale and a new layout before one tick: both are carried out.
  SetFromHost(kGuiScale, 4);
  SetFromHost(kGuiLayout, 1);
  Ticks(1);
  // 832 at 150 %. Had only the scale been taken the width would be 456, with only the layout 416,
  // so this number proves that neither change hides the other.
  EXPECT_EQ(editor()->width, 1248);
  EXPECT_EQ(background->drawBounds.right, 1248);
}

}  // namespace
