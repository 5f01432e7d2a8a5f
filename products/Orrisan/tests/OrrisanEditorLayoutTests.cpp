// The editor's controls against the layout: class, place, parameter or code, image and tooltip of
// each in both views; what shows, moves and greys as parameters change; the analyser and help
// menus; the meters.
#include <cmath>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/graphics/controls/IBitmapControl.h"
#include "framework/graphics/controls/IBitmapControlClick1.h"
#include "framework/graphics/controls/IBitmapControlSlider2.h"
#include "framework/graphics/controls/IClickControl.h"
#include "framework/graphics/controls/IPanelControl.h"
#include "framework/graphics/controls/IParameterButtonExt.h"
#include "framework/graphics/controls/IParameterButtonExtHz.h"
#include "framework/graphics/controls/ISwitchControl.h"
#include "framework/graphics/controls/ISwitchControl_New1.h"
#include "framework/graphics/controls/ITextControlClick.h"
#include "framework/graphics/menus/IAnalyzerMenu.h"
#include "framework/graphics/menus/IExtPresetMenuNew.h"
#include "framework/graphics/menus/IMyHelpMenuExt.h"
#include "framework/graphics/menus/IMyPopupMenu.h"
#include "framework/graphics/menus/IMyPopupMenuFilterTypes.h"
#include "framework/graphics/scope/IScope.h"
#include "framework/graphics/testing/ControlRows.h"
#include "products/Nyssar/controls/IKnobMultiControlText_New1.h"
#include "products/Orrisan/OrrisanEditorLayout.h"
#include "products/Orrisan/tests/OrrisanEditorFixture.h"

using namespace orrisan;

