// The editor's controls against the layout: class, place, parameter or code, image and tooltip of
// each; what shows, moves and greys as parameters change; the GUI scale; knob read-outs; the
// meters; and the editor opened and closed while audio runs.
#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "framework/graphics/controls/IBackgroundControl.h"
#include "framework/graphics/controls/IBitmapControlClick1.h"
#include "framework/graphics/controls/IBitmapControlSlider2.h"
#include "framework/graphics/controls/IClickControl.h"
#include "framework/graphics/controls/IKnobMultiControlText_New.h"
#include "framework/graphics/controls/IPanelControl.h"
#include "framework/graphics/controls/IParameterButtonExt.h"
#include "framework/graphics/controls/IParameterButtonExtHz.h"
#include "framework/graphics/controls/IParameterButtonExtStepped.h"
#include "framework/graphics/controls/ISwitchControl_Ext.h"
#include "framework/graphics/controls/ISwitchControl_ExtActive.h"
#include "framework/graphics/controls/ITextControlClick.h"
#include "framework/graphics/menus/IAnalyzerMenu.h"
#include "framework/graphics/menus/IExtPresetMenuNew.h"
#include "framework/graphics/menus/IMyHelpMenuTTScaleOS.h"
#include "framework/graphics/menus/IMyPopupMenu.h"
#include "framework/graphics/scope/IScope.h"
#include "framework/graphics/testing/ControlRows.h"
#include "products/Pellinor/PellinorEditorLayout.h"
#include "products/Pellinor/tests/PellinorEditorFixture.h"

using namespace pellinor;

