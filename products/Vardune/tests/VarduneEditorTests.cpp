// Vardune's editor as its layout builds it, headless: the controls with their places, bindings,
// codes and tooltips; the compact and large views, the greying rules; the meters its tick sets
// from the hand-over; GUI scales from 50 to 200 %, with pictures of both views saved.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "framework/graphics/controls/IBackgroundControl.h"
#include "framework/graphics/controls/IBitmapControlClick1.h"
#include "framework/graphics/controls/IBitmapControlExt.h"
#include "framework/graphics/controls/IBitmapControlGRMeter.h"
#include "framework/graphics/controls/IBitmapControlSlider2.h"
#include "framework/graphics/controls/IClickControl.h"
#include "framework/graphics/controls/IDragButton.h"
#include "framework/graphics/controls/IParameterButton_ColoredBarHz.h"
#include "framework/graphics/controls/IParameterButton_ColoredBarStepped.h"
#include "framework/graphics/controls/ISwitchControl_ExtActive1.h"
#include "framework/graphics/controls/ITextControlClick.h"
#include "framework/graphics/menus/IMyPopupMenu.h"
#include "framework/graphics/scope/IScope.h"
#include "framework/graphics/testing/PicturePath.h"
#include "platform/graphics/RasterPng.h"
#include "products/Vardune/tests/VarduneEditorFixture.h"