namespace {

using Row = editor_testing::ControlRow;

// Stands for "no parameter", "no code" and "no image" in the rows below.
constexpr int kNone = -1;

// The order is that of the controls in the editor, since rows are matched to controls by position.
// Rows with an image give only left and top and leave right and bottom at 0; those without one
// give a full rectangle. The scope must stay last, because AllRows changes the bottom of the last
// head row for the large view.
const Row kHeadRows[] = {
    {typeid(IBitmapControl), 0, 0, 0, 0, kNone, kNone, kImgBackground, ""},
    {typeid(IBitmapControl), 0, 0, 0, 0, kNone, kNone, kImgLargeBackground, ""},
    {typeid(IExtPresetMenuNew), 331, 7, 594, 30, kNone, kNone, kNone, "Preset menu"},
    {typeid(IMyHelpMenuExt), 758, 40, 862, 72, kNone, kNone, kNone, "Info"},
    {typeid(IMyPopupMenu), 125, 50, 0, 0, kOsMode, kNone, kImgOsMode, "Oversampling"},
    {typeid(IMyPopupMenu), 270, 50, 0, 0, kFilterMode, kNone, kImgFilterMode,
     "Filter Mode: IIR Zero Delay/IIR natural phase/FIR zero phase"},
    {typeid(IMyPopupMenu), 494, 44, 0, 0, kAnalyzerMode, kNone, kImgChannel, "Analyzer mode"},
    {typeid(IMyPopupMenu), 394, 50, 0, 0, kPhase, kNone, kImgPhase, "Phase Polarity"},
    {typeid(IParameterButtonExt), 802, 397, 862, 419, kOutputGain, kNone, kNone, "Output Volume"},
    {typeid(IScope), 92, 84, 789, 428, kNone, kCodeScope, kNone, ""},
};

// One control of a band's column. The slot numbers follow the order in which the controls stand in
// the editor, nine to a band, and must match it, as AllRows appends them in slot order.
Row BandRow(int b, int slot) {
  // Columns are 64 pixels apart, so band 12 (b = 11) is shifted by 704 and its frame starts at 61
  // + 704 = 765.
  const int x = 64 * b;
  switch (slot) {
    case 0: return {typeid(IBitmapControl), 61 + x, 452, 0, 0, kNone, kNone, kImgBandFrame, ""};
    case 1: return {typeid(ISwitchControl_New1), 64 + x, 458, 0, 0, BandParam(b, kFilterActive), kNone, kImgBandOnOff,
                    "Filter off/static"};
    case 2: return {typeid(ISwitchControl), 103 + x, 460, 0, 0, BandParam(b, kFilterSolo), kNone, kImgBandSolo, "Filter solo"};
    case 3: return {typeid(IMyPopupMenuFilterTypes), 62 + x, 476, 0, 0, BandParam(b, kFilterType), kNone, kImgBandType,
                    "Filter type"};
    case 4: return {typeid(IMyPopupMenu), 62 + x, 500, 0, 0, BandParam(b, kFilterSource), kNone, kImgChannel,
                    "Filter channel stereo/left/right/mid/side"};
    case 5: return {typeid(IMyPopupMenu), 62 + x, 524, 0, 0, BandParam(b, kFilterSlope), kNone, kImgBandSlope,
                    "Filter slope (6-96dB)"};
    // Slot order is not screen order: the gain comes before the frequency here but sits below it,
    // at 577 against 553.
    case 6: return {typeid(IParameterButtonExt), 63 + x, 577, 123 + x, 599, BandParam(b, kFilterGain), kNone, kNone,
                    "Filter gain (-/+48dB)"};
    case 7: return {typeid(IParameterButtonExtHz), 63 + x, 553, 123 + x, 575, BandParam(b, kFilterFreq), kNone, kNone,
                    "Filter frequency (10-48kHz)"};
    // Slot 8, the Q, and the last of the column; the default also gives the function a return on
    // every path.
    default: return {typeid(IParameterButtonExt), 63 + x, 601, 123 + x, 623, BandParam(b, kFilterQ), kNone, kNone,
                     "Filter Q (0.01-100.00)"};
  }
}

// The text knobs' images are checked apart (the rows know the framework's knobs only).
const Row kTailRows[] = {
    {typeid(IKnobMultiControlText_New1), 16, 131, 0, 0, kFScale, kNone, kNone,
     "Spectrum/EQ frequency range scale (0-100%)"},
    {typeid(IKnobMultiControlText_New1), 16, 179, 0, 0, kFOffset, kNone, kNone,
     "Spectrum/EQ frequency range offset (0-100%)"},
    {typeid(IKnobMultiControlText_New1), 16, 251, 0, 0, kGScale, kNone, kNone,
     "Spectrum/EQ magnitude range scale (0-100%)"},
    {typeid(IKnobMultiControlText_New1), 16, 299, 0, 0, kDbOffset, kNone, kNone,
     "Spectrum/EQ magnitude range offset (-/+60dB)"},
    {typeid(IParameterButtonExt), 16, 347, 76, 369, kSpectrumSlope, kNone, kNone, "Spectrum-display slope (-/+9dB)"},
    {typeid(ISwitchControl), 56, 381, 0, 0, kLinkEq, kNone, kImgLinkEq, "Links EQ and spectrum magnitude range"},
    {typeid(IKnobMultiControlText_New1), 16, 419, 0, 0, kEqScale, kNone, kNone, "EQ magnitude range scale (0-100%)"},
    {typeid(IKnobMultiControlText_New1), 802, 92, 0, 0, kRefAgv, kNone, kNone, "Reference magnitude range offset"},
    {typeid(ISwitchControl), 566, 39, 0, 0, kHold, kNone, kImgFreeze, "Spectrum analyzer freeze"},
    {typeid(ISwitchControl), 662, 39, 0, 0, kAb, kNone, kImgBypass, "Bypass filter"},
    {typeid(IParameterButtonExt), 16, 67, 76, 89, kAnalyzerSpeed, kNone, kNone, "Spectrum analyzer update speed (0-9999,AVG)"},
    {typeid(ISwitchControl), 614, 39, 0, 0, kReset, kNone, kImgAnalyserReset, "Spectrum analyzer reset"},
    {typeid(ISwitchControl), 709, 435, 0, 0, kShowCurveAll, kNone, kImgShowCurveAll, "Stereo spectrum response curve"},
    {typeid(ISwitchControl), 725, 435, 0, 0, kShowCurveAll + 1, kNone, kImgShowCurveAll + 1, "Left spectrum response curve"},
    {typeid(ISwitchControl), 741, 435, 0, 0, kShowCurveAll + 2, kNone, kImgShowCurveAll + 2, "Right spectrum response curve"},
    {typeid(ISwitchControl), 757, 435, 0, 0, kShowCurveAll + 3, kNone, kImgShowCurveAll + 3, "Mid spectrum response curve"},
    {typeid(ISwitchControl), 773, 435, 0, 0, kShowCurveSide, kNone, kImgShowCurveAll + 4, "Side spectrum response curve"},
    {typeid(IAnalyzerMenu), 772, 87, 0, 0, kNone, kNone, kImgAnalyserOptions, "Analyzer options menu"},
    {typeid(ISwitchControl), 94, 87, 0, 0, kLargeScope, kNone, kImgLargeScope, "Toggle compact/large spectrum view"},
    {typeid(IBitmapControlClick1), 800, 145, 0, 0, kNone, 147, kImgMeterLit, ""},
    {typeid(IBitmapControlSlider2), 800, 145, 0, 0, kNone, 148, kImgMeterLit, ""},
    {typeid(ITextControlClick), 800, 363, 830, 375, kNone, 149, kNone, "Max value, click to reset"},
    {typeid(IClickControl), 800, 163, 0, 0, kNone, 150, kImgPeakLed, ""},
    {typeid(IBitmapControlClick1), 835, 145, 0, 0, kNone, 151, kImgMeterLit, ""},
    {typeid(IBitmapControlSlider2), 835, 145, 0, 0, kNone, 152, kImgMeterLit, ""},
    {typeid(ITextControlClick), 835, 363, 865, 375, kNone, 153, kNone, "Max value, click to reset"},
    {typeid(IClickControl), 835, 163, 0, 0, kNone, 154, kImgPeakLed, ""},
    {typeid(IMyPopupMenu), 811, 143, 0, 0, kMainMeterMode, kNone, kImgMeterMode, "Meter modes: Peak/RMS/EBU/VU"},
    {typeid(IMyPopupMenu), 805, 121, 0, 0, kMainMeterChannelMode, kNone, kImgMeterChannelMode,
     "Meter Channels: IN/OUT, IN L/R, OUT L/R, IN M/S, OUT M/S"},
    {typeid(IMyPopupMenu), 799, 433, 0, 0, kFennickLiteMode, kNone, kImgFennick,
     "Fennick Lite perceptual loudness matching: off/fast/slow"},
};

// The expected controls of one view, in editor order: 10 head rows, 12 * 9 = 108 band rows, then
// the tail. The band rows are there in the large view too, because its band controls are hidden
// and not removed, which keeps every index the same in both views.
std::vector<Row> AllRows(bool large) {
  std::vector<Row> rows(std::begin(kHeadRows), std::end(kHeadRows));
  // The last row is still the scope at this point; after the band rows are appended it would be
  // another control. The large view stretches the scope from 428 down to 604.
  if (large) rows.back().bottom = 604;
  for (int b = 0; b < kBands; ++b)
    for (int slot = 0; slot < 9; ++slot) rows.push_back(BandRow(b, slot));
  // Taken by value, so that moving a row for the large view leaves the table as it is for the next
  // call.
  for (Row row : kTailRows) {
    // A top of 435 picks out exactly the five curve buttons, which move below the taller scope.
    // Another row given that top would move with them; the loudness menu, at 433, does not.
    if (large && row.top == 435) row.top = 612;
    rows.push_back(row);
  }
  return rows;
}

class OrrisanEditorLayout : public OrrisanEditorTest {
 protected:
  // These helpers take a control's index in the editor, not a parameter's.
  bool Greyed(int index) const { return Control(index)->greyed; }
  bool Hidden(int index) const { return Control(index)->hidden; }
  // The 108 band controls, gathered from the indices the plug-in itself keeps and not from the row
  // tables, so that the visibility check also covers those stored indices.
  std::vector<int> BandControls() const {
    std::vector<int> all;
    for (const BandControlSet& s : plugin->bandControls)
      for (int index : {s.frame, s.active, s.solo, s.type, s.channelMode, s.slope, s.gain, s.frequency, s.q})
        all.push_back(index);
    return all;
  }
};

}  // namespace