namespace {

using Row = editor_testing::ControlRow;

// Stands in a row for whatever the control lacks: a parameter, a code or an image.
constexpr int kNone = -1;

// The fields run class, left, top, right, bottom, parameter, code, image, tooltip. A row with an
// image leaves right and bottom at 0, and a row without one gives the full rectangle. The order
// matters as much as the values, since row i is compared with control i + 1, the panel being
// control 0. Both backgrounds sit at the origin, and the large-scope switch decides which of them
// shows.
const Row kHeadRows[] = {
    {typeid(IBackgroundControl), 0, 0, 0, 0, kNone, kNone, kImgBackground, ""},
    {typeid(IBackgroundControl), 0, 0, 0, 0, kNone, kNone, kImgLargeBackground, ""},
    {typeid(IExtPresetMenuNew), 331, 7, 594, 30, kNone, kNone, kNone, "Preset menu"},
    {typeid(IMyHelpMenuTTScaleOS), 736, 37, 872, 77, kNone, kNone, kNone, "Info"},
    {typeid(IMyPopupMenu), 125, 50, 0, 0, kOsMode, kNone, kImgOsMode, "Oversampling"},
    {typeid(IMyPopupMenu), 270, 50, 0, 0, kFilterMode, kNone, kImgFilterMode,
     "Filter Mode: IIR Zero Delay/IIR natural phase/FIR zero phase"},
    {typeid(IMyPopupMenu), 510, 44, 0, 0, kAnalyzerMode, kNone, kImgChannel, "Analyzer mode"},
    {typeid(IMyPopupMenu), 410, 50, 0, 0, kPhase, kNone, kImgPhase, "Phase Polarity"},
    {typeid(IParameterButtonExtStepped), 802, 397, 862, 419, kOutputGain, kNone, kNone, "Output Volume"},
    {typeid(IScope), 92, 84, 789, 428, kNone, kCodeScope, kNone, ""},
};

// One of the nine controls of band b, counted from 0. The slots follow the order of the control
// list, so slot s of band b is control 11 + 9 * b + s: the Q button of b = 4 is 11 + 36 + 8 = 55.
Row BandRow(int b, int slot) {
  // The columns stand 64 pixels apart, so the frame of the last band, b = 11, starts at 61 + 704 =
  // 765.
  const int x = 64 * b;
  switch (slot) {
    case 0: return {typeid(IBitmapControlExt), 61 + x, 452, 0, 0, kNone, kNone, kImgBandFrame, ""};
    case 1: return {typeid(ISwitchControl_ExtActive), 64 + x, 458, 0, 0, BandParam(b, kFilterActive), kNone, kImgBandOnOff,
                    "Filter off/static"};
    case 2: return {typeid(ISwitchControl_Ext), 103 + x, 460, 0, 0, BandParam(b, kFilterSolo), kNone, kImgBandSolo, "Filter solo"};
    case 3: return {typeid(IMyPopupMenu), 62 + x, 476, 0, 0, BandParam(b, kFilterType), kNone, kImgBandType, "Filter type"};
    case 4: return {typeid(IMyPopupMenu), 62 + x, 500, 0, 0, BandParam(b, kFilterSource), kNone, kImgChannel,
                    "Filter channel stereo/left/right/mid/side"};
    case 5: return {typeid(IMyPopupMenu), 62 + x, 524, 0, 0, BandParam(b, kFilterSlope), kNone, kImgBandSlope,
                    "Filter slope (6-96dB)"};
    // Gain comes before frequency in the list although it lies below it on screen, at 577 against
    // 553. Sorting the slots by height would break the comparison by index.
    case 6: return {typeid(IParameterButtonExtStepped), 63 + x, 577, 123 + x, 599, BandParam(b, kFilterGain), kNone, kNone,
                    "Filter gain (-/+48dB)"};
    case 7: return {typeid(IParameterButtonExtHz), 63 + x, 553, 123 + x, 575, BandParam(b, kFilterFreq), kNone, kNone,
                    "Filter frequency (10-48kHz)"};
    // Slot 8, the Q button. A larger slot would give this row again, so the loop in AllRows has to
    // stop at nine.
    default: return {typeid(IParameterButtonExt), 63 + x, 601, 123 + x, 623, BandParam(b, kFilterQ), kNone, kNone,
                     "Filter Q (0.01-100.00)"};
  }
}

// These rows begin at control 119, after the panel, 10 head rows and 108 band rows. Other tests
// reach into them by position: the first row as the frequency scale knob, the seventh as the EQ
// scale knob and the third from the end as the meter mode. A row added or moved here shifts those.
// Codes 149 to 156 are two meters of four controls each, 35 pixels apart: two bar controls, the
// maximum text and the over LED.
const Row kTailRows[] = {
    {typeid(IKnobMultiControlText_New), 16, 131, 0, 0, kFScale, kNone, kImgScaleKnob,
     "Spectrum/EQ frequency range scale (0-100%)"},
    {typeid(IKnobMultiControlText_New), 16, 179, 0, 0, kFOffset, kNone, kImgOffsetKnob,
     "Spectrum/EQ frequency range offset (0-100%)"},
    {typeid(IKnobMultiControlText_New), 16, 251, 0, 0, kGScale, kNone, kImgScaleKnob,
     "Spectrum/EQ magnitude range scale (0-100%)"},
    {typeid(IKnobMultiControlText_New), 16, 299, 0, 0, kDbOffset, kNone, kImgOffsetKnob,
     "Spectrum/EQ magnitude range offset (-/+60dB)"},
    {typeid(IParameterButtonExtStepped), 16, 347, 76, 369, kSpectrumSlope, kNone, kNone, "Spectrum-display slope (-/+9dB)"},
    {typeid(ISwitchControl_Ext), 56, 381, 0, 0, kLinkEq, kNone, kImgLinkEq, "Links EQ and spectrum magnitude range"},
    {typeid(IKnobMultiControlText_New), 16, 419, 0, 0, kEqScale, kNone, kImgScaleKnob, "EQ magnitude range scale (0-100%)"},
    {typeid(IKnobMultiControlText_New), 802, 92, 0, 0, kRefAgv, kNone, kImgOffsetKnob, "Reference magnitude range offset"},
    {typeid(ISwitchControl_Ext), 582, 39, 0, 0, kHold, kNone, kImgFreeze, "Spectrum analyzer freeze"},
    {typeid(ISwitchControl_Ext), 678, 39, 0, 0, kAb, kNone, kImgBypass, "Bypass filter"},
    {typeid(IParameterButtonExt), 16, 67, 76, 89, kAnalyzerSpeed, kNone, kNone, "Spectrum analyzer update speed (0-9999,AVG)"},
    {typeid(IClickControl), 630, 39, 0, 0, kNone, kCodeResetAnalysers, kImgAnalyserReset, "Spectrum analyzer reset"},
    {typeid(ISwitchControl_Ext), 709, 435, 0, 0, kShowCurveAll, kNone, kImgShowCurveAll, "Stereo spectrum response curve"},
    {typeid(ISwitchControl_Ext), 725, 435, 0, 0, kShowCurveAll + 1, kNone, kImgShowCurveAll + 1, "Left spectrum response curve"},
    {typeid(ISwitchControl_Ext), 741, 435, 0, 0, kShowCurveAll + 2, kNone, kImgShowCurveAll + 2, "Right spectrum response curve"},
    {typeid(ISwitchControl_Ext), 757, 435, 0, 0, kShowCurveAll + 3, kNone, kImgShowCurveAll + 3, "Mid spectrum response curve"},
    {typeid(ISwitchControl_Ext), 773, 435, 0, 0, kShowCurveSide, kNone, kImgShowCurveAll + 4, "Side spectrum response curve"},
    {typeid(IAnalyzerMenu), 772, 87, 0, 0, kNone, kNone, kImgAnalyserOptions, "Analyzer options menu"},
    {typeid(IClickControl), 742, 357, 0, 0, kNone, kCodeEqZoomOut, kImgZoomOut, "EQ Zoom Out"},
    {typeid(IClickControl), 706, 393, 0, 0, kNone, kCodeFrequencyZoomOut, kImgZoomOut, "Freq. Zoom Out"},
    {typeid(IClickControl), 742, 375, 0, 0, kNone, kCodeEqZoomIn, kImgZoomIn, "EQ Zoom In"},
    {typeid(IClickControl), 724, 393, 0, 0, kNone, kCodeFrequencyZoomIn, kImgZoomIn, "Freq. Zoom In"},
    {typeid(IClickControl), 742, 393, 0, 0, kNone, kCodeViewReset, kImgZoomReset, "View reset"},
    {typeid(ISwitchControl_Ext), 94, 87, 0, 0, kLargeScope, kNone, kImgLargeScope, "Toggle compact/large spectrum view"},
    {typeid(IBitmapControlClick1), 800, 145, 0, 0, kNone, 149, kImgMeterLit, ""},
    {typeid(IBitmapControlSlider2), 800, 145, 0, 0, kNone, 150, kImgMeterLit, ""},
    {typeid(ITextControlClick), 800, 363, 830, 375, kNone, 151, kNone, "Max value, click to reset"},
    {typeid(IClickControl), 800, 163, 0, 0, kNone, 152, kImgPeakLed, "Over LED, click to reset"},
    {typeid(IBitmapControlClick1), 835, 145, 0, 0, kNone, 153, kImgMeterLit, ""},
    {typeid(IBitmapControlSlider2), 835, 145, 0, 0, kNone, 154, kImgMeterLit, ""},
    {typeid(ITextControlClick), 835, 363, 865, 375, kNone, 155, kNone, "Max value, click to reset"},
    {typeid(IClickControl), 835, 163, 0, 0, kNone, 156, kImgPeakLed, "Over LED, click to reset"},
    {typeid(IMyPopupMenu), 811, 143, 0, 0, kMainMeterMode, kNone, kImgMeterMode, "Meter modes: Peak/RMS/EBU/VU"},
    {typeid(IMyPopupMenu), 805, 121, 0, 0, kMainMeterChannelMode, kNone, kImgMeterChannelMode,
     "Meter Channels: IN/OUT, IN L/R, OUT L/R, IN M/S, OUT M/S"},
    {typeid(IMyPopupMenu), 799, 433, 0, 0, kFennickLiteMode, kNone, kImgFennick,
     "Fennick Lite perceptual loudness matching: off/fast/slow"},
};

// Joins the three parts in control order: head rows, then band by band with the nine slots of
// each, then the tail. With 12 bands that makes 10 + 108 + 35 = 153 rows.
std::vector<Row> AllRows() {
  std::vector<Row> rows(std::begin(kHeadRows), std::end(kHeadRows));
  for (int b = 0; b < kBands; ++b)
    for (int slot = 0; slot < 9; ++slot) rows.push_back(BandRow(b, slot));
  for (const Row& row : kTailRows) rows.push_back(row);
  return rows;
}

// Adds short readers of the greyed state to the editor fixture. They look at the control objects
// themselves, so a test has to let the editor tick before it asks.
class PellinorEditorLayout : public PellinorEditorTest {
 protected:
  bool Greyed(int index) const { return Control(index)->greyed; }
  // The band editor's greying of band b: slope, gain and Q buttons.
  std::vector<bool> BandGreying(int b) const {
    // The set holds control indices, not pointers, so each one is looked up again through Control.
    // The order slope, gain, Q is the one the expected vectors use.
    const BandControlSet& set = plugin->bandControls[b];
    return {Greyed(set.slope), Greyed(set.gain), Greyed(set.q)};
  }
};

}  // namespace