namespace {

using namespace vardune;

// Each helper changes the plug-in and then lets the editor tick, because the controls show a new
// setting or reading only once a tick has taken it. A test can look at its controls as soon as the
// helper returns.
class VarduneEditor : public VarduneEditorTest {
 public:
  // The cast is unchecked, so the index must belong to a text control. The slots read through it
  // here, 19 and 20 of a band and 2 of a main meter, have that class confirmed by the placement
  // test.
  const char* Text(int index) const { return static_cast<ITextControlClick*>(Control(index))->text.Get(); }
  // The editor's tick after a parameter change: it takes the settings the change published.
  void Apply(int index, double plain) {
    SetFromHost(index, plain);
    plugin->GuiRefreshTick(nullptr);
  }
  // The tick takes settings as well as readings, so a scale mode or bypass set through Apply
  // beforehand is in force when these readings reach the meters.
  void Publish(const Vardune::MeterReadings& readings) {
    plugin->meterHandover.Publish(readings);
    plugin->GuiRefreshTick(nullptr);
  }
  // The index is a step of the GUI scale parameter, not a percentage: step 2 is 100 %, step 4 is
  // 150 %. It is normalized first because the editor takes parameter values from 0 to 1.
  void Scale(int index) {
    graphics->EnterParameterValue(kGuiScale, plugin->ParameterAt(kGuiScale)->PlainToNormalized(index), true);
    Ticks(2);
  }
};

// One control the layout makes: its class, top left corner, parameter or command and tooltip.
struct Expected {
  int index;
  // Compared for the exact class, so a control of a derived class fails too. Keeping the address
  // is fine, as type_info objects live until the program ends.
  const std::type_info* kind;
  // Pixels at 100 %, the scale at which the placement test runs.
  int x, y;
  int binding;  // the parameter, or the command code of an unbound control (-1: none)
  const char* tooltip;
};

// A bound control answers with its parameter and its command code is never looked at. The casts go
// class by class to reach each one's own commandCode; a control of none of these classes counts as
// unbound, -1.
int Binding(IControl* c) {
  if (c->paramIndex >= 0) return c->paramIndex;
  if (auto* d = dynamic_cast<IDragButton*>(c)) return d->commandCode;
  if (auto* t = dynamic_cast<ITextControlClick*>(c)) return t->commandCode;
  if (auto* s = dynamic_cast<IBitmapControlSlider2*>(c)) return s->commandCode;
  if (auto* m = dynamic_cast<IBitmapControlClick1*>(c)) return m->commandCode;
  if (auto* k = dynamic_cast<IClickControl*>(c)) return k->commandCode;
  return -1;
}

TEST_F(VarduneEditor, EveryControlSitsWhereTheLayoutPutsIt) {
  const Vardune::EditorControlIndices& c = plugin->controls;
  const auto& band = [&](int b, int k) { return c.band[b].control[k]; };
  std::vector<Expected> table;
  for (int b = 0; b < kBands; ++b) {
    // Columns repeat every 152 pixels, with the meter group 74 to the right of the settings. Band
    // index 5 gets x0 = 67 + 760 = 827 and x1 = 901, which the rectangles at the end of this test
    // confirm.
    const int x0 = 67 + 152 * b, x1 = 141 + 152 * b;
    auto p = [b](int setting) { return BandParam(b, setting); };
    // The rows follow the slot numbers that other tests use directly, such as 10 for the ratio and
    // 17 for the gain reduction meter. Command codes come in threes per band from 140, so band
    // index 5 has 155 to 157, right below the main meters' 158. The menu in slot 21 lies over the
    // meter of slot 17 and is bound to one parameter shared by all bands.
    const std::vector<Expected> column = {
        {band(b, 0), &typeid(IBitmapControlExt), x0, 422, -1, ""},
        {band(b, 1), &typeid(ISwitchControl_ExtActive1), x0 + 1, 420, p(kActive), "Filter off/static/dynamic"},
        {band(b, 2), &typeid(ISwitchControl_Ext), x0 + 32, 426, p(kSolo), "Filter solo"},
        {band(b, 3), &typeid(IMyPopupMenu), x0 + 48, 426, p(kExtSc), "Toggle intern/extern narrow band/full band side chain"},
        {band(b, 4), &typeid(IMyPopupMenu), x0, 444, p(kType), "Filter type LS/Peak/HS"},
        {band(b, 5), &typeid(IMyPopupMenu), x0 + 8, 473, p(kChMode), "Filter channel stereo/left/right/mid/side"},
        {band(b, 6), &typeid(IParameterButton_ColoredBarHz), x0, 492, p(kFreq), "Filter frequency"},
        {band(b, 7), &typeid(IParameterButton_ColoredBar), x0, 516, p(kQ), "Filter Q"},
        {band(b, 8), &typeid(IParameterButton_ColoredBarStepped), x0, 540, p(kMakeup), "Filter (static) gain"},
        {band(b, 9), &typeid(IParameterButton_ColoredBarStepped), x0, 564, p(kThreshold), "Filter threshold"},
        {band(b, 10), &typeid(IParameterButton_ColoredBar), x0, 588, p(kRatio),
         "Filter ratio (Comp: ratio > 1.0, Expander: ratio < 1.0)"},
        {band(b, 11), &typeid(IParameterButton_ColoredBar), x0, 612, p(kAttack), "Filter attack"},
        {band(b, 12), &typeid(IParameterButton_ColoredBar), x0, 636, p(kRelease), "Filter release"},
        {band(b, 13), &typeid(IParameterButton_ColoredBarStepped), x0, 660, p(kRange), "Filter max. gain reduction"},
        {band(b, 14), &typeid(IBitmapControlClick1), x1, 453, -1, ""},
        {band(b, 15), &typeid(IBitmapControlSlider2), x1, 453, -1, ""},
        {band(b, 16), &typeid(IBitmapControlSlider2), x1, 489, 142 + 3 * b,
         "Input meter, mouse drag/wheel to change threshold"},
        {band(b, 17), &typeid(IBitmapControlGRMeter), x1 + 38, 453, -1, ""},
        {band(b, 18), &typeid(IBitmapControlSlider2), x1 + 38, 453, -1, ""},
        {band(b, 19), &typeid(ITextControlClick), x1 + 1, 670, 140 + 3 * b, "Max input, click to reset"},
        {band(b, 20), &typeid(ITextControlClick), x1 + 39, 670, 141 + 3 * b, "Max gain reduction, click to reset"},
        {band(b, 21), &typeid(IMyPopupMenu), x1 + 38, 453, kGrMeterMode, "Right mouse click for menu"},
    };
    table.insert(table.end(), column.begin(), column.end());
  }
  // The order is that of allFilters, since row k is checked against allFilters[k]. A button added
  // to the layout needs its row at the same position.
  const struct {
    int x, y, code;
    const char* tooltip;
  } all[12] = {{1021, 420, 125, "Toggle all filter static/dynamic; shift off/dynamic"},
               {987, 492, 129, "Change frequency of all filter"},
               {987, 516, 130, "Change Q of all filter"},
               {987, 540, 131, "Change gain of all filter"},
               {987, 564, 132, "Change threshold of all filter"},
               {1021, 564, 133, "Set threshold of all filter depending on max. level"},
               {987, 588, 134, "Change ratio of all filter"},
               {987, 612, 135, "Change attack of all filter"},
               {1021, 612, 136, "Set attack of filter depending on current frequency"},
               {987, 636, 137, "Change release of all filte"},
               {1021, 636, 138, "Set release of filter depending on current frequency"},
               {987, 660, 139, "Change max. gain reduction of all filter"}};
  // The x position decides the expected class: the column at 987 holds drag buttons, the one at
  // 1021 click controls.
  for (int k = 0; k < 12; ++k)
    table.push_back({c.allFilters[k], all[k].x == 987 ? &typeid(IDragButton) : &typeid(IClickControl), all[k].x,
                     all[k].y, all[k].code, all[k].tooltip});
  const char* zoomTips[5] = {"EQ Zoom Out", "EQ Zoom In", "Freq. Zoom Out", "Freq. Zoom In", "View reset"};
  // Each row is x, y and command code, in the order of the tips above.
  const int zoom[5][3] = {{947, 357, 166}, {947, 375, 167}, {911, 393, 168}, {929, 393, 169}, {947, 393, 170}};
  for (int k = 0; k < 5; ++k)
    table.push_back({c.zoom[k], &typeid(IClickControl), zoom[k][0], zoom[k][1], zoom[k][2], zoomTips[k]});
  const char* curveTips[5] = {"Stereo spectrum response curve", "Left spectrum response curve",
                              "Right spectrum response curve", "Mid spectrum response curve",
                              "Side spectrum response curve"};
  // Relies on the five curve parameters being consecutive and in the order of the tips, from
  // kShowCurveAll on.
  for (int k = 0; k < 5; ++k)
    table.push_back({c.showCurve[k], &typeid(ISwitchControl_Ext), 482 + 16 * k, 24, kShowCurveAll + k, curveTips[k]});
  table.push_back({c.analyserReset, &typeid(IClickControl), 630, 7, 128, "Spectrum analyzer reset"});
  // Each side owns four consecutive slots and codes: level, held maximum, read-out and over LED.
  // The left side has 158 to 161, the right 162 to 165, and the zoom buttons go on from 166.
  for (int side = 0; side < 2; ++side) {
    const int x = side ? 1018 : 978, code = side ? 162 : 158;
    table.push_back({c.mainMeter[4 * side], &typeid(IBitmapControlClick1), x, 132, code, ""});
    table.push_back({c.mainMeter[4 * side + 1], &typeid(IBitmapControlSlider2), x, 132, code + 1, ""});
    table.push_back({c.mainMeter[4 * side + 2], &typeid(ITextControlClick), side ? 1018 : 980, 348, code + 2,
                     "Max value, click to reset"});
    table.push_back({c.mainMeter[4 * side + 3], &typeid(IClickControl), x, 150, code + 3, "Over LED, click to reset"});
  }
  table.push_back({c.display, &typeid(IScope), 98, 54, -1, ""});
  table.push_back({c.background, &typeid(IBackgroundControl), 0, 0, -1, ""});

  for (const Expected& e : table) {
    // Stops the test before a control the layout did not create is looked up with a negative
    // index.
    ASSERT_GE(e.index, 0);
    IControl* control = Control(e.index);
    EXPECT_EQ(typeid(*control), *e.kind) << e.index << " " << e.tooltip;
    EXPECT_EQ(control->drawBounds.left, e.x) << e.index << " " << e.tooltip;
    EXPECT_EQ(control->drawBounds.top, e.y) << e.index << " " << e.tooltip;
    EXPECT_EQ(Binding(control), e.binding) << e.index << " " << e.tooltip;
    EXPECT_STREQ(control->TooltipText(), e.tooltip) << e.index;
  }
  // Band 6's column, its meter group and their sizes; the display's rectangle.
  EXPECT_EQ(Control(c.bandFrame[5])->drawBounds, IBounds(827, 422, 979, 690));
  EXPECT_EQ(Control(band(5, 17))->drawBounds, IBounds(939, 453, 969, 668));
  // The bar is 32 pixels high although the next row starts 24 lower, at 516, so neighbouring bars
  // are expected to overlap by 8 pixels.
  EXPECT_EQ(Control(band(5, 6))->drawBounds, IBounds(827, 492, 891, 524));
  EXPECT_EQ(Control(c.display)->drawBounds, IBounds(98, 54, 962, 404));
  // The senders the commands read.
  EXPECT_EQ(plugin->senders.groupButton[0], c.allFilters[1]);
  // The threshold sender is slot 16, the slider over the input meter, not the threshold bar in
  // slot 9. Likewise the first group button is entry 1 of allFilters, because entry 0 is a click
  // control.
  EXPECT_EQ(plugin->senders.thresholdSlider[5], band(5, 16));
}

TEST_F(VarduneEditor, TheLargeViewShowsTheDisplayAlone) {
  const Vardune::EditorControlIndices& c = plugin->controls;
  auto hidden = [&](int index) { return Control(index)->hidden; };
  EXPECT_FALSE(hidden(c.background));
  EXPECT_TRUE(hidden(c.backgroundLarge));
  SetFromHost(BandParam(2, kRatio), 4);
  // Greyed by hand, so that the check after the return to the compact view can tell hiding from
  // greying: a view change that reset the flag would show there.
  graphics->GetControl(c.band[2].control[10])->SetGreyed(true);
  Apply(kLargeScope, 1);
  EXPECT_TRUE(hidden(c.background));
  EXPECT_FALSE(hidden(c.backgroundLarge));
  for (const Vardune::DynamicBandControlSet& set : c.band)
    for (int index : set.control) EXPECT_TRUE(hidden(index)) << index;
  for (int index : c.allFilters) EXPECT_TRUE(hidden(index));
  for (int index : c.showCurve) EXPECT_FALSE(hidden(index));  // the curve switches stay in the top bar
  EXPECT_EQ(Control(c.display)->drawBounds, IBounds(98, 54, 962, 678));
  // The button keeps its distance to the display's lower edge: both move down by 274 pixels, 393
  // to 667 and 404 to 678.
  EXPECT_EQ(Control(c.zoom[4])->drawBounds, IBounds(947, 667, 963, 683));
  Apply(kLargeScope, 0);
  EXPECT_FALSE(hidden(c.band[2].control[10]));
  EXPECT_TRUE(Control(c.band[2].control[10])->greyed);  // only visibility changed
  EXPECT_EQ(Control(c.display)->drawBounds, IBounds(98, 54, 962, 404));

  // At 150 % the large view's display and view-reset button.
  Open();
  // The large view is chosen before the scale, so the rescaled layout has to keep the view and not
  // fall back to the compact one.
  Apply(kLargeScope, 1);
  Scale(4);
  EXPECT_EQ(Control(c.display)->drawBounds, IBounds(147, 81, 1443, 1017));
  // Fractions are cut off, not rounded: 947 * 1.5 = 1420.5 gives 1420, and 683 * 1.5 = 1024.5
  // gives 1024.
  EXPECT_EQ(Control(c.zoom[4])->drawBounds, IBounds(1420, 1000, 1444, 1024));
}

TEST_F(VarduneEditor, LinkAndMeterModeGreyWhatTheyLeaveIdle) {
  const Vardune::EditorControlIndices& c = plugin->controls;
  // The EQ scale bar has no entry in the index table, so it is searched for by parameter and
  // class. A bar that is not found also yields false; the first expectation, which wants true,
  // proves that it exists.
  auto eqScaleGreyed = [&] {
    for (int i = 0; i < graphics->ControlCount(); ++i)
      if (Control(i)->paramIndex == kEqScale && dynamic_cast<IParameterButton_ColoredBar*>(Control(i)))
        return Control(i)->greyed;
    return false;
  };
  EXPECT_TRUE(eqScaleGreyed());  // linked by default
  Apply(kLinkEq, 0);
  EXPECT_FALSE(eqScaleGreyed());
  Apply(kMainChannelMode, 5);
  for (int side = 0; side < 2; ++side) {
    for (int slot = 0; slot < 3; ++slot) EXPECT_TRUE(Control(c.mainMeter[4 * side + slot])->greyed) << side << slot;
    EXPECT_FALSE(Control(c.mainMeter[4 * side + 3])->greyed);  // the over LEDs still reset
  }
  Apply(kMainChannelMode, 0);
  for (int index : c.mainMeter) EXPECT_FALSE(Control(index)->greyed);
}

TEST_F(VarduneEditor, TheTickSetsTheMetersFromTheHandOver) {
  const Vardune::EditorControlIndices& c = plugin->controls;
  // Length of the reduction bar in pixel rows, whichever way it grows from its zero line.
  auto grRows = [&](int b) {
    auto* meter = static_cast<IBitmapControlGRMeter*>(Control(c.band[b].control[17]));
    return std::abs(meter->ValueRow() - meter->ZeroRow());
  };
  Vardune::MeterReadings readings;
  // Band readings are linear factors, here about 0.25 for -12 dB, while the main meters' readings
  // below are already in dB.
  readings.band[0].gain = std::pow(10, -12 / 20.0);
  readings.band[1].gain = std::pow(10, -3 / 20.0);
  readings.band[0].envelope = readings.band[1].envelope = 0.5;
  readings.band[0].maximum = 0.5;
  readings.levelDb[0] = -24;
  readings.maximumDb[0] = -6.04;
  Publish(readings);
  const int rows12 = grRows(0);
  EXPECT_GT(rows12, 0);
  Apply(kGrMeterMode, 2);  // "3dB": -3 dB fills the bar as -12 dB does at "12dB"
  Publish(readings);
  // One row of tolerance, as both bars end on whole pixel rows.
  EXPECT_NEAR(grRows(1), rows12, 1);
  EXPECT_EQ(static_cast<IBitmapControlGRMeter*>(Control(c.band[1].control[17]))->scaleMode, 2);
  // The meter spans 72 dB from -60 to +12, so -24 dB lies at (-24 + 60) / 72 = 0.5.
  EXPECT_NEAR(Control(c.mainMeter[0])->value, 36.0 / 72, 1e-9);
  EXPECT_STREQ(Text(c.mainMeter[2]), "-6.0");
  // Here the linear maximum of 0.5 is converted, 20 * log10(0.5) = -6.02, and shown with one
  // decimal.
  EXPECT_STREQ(Text(c.band[0].control[19]), "-6.0");

  // Bypassed, the band meters rest at their floor and the read-outs at "-inf" and "0.0".
  Apply(kAb, 0);
  // The same readings again, so whatever differs now comes from the bypass alone.
  Publish(readings);
  EXPECT_EQ(Control(c.band[0].control[14])->value, 0.0);
  // 60 / 72 is the place of 0 dB on the scale, meaning no reduction, hence the bar of no length
  // below.
  EXPECT_NEAR(Control(c.band[0].control[17])->value, 60.0 / 72, 1e-9);
  EXPECT_EQ(grRows(0), 0);
  EXPECT_STREQ(Text(c.band[0].control[19]), "-inf");
  EXPECT_STREQ(Text(c.band[0].control[20]), "0.0");
}

TEST_F(VarduneEditor, HoveringABandLightsItsFrame) {
  Open();
  const Vardune::EditorControlIndices& c = plugin->controls;
  SetFromHost(BandParam(3, kActive), kStatic);
  plugin->GuiRefreshTick(nullptr);
  IScope* s = plugin->display;
  // The handle's position is read after the tick that took the band's new mode. The second hover,
  // 200 pixels right and 100 up, leaves the handle and must put the frame out again.
  Hover(s->handleX[3], s->handleY[3]);
  for (int b = 0; b < kBands; ++b) EXPECT_EQ(Control(c.bandFrame[b])->value, b == 3 ? 1.0 : 0.0) << b;
  Hover(s->handleX[3] + 200, s->handleY[3] - 100);
  for (int b = 0; b < kBands; ++b) EXPECT_EQ(Control(c.bandFrame[b])->value, 0.0) << b;
}

TEST_F(VarduneEditor, ScalesFromHalfToDoubleAndPaintsBothViews) {
  plugin->IFxWrapper::Setup(48000, 512);
  for (int b = 0; b < kBands; ++b) {
    // One static band among dynamic ones, with gains of alternating sign, so the saved pictures
    // show both kinds of band and curves on either side of zero.
    SetFromHost(BandParam(b, kActive), b == 4 ? kStatic : kDynamic);
    SetFromHost(BandParam(b, kThreshold), -36);
    SetFromHost(BandParam(b, kMakeup), b % 2 ? 3 : -2);
  }
  SetFromHost(kSidechainSpectrum, 1);
  Open();
  const int count = graphics->ControlCount();
  // A copy on purpose: a reference would follow the plug-in's own table, and the comparisons after
  // each rescale would compare it with itself.
  const Vardune::EditorControlIndices before = plugin->controls;
  PlayNoiseAndTone(2.0);
  const struct {
    int index, width, height;
  } scales[] = {{0, 530, 348}, {1, 795, 522}, {2, 1060, 696}, {4, 1590, 1044}, {6, 2120, 1392}};
  for (const auto& s : scales) {
    Scale(s.index);
    EXPECT_EQ(graphics->width, s.width) << s.index;
    EXPECT_EQ(graphics->height, s.height) << s.index;
    EXPECT_EQ(graphics->ControlCount(), count);
    EXPECT_EQ(plugin->controls.display, before.display);
    EXPECT_EQ(plugin->controls.band[5].control[21], before.band[5].control[21]);
    const double f = s.width / 1060.0;
    // Cut to whole pixels as the layout does: at 50 %, 827 * 0.5 = 413.5 gives 413.
    EXPECT_EQ(Control(plugin->controls.bandFrame[5])->drawBounds.left, int(827 * f)) << s.index;
    if (s.index != 2 && s.index != 6) continue;
    for (int large : {0, 1}) {
      Apply(kLargeScope, large);
      graphics->PaintControls(IBounds(0, 0, graphics->width, graphics->height));
      const std::string path = PicturePath(dataFolder, std::string("vardune_editor_") + (s.index == 2 ? "100" : "200") +
                                                         (large ? "_large" : "") + ".png");
      // Only the saving is checked. The pictures, such as vardune_editor_200_large.png, are for
      // looking at and are not compared with a reference.
      EXPECT_TRUE(platform::RasterSavePng(*graphics->DrawBitmap(), path));
      std::printf("saved %s\n", path.c_str());
    }
    // Back to the compact view, so the next scale starts from the same state as the first.
    Apply(kLargeScope, 0);
  }
}

TEST_F(VarduneEditor, OpensAndClosesWhileAudioRuns) {
  plugin->IFxWrapper::Setup(48000, 256);
  // Each round opens, ticks and closes completely, so the editor is built and torn down over and
  // over while blocks are being processed.
  RepeatWhileAudioRuns([&] {
    Open();
    Ticks(2);
    Close();
  });
  EXPECT_EQ(window, nullptr);
}

}  // namespace