// One open editor is switched between its views and compared with the tables each time, which
// shows that the layout change works in place and can be undone.
TEST_F(OrrisanEditorLayout, EveryControlHasItsClassPlaceBindingImageAndTooltipInBothViews) {
  Open();
  // The panel is control 0 and has no row, so row i describes control i + 1. The other fixed
  // indices in these tests count it as well.
  EXPECT_EQ(typeid(*Control(0)), typeid(IPanelControl));
  // The second compact pass catches anything the large view leaves moved or hidden.
  for (int large : {0, 1, 0}) {
    SCOPED_TRACE(large);
    SetFromHost(kLargeScope, large);
    Ticks(1);
    const std::vector<Row> rows = AllRows(large == 1);
    // Rows and controls are paired by index, so with a different count the comparison that follows
    // would mean nothing.
    ASSERT_EQ(graphics->ControlCount(), 1 + static_cast<int>(rows.size()));
    editor_testing::ExpectControlsAsRows(*graphics, 1, rows, kEditorImages, 1);
    // Both backgrounds lie at the same place and exactly one of them shows in each view.
    EXPECT_EQ(Hidden(plugin->backgroundControl), large == 1);
    EXPECT_EQ(Hidden(plugin->largeBackgroundControl), large == 0);
    const std::vector<int> bands = BandControls();
    ASSERT_EQ(bands.size(), 108u);
    for (int index : bands) EXPECT_EQ(Hidden(index), large == 1) << index;
    // The curve buttons keep their size, one frame of their image.
    const IBounds& side = Control(plugin->curveToggleControls[4])->drawBounds;
    // The buttons stand 16 pixels apart (the Mid one at 757, the Side one at 773), so a wider one
    // would cover its neighbour.
    EXPECT_EQ(side.Width(), 16);
    EXPECT_EQ(side.Height(), 16);
  }
  // The text knobs: one frame of their image at the place, the value strip below.
  const int firstKnob = 1 + 10 + 108;
  // Positions within the tail rows. 4 and 5 are left out, as they are the slope button and the
  // link switch and not text knobs.
  for (int k : {0, 1, 2, 3, 6, 7}) {
    auto* knob = dynamic_cast<IKnobMultiControlText_New1*>(Control(firstKnob + k));
    ASSERT_NE(knob, nullptr) << k;
    // The knobs at 1, 3 and 7 (FOffset, DBOffset and the reference offset) have the offset image,
    // the others the scale image.
    EXPECT_EQ(knob->image.resourceId, k == 1 || k == 3 || k == 7 ? kImgOffsetKnob : kImgScaleKnob) << k;
    EXPECT_EQ(knob->imageBounds.Width(), 60) << k;
    EXPECT_EQ(knob->imageBounds.Height(), 28) << k;
    EXPECT_TRUE(knob->doubleClickEntersValue);
  }
  // Band 12's column, its label and its buttons' value entry.
  const BandControlSet& last = plugin->bandControls[11];
  EXPECT_EQ(Control(last.frame)->drawBounds.left, 765);
  // Plain numbers instead of BandParam, so that a shift in the parameter order fails here; the
  // tables, built with BandParam, would shift along with it.
  EXPECT_EQ(Control(last.active)->paramIndex, 91);
  EXPECT_EQ(Control(last.q)->paramIndex, 97);
  EXPECT_STREQ(dynamic_cast<ISwitchControl_New1*>(Control(last.active))->label, "12");
  EXPECT_STREQ(dynamic_cast<ISwitchControl_New1*>(Control(plugin->bandControls[0].active))->label, "1");
  // An active band's number in black, an inactive one's in grey, both "Verdana" 14.
  const auto* active = dynamic_cast<ISwitchControl_New1*>(Control(last.active));
  EXPECT_EQ(active->textStyle.size, 14);
  EXPECT_EQ(active->offStyle.size, 14);
  EXPECT_EQ(active->textStyle.colour, IArgbColour(255, 0, 0, 0));
  EXPECT_EQ(active->offStyle.colour, IArgbColour(255, 127, 127, 127));
  for (int index : {last.gain, last.frequency, last.q})
    EXPECT_TRUE(dynamic_cast<IParameterButtonExt*>(Control(index))->doubleClickEntersValue);
  // The control at the stored index must be the very object the plug-in reaches through its scope
  // pointer.
  EXPECT_EQ(Control(plugin->scopeControl), plugin->scope);
  // Index 2 is the first meter's maximum text, which reads "-inf" until a signal has been
  // measured.
  EXPECT_STREQ(dynamic_cast<ITextControl*>(Control(plugin->meterControls[2]))->text.Get(), "-inf");
}