TEST_F(PellinorEditorLayout, EveryControlHasItsClassPlaceBindingImageAndTooltip) {
  // The panel has no row of its own, which is why the comparison below starts at index 1 and the
  // count is one more than the rows.
  EXPECT_EQ(typeid(*Control(0)), typeid(IPanelControl));
  const std::vector<Row> rows = AllRows();
  // Fatal, because with a control too many or too few, each row after the gap would be compared
  // with the wrong control.
  ASSERT_EQ(graphics->ControlCount(), 1 + static_cast<int>(rows.size()));
  editor_testing::ExpectControlsAsRows(*graphics, 1, rows, kEditorImages);
  // Band 12's column and its labels.
  const BandControlSet& last = plugin->bandControls[11];
  // Worked values for the last column, independent of the formula in BandRow: they catch an error
  // that the table and the editor might share, such as a wrong parameter stride.
  EXPECT_EQ(Control(last.frame)->drawBounds.left, 765);
  EXPECT_EQ(Control(last.active)->paramIndex, 92);
  EXPECT_EQ(Control(last.q)->paramIndex, 98);
  // Labels count from 1 while the bands are indexed from 0, so index 11 reads "12".
  EXPECT_STREQ(dynamic_cast<ISwitchControl_ExtActive*>(Control(last.active))->label, "12");
  EXPECT_STREQ(dynamic_cast<ISwitchControl_ExtActive*>(Control(plugin->bandControls[0].active))->label, "1");
  EXPECT_EQ(Control(plugin->scopeControl), plugin->scope);
  // Entry 2 of the meter controls is the first meter's maximum text. Before any signal it reads
  // minus infinity rather than a number.
  EXPECT_STREQ(dynamic_cast<ITextControl*>(Control(plugin->meterControls[2]))->text.Get(), "-inf");
}

TEST_F(PellinorEditorLayout, TheAnalyserMenuListsItsEntriesInOrder) {
  struct Entry {
    const char* text;
    int code, kind, dialog;
  };
  // An empty text with code -1 is a separator. Kind 1 marks the four entries that open a submenu,
  // and the last number is the dialog slot, -1 for an entry without one: 0 loads a reference, 1
  // saves it, 2 resets the view.
  const Entry entries[] = {
      {"Show Pre Filter Spectrum", 105, 0, -1}, {"Show Post Filter Spectrum", 106, 0, -1},
      {"Show Post Predictive Spectrum", 132, 0, -1}, {"Show Delta Post/Reference Spectrum", 133, 0, -1},
      {"Spectrum Type", 126, 1, -1}, {"Show Max Spectrum", 128, 0, -1}, {"Show HiRes Spectrum", 129, 0, -1},
      {"Spectrogram", 131, 1, -1}, {"", -1, 0, -1}, {"Frequency Tracker", 130, 1, -1}, {"", -1, 0, -1},
      {"Load Reference File (ref/wav/aiff)", 146, 0, 0}, {"Save Reference File (ref)", 145, 0, 1},
      {"Show Reference", 111, 0, -1}, {"", -1, 0, -1}, {"Show Grid", 113, 0, -1}, {"Show Add EQ Curves", 115, 0, -1},
      {"Show Musical Note", 116, 0, -1}, {"Show only selected curve", 127, 0, -1}, {"EQ Cheat Sheet", 117, 1, -1},
      {"", -1, 0, -1}, {"Reset Analyzer View", 147, 0, 2}};
  const IAnalyzerMenu& menu = *plugin->analyserMenu;
  // Fatal, since the loop below reads 22 entries from both the menu and the table.
  ASSERT_EQ(menu.entries.Count(), 22);
  for (int i = 0; i < 22; ++i) {
    const AnalyzerMenuItem* item = menu.entries.At<AnalyzerMenuItem>(i);
    SCOPED_TRACE(i);
    EXPECT_STREQ(item->text.Get(), entries[i].text);
    EXPECT_EQ(item->code, entries[i].code);
    EXPECT_EQ(item->kind, entries[i].kind);
    EXPECT_EQ(item->dialogSlot, entries[i].dialog);
  }
  // The submenus in their slots: cheat sheet, spectrogram, spectrum type, frequency tracker.
  EXPECT_EQ(menu.submenuParams[0], kEqCheatSheet);
  // The slots do not follow the order of the menu, where the spectrum type comes first and the
  // cheat sheet last.
  EXPECT_EQ(menu.submenuParams[1], kSpectrogramMode);
  EXPECT_EQ(menu.submenuParams[2], kSmoothSpectrumCurve);
  EXPECT_EQ(menu.submenuParams[3], kFrequencyTracking);
  EXPECT_STREQ(menu.loadExtensions.Get(), "ref wav aiff");
  EXPECT_STREQ(menu.saveExtensions.Get(), "ref");
}