TEST_F(OrrisanEditorLayout, TheAnalyserMenuListsItsEntriesInOrder) {
  struct Entry {
    const char* text;
    int code, kind, dialog;
  };
  // Order matters, as entries are compared by position. Kind 1 marks the four entries with a
  // submenu, and an empty text with code -1 is a separator. The dialog column is -1 except for
  // loading (0), saving (1) and the analyser reset (2). Codes 144 to 146 lie above the last
  // parameter index, 136, so they can't be mistaken for a parameter.
  const Entry entries[] = {
      {"Pre Filter Spectrum", 104, 0, -1}, {"Post Filter Spectrum", 105, 0, -1},
      {"Post Predictive Spectrum", 132, 0, -1}, {"Spectrum Type", 125, 1, -1}, {"Max Spectrum", 127, 0, -1},
      {"HiRes Spectrum", 128, 0, -1}, {"Spectrogram", 130, 1, -1}, {"", -1, 0, -1}, {"Frequency Tracker", 129, 1, -1},
      {"", -1, 0, -1}, {"Load Reference", 145, 0, 0}, {"Save Reference", 144, 0, 1}, {"Show Reference", 110, 0, -1},
      {"", -1, 0, -1}, {"Show Grid", 112, 0, -1}, {"Show Add EQ Curves", 114, 0, -1}, {"Show Musical Note", 115, 0, -1},
      {"Show only selected curve", 126, 0, -1}, {"EQ Cheat Sheet", 116, 1, -1}, {"", -1, 0, -1},
      {"Reset Analyzer", 146, 0, 2}};
  const IAnalyzerMenu& menu = *plugin->analyserMenu;
  // The loop reads 21 entries from the menu and from the table, so it must not start with fewer.
  ASSERT_EQ(menu.entries.Count(), 21);
  for (int i = 0; i < 21; ++i) {
    const AnalyzerMenuItem* item = menu.entries.At<AnalyzerMenuItem>(i);
    SCOPED_TRACE(i);
    EXPECT_STREQ(item->text.Get(), entries[i].text);
    EXPECT_EQ(item->code, entries[i].code);
    EXPECT_EQ(item->kind, entries[i].kind);
    EXPECT_EQ(item->dialogSlot, entries[i].dialog);
  }
  // The submenu slots have an order of their own: the cheat sheet is the last of the four in the
  // menu but has slot 0.
  EXPECT_EQ(menu.submenuParams[0], kEqCheatSheet);
  EXPECT_EQ(menu.submenuParams[1], kSpectrogramMode);
  EXPECT_EQ(menu.submenuParams[2], kSmoothSpectrumCurve);
  EXPECT_EQ(menu.submenuParams[3], kFrequencyTracking);
  // Both dialogs in the user preset folder, reference curves only.
  EXPECT_STREQ(menu.loadExtensions.Get(), "ref");
  // Saving and loading use the same extension and folder, so a saved curve turns up in the load
  // dialog.
  EXPECT_STREQ(menu.saveExtensions.Get(), "ref");
  EXPECT_STREQ(menu.loadFolder.Get(), plugin->ProductDataFolder().Get());
  EXPECT_STREQ(menu.saveFolder.Get(), plugin->ProductDataFolder().Get());
}