// Greying per band type, whichever way the type arrives: from the host, from the band's type
// selector, and from the display's band menu.
TEST_F(PellinorEditorLayout, BandTypesGreyTheValueButtonsTheyDoNotUse) {
  // True means greyed. Type 6, for example, has slope and Q greyed and its gain button live.
  struct Case {
    int type;
    bool slope, gain, q;
  };
  const Case cases[] = {{0, true, false, false},  {3, true, false, false},   {1, false, true, false},
                        {8, false, true, false},  {15, false, true, false},  {6, true, false, true},
                        {12, false, false, true}, {14, false, false, true},  {9, false, false, false}};
  Open();
  const int b = 4;
  const BandControlSet& set = plugin->bandControls[b];
  // Each type arrives twice, from the host and then as an entered value, and has to give the same
  // greying both ways.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const std::vector<bool> expected = {c.slope, c.gain, c.q};
    // Puts another type in first, so that the next line is a real change: 9 before type 0, and 0
    // before the others.
    SetFromHost(BandParam(b, kFilterType), 0 == c.type ? 9 : 0);
    SetFromHost(BandParam(b, kFilterType), c.type);
    // The greying is read after an editor tick, not straight after the parameter call.
    Ticks(1);
    EXPECT_EQ(BandGreying(b), expected);
    // No type in the table greys the frequency button.
    EXPECT_FALSE(Greyed(set.frequency));

    // Starts from a type whose greying differs from the expected one: type 9 greys nothing, and
    // type 9 itself starts from 0, which greys the slope.
    SetFromHost(BandParam(b, kFilterType), c.type == 9 ? 0 : 9);
    graphics->EnterParameterValue(BandParam(b, kFilterType), c.type, false);
    Ticks(1);
    // The type has to reach the plugin's band state as well as the buttons.
    EXPECT_EQ(plugin->bands.type[b], c.type);
    EXPECT_EQ(BandGreying(b), expected);
  }
  // The band menu's type entry: "A - Flat Tilt", then "D - Low Cut".
  SetFromHost(BandParam(b, kFilterActive), 1);
  SetFromHost(BandParam(b, kFilterType), 0);
  Ticks(1);
  IScope* scope = plugin->scope;
  // The second case starts from the first one's type 6, so slope and Q have to come back to life
  // as the gain greys.
  for (const Case& c : {Case{6, true, false, true}, Case{10, false, true, false}}) {
    // The answer is set before the click that opens the menu. It is the parameter's own text for
    // the type, so a renamed type needs no change here.
    Backend().AnswerMenu(Control(set.type)->plug->ParameterAt(BandParam(b, kFilterType))->ValueTextFor(c.type));
    Click(scope->handleX[b], scope->handleY[b], platform::MouseButton::Right);
    Ticks(1);
    EXPECT_EQ(plugin->bands.type[b], c.type);
    EXPECT_EQ(Value(BandParam(b, kFilterType)), c.type);
    EXPECT_EQ(BandGreying(b), (std::vector<bool>{c.slope, c.gain, c.q}));
  }
}

TEST_F(PellinorEditorLayout, LargeScopeSwapsTheBackgroundsHidesTheBandsAndStretchesTheDisplay) {
  Open();
  // Tells whether all 108 band controls agree with the argument. It is not a plain "are they
  // hidden": with some hidden and some shown, both bandsHidden(true) and bandsHidden(false) return
  // false.
  auto bandsHidden = [&](bool hidden) {
    for (const BandControlSet& set : plugin->bandControls)
      for (int index : {set.frame, set.active, set.solo, set.type, set.channelMode, set.slope, set.gain, set.frequency,
                        set.q})
        if (Control(index)->hidden != hidden) return false;
    return true;
  };
  // Entry 4 is the "View reset" button, and entry 4 of the curve toggles is the side curve. They
  // stand for the two groups that move down with the display's lower edge.
  const IControl* reset = Control(plugin->displayButtonControls[4]);
  const IControl* side = Control(plugin->curveToggleControls[4]);
  // The second round shows that switching back leaves nothing behind, such as an offset added
  // twice.
  for (int round = 0; round < 2; ++round) {
    SetFromHost(kLargeScope, 1);
    Ticks(1);
    EXPECT_TRUE(Control(plugin->backgroundControl)->hidden);
    EXPECT_FALSE(Control(plugin->largeBackgroundControl)->hidden);
    EXPECT_TRUE(bandsHidden(true));
    // The display's bottom goes from 428 to 604, while the top and both sides stay. The buttons
    // and the curve toggles move down by 177, from 393 to 570 and from 435 to 612.
    EXPECT_EQ(plugin->scope->drawBounds, IBounds(92, 84, 789, 604));
    EXPECT_EQ(reset->drawBounds.left, 742);
    EXPECT_EQ(reset->drawBounds.top, 570);
    EXPECT_EQ(side->drawBounds.top, 612);
    SetFromHost(kLargeScope, 0);
    Ticks(1);
    EXPECT_FALSE(Control(plugin->backgroundControl)->hidden);
    EXPECT_TRUE(Control(plugin->largeBackgroundControl)->hidden);
    EXPECT_TRUE(bandsHidden(false));
    EXPECT_EQ(plugin->scope->drawBounds, IBounds(92, 84, 789, 428));
    EXPECT_EQ(reset->drawBounds.top, 393);
    EXPECT_EQ(side->drawBounds.top, 435);
  }
  // The large view at 150 %, and kept across a rescale.
  SetFromHost(kLargeScope, 1);
  SetFromHost(kGuiScale, 4);
  Ticks(2);
  // Scale index 4 is 150 %, and edges are cut to whole pixels: 92 gives 138, 789 gives 1183 from
  // 1183.5, and 604 gives 906. The reset button's 570 gives 855.
  EXPECT_EQ(plugin->scope->drawBounds, IBounds(138, 126, 1183, 906));
  EXPECT_EQ(reset->drawBounds.top, 855);
}

// The buttons stay clear of the column of gain labels along the display's right edge and of the
// row of frequency labels along its bottom ("20K" and the lowest gain value lie under the corner).
TEST_F(PellinorEditorLayout, DisplayButtonsLeaveTheScaleLabelsUncovered) {
  Open();
  // Both views at 100 % and at 200 %, scale indices 2 and 6.
  for (int large : {0, 1})
    for (int scale : {2, 6}) {
      SCOPED_TRACE(std::to_string(large) + " " + std::to_string(scale));
      SetFromHost(kLargeScope, large);
      SetFromHost(kGuiScale, scale);
      Ticks(2);
      graphics->PaintControls(IBounds(0, 0, graphics->width, graphics->height));  // measures the labels
      const IScope& scope = *plugin->scope;
      // Without a measured label width the bound on the right edge below would shrink to the
      // graph's own edge and prove nothing about the labels.
      ASSERT_GT(scope.widthMinus48, 0);
      for (int index : plugin->displayButtonControls) {
        const IBounds& b = Control(index)->drawBounds;
        // The label column takes widthMinus48 pixels off the right of the graph, and the label row
        // takes fontScale pixels off its bottom.
        EXPECT_LE(b.right, scope.graph.right - scope.widthMinus48) << index;
        EXPECT_LE(b.bottom, scope.graph.bottom - scope.fontScale) << index;
        EXPECT_GE(b.left, scope.graph.left) << index;
        EXPECT_GE(b.top, scope.graph.top) << index;
      }
    }
}

TEST_F(PellinorEditorLayout, LinkGreysTheEqScaleKnobAndMetersOffGreyTheMeters) {
  Open();
  // Panel, head rows, 12 bands of 9 controls, then the seventh tail row: control 125. The
  // assertion after it stops the test if the table has shifted.
  const int eqScaleKnob = 1 + 10 + 108 + 6;
  ASSERT_EQ(Control(eqScaleKnob)->paramIndex, kEqScale);
  for (int link : {0, 1}) {
    SetFromHost(kLinkEq, link);
    Ticks(1);
    EXPECT_EQ(Greyed(eqScaleKnob), link == 1);
  }
  // Counted from the end, where the meter mode, the meter channels and the Fennick Lite menu are
  // the last three rows.
  const int meterMode = graphics->ControlCount() - 3;
  ASSERT_EQ(Control(meterMode)->paramIndex, kMainMeterMode);
  // Modes 0 to 4 keep the meters live. Mode 5 greys all the meter controls and the meter mode menu
  // with them.
  for (int mode = 0; mode < 6; ++mode) {
    SCOPED_TRACE(mode);
    SetFromHost(kMainMeterChannelMode, mode);
    Ticks(1);
    for (int index : plugin->meterControls) EXPECT_EQ(Greyed(index), mode == 5);
    EXPECT_EQ(Greyed(meterMode), mode == 5);
  }
}