// Greying per band type, from the host and from the band's filter-type menu.
TEST_F(OrrisanEditorLayout, BandTypesGreyTheValueButtonsTheyDoNotUse) {
  // The flags tell what is greyed, not what is usable.
  struct Case {
    int type;
    bool slope, gain, q;
  };
  // Type 0, a peak, greys the slope and keeps gain and Q, while type 15, a band pass, greys only
  // the gain. Type 9 greys nothing, so ending with it also shows that greying set by an earlier
  // type is taken off again.
  const Case cases[] = {{0, true, false, false},  {3, true, false, false},  {1, false, true, false},
                        {8, false, true, false},  {15, false, true, false}, {6, true, false, true},
                        {12, false, false, true}, {14, false, false, true}, {9, false, false, false}};
  Open();
  const int b = 7;
  const BandControlSet& set = plugin->bandControls[b];
  // Reads the controls anew at each call, in the order slope, gain, Q of the cases.
  auto greying = [&] { return std::vector<bool>{Greyed(set.slope), Greyed(set.gain), Greyed(set.q)}; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // No Ticks call follows, unlike in the tests of the view settings: the greying has to be right
    // once the parameter is set.
    SetFromHost(BandParam(b, kFilterType), c.type);
    EXPECT_EQ(greying(), (std::vector<bool>{c.slope, c.gain, c.q}));
    // The frequency stays usable for each of these types.
    EXPECT_FALSE(Greyed(set.frequency));
  }
  // The answer is prepared before the click, because the click is what opens the menu.
  Backend().AnswerMenu("D - Low Cut");
  ClickOn(set.type);
  EXPECT_EQ(plugin->bands.type[b], 10);
  // Choosing from the menu must grey just as a host change does: this low cut, type 10, has no use
  // for a gain.
  EXPECT_EQ(greying(), (std::vector<bool>{false, true, false}));
}

TEST_F(OrrisanEditorLayout, ViewSettingsGreyTheReferenceKnobTheEqScaleAndTheMeters) {
  Open();
  const int firstKnob = 1 + 10 + 108;
  // Places 6 and 7 of the tail rows, which makes them controls 125 and 126. The asserts below tie
  // both to their parameters, so a reordered layout stops the test before it checks the wrong
  // control.
  const int eqScale = firstKnob + 6, refAgv = firstKnob + 7;
  ASSERT_EQ(Control(eqScale)->paramIndex, kEqScale);
  ASSERT_EQ(Control(refAgv)->paramIndex, kRefAgv);
  for (int on : {0, 1, 0}) {
    SetFromHost(kShowReference, on);
    // Set opposite to "Show Reference" so that one flag covers both knobs: linking takes the EQ
    // scale away, unlinking gives it back.
    SetFromHost(kLinkEq, 1 - on);
    Ticks(1);
    EXPECT_EQ(Greyed(refAgv), on == 0);
    EXPECT_EQ(Greyed(eqScale), on == 0);
  }
  // A greyed knob takes no mouse input.
  SetFromHost(kShowReference, 0);
  Ticks(1);
  const double before = Value(kRefAgv);
  Drag(30, 100, 0, -40);
  EXPECT_EQ(Value(kRefAgv), before);

  // The third control from the end: after the meter mode come only the channel mode and the
  // loudness menu.
  const int meterMode = graphics->ControlCount() - 3;
  ASSERT_EQ(Control(meterMode)->paramIndex, kMainMeterMode);
  // Mode 5 is "Off". It greys both meters and their mode menu, while modes 0 to 4 leave them
  // usable.
  for (int mode = 0; mode < 6; ++mode) {
    SCOPED_TRACE(mode);
    SetFromHost(kMainMeterChannelMode, mode);
    Ticks(1);
    for (int side = 0; side < 2; ++side) {
      // Each side has four controls in a row: bar, hold line, maximum text and peak LED. Side 1
      // therefore starts at index 4, and k runs over the first three only.
      for (int k = 0; k < 3; ++k) EXPECT_EQ(Greyed(plugin->meterControls[4 * side + k]), mode == 5) << k;
      EXPECT_FALSE(Greyed(plugin->meterControls[4 * side + 3]));  // the peak LED
    }
    EXPECT_EQ(Greyed(meterMode), mode == 5);
  }
}