// A scale change resizes the window on the next tick and rescales every control in place.
TEST_F(PellinorEditorLayout, GuiScaleRescalesEveryControlInPlace) {
  Open();
  const int count = graphics->ControlCount();
  std::vector<IBounds> before;
  // The reference places, taken at the scale the editor opens with, which the checks below treat
  // as 100 %.
  for (int i = 0; i < count; ++i) before.push_back(Control(i)->drawBounds);
  // Small, then large, then back to normal, so that rounding which builds up from one scale to the
  // next would show. A left edge of 835 becomes 417 at 50 %; scaled on from there it would be 1668
  // at 200 %, where 1670 is expected.
  for (int index : {0, 6, 2}) {
    const double scale = index == 0 ? 0.5 : index == 6 ? 2.0 : 1.0;
    SCOPED_TRACE(scale);
    SetFromHost(kGuiScale, index);
    Ticks(2);
    EXPECT_EQ(graphics->width, static_cast<int>(872 * scale));
    EXPECT_EQ(graphics->height, static_cast<int>(632 * scale));
    ASSERT_EQ(graphics->ControlCount(), count);
    // Leaves out control 0, the panel.
    for (int i = 1; i < count; ++i) {
      const IControl* c = Control(i);
      EXPECT_EQ(c->drawBounds.left, static_cast<int>(before[i].left * scale)) << i;
      EXPECT_EQ(c->drawBounds.top, static_cast<int>(before[i].top * scale)) << i;
      // Places have to match exactly, widths within two pixels, because each edge can lose its
      // fraction separately: 331 and 594 at 50 % become 165 and 297, a width of 132 against 131.5.
      EXPECT_NEAR(c->drawBounds.Width(), before[i].Width() * scale, 2.0) << i;
    }
    // The stored indices still lead to the controls they name.
    EXPECT_EQ(Control(plugin->scopeControl), plugin->scope);
    EXPECT_EQ(Control(plugin->bandControls[5].frequency)->paramIndex, BandParam(5, kFilterFreq));
    EXPECT_EQ(Control(plugin->curveToggleControls[2])->paramIndex, kShowCurveAll + 2);
  }
}

// The read-out of a knob shows only while the pointer is over it, with the unit; the tooltip of
// a control shows while tooltips are on.
TEST_F(PellinorEditorLayout, KnobReadoutsWhileHoveredAndTooltipsWhileEnabled) {
  Open();
  // Control 119, the first tail row, whose knob has its corner at (16, 131). The point (40, 140)
  // used below lies on it, and (300, 600) lies well away.
  auto* knob = dynamic_cast<IKnobMultiControlText_New*>(Control(1 + 10 + 108));
  ASSERT_NE(knob, nullptr);
  ASSERT_EQ(knob->paramIndex, kFScale);
  EXPECT_TRUE(knob->showLabel);
  EXPECT_FALSE(knob->hover);
  Hover(40, 140);
  EXPECT_TRUE(knob->hover);
  Hover(300, 600);
  EXPECT_FALSE(knob->hover);
  EXPECT_STREQ(plugin->ParameterAt(kFScale)->UnitLabel(), "%");

  Hover(40, 140);
  // Moves the test clock just past the hover time, so that the tooltip is due without any real
  // waiting.
  platform::AdvanceClock(platform::kHoverTimeMs + 10);
  EXPECT_EQ(Backend().TooltipText(), "Spectrum/EQ frequency range scale (0-100%)");
  // Leaves the knob first, so that the later hover is a fresh entry and not a tooltip still
  // standing from before.
  Hover(300, 600);
  SetFromHost(kToggleTooltips, 0);
  // The switch reaches the graphics with the editor's tick, so hovering before it could still
  // bring up a tooltip.
  Ticks(1);
  EXPECT_FALSE(graphics->tooltips);
  Hover(40, 140);
  platform::AdvanceClock(platform::kHoverTimeMs + 10);
  EXPECT_EQ(Backend().TooltipText(), "");
}

// The meters follow a signal through the hand-over; a click on a maximum text resets both.
TEST_F(PellinorEditorLayout, MetersFollowASignalAndAClickOnAMaximumResetsBoth) {
  Open();
  // The block length announced here is the one that run sends.
  plugin->IFxWrapper::Setup(48000, 512);
  plugin->SetActive(true);
  std::vector<double> in0(512), in1(512), out0(512), out1(512);
  double* inputs[] = {in0.data(), in1.data()};
  double* outputs[] = {out0.data(), out1.data()};
  // Processes one block and then lets the editor tick, as the meters need both: the block measures
  // and the tick shows. The sine goes on smoothly from block to block but starts again at phase 0
  // with each call.
  auto run = [&](double amplitude, int blocks) {
    for (int n = 0; n < blocks; ++n) {
      for (int i = 0; i < 512; ++i) in0[i] = in1[i] = amplitude * std::sin(0.05 * (n * 512 + i));
      plugin->ProcessDoubleBlock(inputs, 2, outputs, 2, 512);
      Ticks(1);
    }
  };
  const int* a = plugin->meterControls;
  run(0.5, 40);
  // A sine of 0.5: about -6 dB on the -60 .. +12 dB bar, the maximum text with it.
  EXPECT_NEAR(Control(a[0])->value, 54.0 / 72, 0.05);
  const double shown = std::stod(dynamic_cast<ITextControl*>(Control(a[2]))->text.Get());
  EXPECT_NEAR(shown, -6.0, 1.0);
  run(0.0, 40);
  EXPECT_LT(Control(a[0])->value, 34.0 / 72);  // fallen by 20 dB or more, the maximum held
  EXPECT_NEAR(std::stod(dynamic_cast<ITextControl*>(Control(a[2]))->text.Get()), shown, 0.05);
  // The point lies in the first meter's maximum text, which spans 800 to 830 and 363 to 375. The
  // second meter's text is not clicked, yet it has to be cleared too.
  Click(815, 369);
  // Silence, so that no new maximum replaces the reset one, and ticks for the texts to follow.
  run(0.0, 2);
  EXPECT_STREQ(dynamic_cast<ITextControl*>(Control(a[2]))->text.Get(), "-inf");
  EXPECT_STREQ(dynamic_cast<ITextControl*>(Control(a[6]))->text.Get(), "-inf");
}

// The editor opened and closed twenty times while another thread processes audio as a host does.
TEST_F(PellinorEditorLayout, OpensAndClosesWhileAudioRuns) {
  // Set up and activated before the audio thread starts, so that what runs side by side is the
  // editor's life and the processing, not the set-up.
  plugin->IFxWrapper::Setup(48000, 256);
  plugin->SetActive(true);
  RepeatWhileAudioRuns([&] {
    Open();
    Ticks(3);
    // Dragging the seventh band's handle makes the editor change the band while blocks are being
    // processed, which opening and closing alone would not do.
    Drag(plugin->scope->handleX[6], plugin->scope->handleY[6], 3, -2);
    Close();
  });
}

// The help button's menu: the information entries, the tooltip switch and the seven GUI scales
// with the current one checked; a scale chosen there reaches the window.
TEST_F(PellinorEditorLayout, TheHelpMenuOffersTooltipsAndTheGuiScales) {
  Open();
  // The answer has to wait before the click, since the menu is answered as it opens.
  Backend().AnswerMenu("125%");
  Click(800, 57);
  // Fatal, because back() on an empty list is undefined.
  ASSERT_FALSE(Backend().MenusShown().empty());
  std::vector<std::string> labels;
  // Flattens each item into one string: "-" for a separator, " (checked)" after a checked item,
  // and a submenu's entries appended with a star on the checked one.
  for (const auto& item : Backend().MenusShown().back().menu.items) {
    std::string label = item.separator ? "-" : item.label;
    if (item.checked) label += " (checked)";
    if (item.isSubmenu)
      for (const auto& sub : item.submenu) label += " " + sub.label + (sub.checked ? "*" : "");
    labels.push_back(label);
  }
  const std::vector<std::string> expected = {"Info", "-", "About ...", "Open Manual ...", "Check Version ...", "-",
                                             "Enable Tooltips (checked)", "-",
                                             "GUI Scale 50% 75% 100%* 125% 150% 175% 200%"};
  // The star stands at 100 % although 125 % was chosen, because the menu was recorded as it was
  // shown, before the choice took effect.
  EXPECT_EQ(labels, expected);
  // Index 3 of the seven scales is 125 %, which makes the window 872 * 1.25 = 1090 by 632 * 1.25 =
  // 790.
  EXPECT_EQ(Value(kGuiScale), 3);
  Ticks(2);
  EXPECT_EQ(graphics->width, 1090);
  EXPECT_EQ(graphics->height, 790);

  // "Enable Tooltips" switches them off, from the editor's next tick.
  Backend().AnswerMenu("Enable Tooltips");
  // The window is at 125 % now, so the help button spans 920 to 1090 and 46 to 96. The point has
  // to be given in the scaled pixels.
  Click(1000, 70);
  Ticks(1);
  EXPECT_EQ(Value(kToggleTooltips), 0);
  EXPECT_FALSE(graphics->tooltips);
}