TEST_F(OrrisanEditorLayout, MetersFollowASignalAndAClickOnAMaximumOrLedResetsBoth) {
  Open();
  plugin->IFxWrapper::Setup(48000, 512);
  plugin->SetActive(true);
  std::vector<double> in0(512), in1(512), out0(512), out1(512);
  double* inputs[] = {in0.data(), in1.data()};
  double* outputs[] = {out0.data(), out1.data()};
  // Processes blocks and ticks the editor after each one, since the controls are read as the
  // editor shows them.
  auto run = [&](double amplitude, int blocks) {
    for (int n = 0; n < blocks; ++n) {
      // The phase runs on across blocks through n * 512 + i, so there is no jump at a block's edge
      // to disturb the peak. An amplitude of 0 makes the same loop play silence.
      for (int i = 0; i < 512; ++i) in0[i] = in1[i] = amplitude * std::sin(0.05 * (n * 512 + i));
      plugin->ProcessDoubleBlock(inputs, 2, outputs, 2, 512);
      Ticks(1);
    }
  };
  const int* meters = plugin->meterControls;
  // Takes a place in the meter controls: 2 is the first side's maximum text, 6 the second's.
  auto maximum = [&](int k) { return std::string(dynamic_cast<ITextControl*>(Control(meters[k]))->text.Get()); };
  // Each click target in turn, after a sine of 0.5 (about -6 dB on the -60 .. +12 dB bar): the
  // bars and hold lines keep the maxima, the maximum texts and the LEDs reset both.
  const struct {
    int control;
    bool resets;
  } clicks[] = {{0, false}, {1, false}, {2, true}, {3, true}, {4, false}, {5, false}, {6, true}, {7, true}};
  // The signal is played again for each target, so every click starts from a maximum of about -6
  // dB, whatever the click before it reset.
  for (const auto& click : clicks) {
    SCOPED_TRACE(click.control);
    run(0.5, 20);
    // The bar's value is the level's share of its 72 dB range: (-6 + 60) / 72 = 0.75. The
    // tolerance of 0.05 is 3.6 dB.
    EXPECT_NEAR(Control(meters[0])->value, 54.0 / 72, 0.05);
    EXPECT_NEAR(std::stod(maximum(2)), -6.0, 1.0);
    const IBounds& b = Control(meters[click.control])->drawBounds;
    Click(b.left + 2, b.bottom - 2);
    // Silence follows the click, so a maximum that was reset stays at "-inf" and one that was kept
    // still shows the old peak. With the sine running on, the two could not be told apart.
    run(0.0, 2);
    EXPECT_EQ(maximum(2) == "-inf", click.resets);
    // Both sides are checked after every click: a target on one side resets the other side's
    // maximum as well.
    EXPECT_EQ(maximum(6) == "-inf", click.resets);
  }
}

TEST_F(OrrisanEditorLayout, TheHelpMenuAndItsAboutLines) {
  Open();
  // Control 4 comes after the panel, the two backgrounds and the preset menu.
  auto* help = dynamic_cast<IMyHelpMenuExt*>(Control(4));
  ASSERT_NE(help, nullptr);
  Backend().AnswerMenu("About ...");
  ClickOn(4);
  const auto& shown = Backend().MenusShown().back().menu.items;
  std::vector<std::string> labels;
  // Flattens the menu for one comparison: a separator becomes "-" and a checked entry gets " *" at
  // its end. "Enable Tooltips" is expected checked because "Toggle Tooltips" is 1 by default.
  for (const auto& item : shown) labels.push_back(item.separator ? "-" : item.label + (item.checked ? " *" : ""));
  EXPECT_EQ(labels, (std::vector<std::string>{"Info", "-", "About ...", "Open Manual ...", "Check Version ...", "-",
                                              "Enable Tooltips *"}));
  // back() on an empty list is undefined, so the test stops here if no message box came up.
  ASSERT_FALSE(Backend().MessageBoxesShown().empty());
  const std::string about = Backend().MessageBoxesShown().back().text;
  EXPECT_EQ(Backend().MessageBoxesShown().back().caption, "About");
  // The last four are only the beginnings of their lines, as the build date, format, channels and
  // delay that follow can differ.
  const char* lines[] = {"Manufacturer: Quenfield", "Plugin name: Orrisan", "Version: 2.2.3", "Build date: ",
                         "Format: ", "Channels: ", "Plugin delay: "};
  size_t at = 0;
  for (const char* line : lines) {
    // Each search starts where the previous line was found, so the lines must also come in this
    // order.
    const size_t found = about.find(line, at);
    EXPECT_NE(found, std::string::npos) << line;
    // Moves on only after a hit. Otherwise one missing line would put the start at npos, and every
    // later line would be reported missing too.
    if (found != std::string::npos) at = found;
  }
  // The whole text is searched, from its start, for lines this product's box must not have.
  EXPECT_EQ(about.find("Sample rate"), std::string::npos);
  EXPECT_EQ(about.find("Host"), std::string::npos);
}
