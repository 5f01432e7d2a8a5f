// The editor's controls against the layout (class, place, parameter and image of each), the In/Out
// area stepping the meter mode, the controls greyed and hidden by the modes, the meters fed from
// the audio thread's readings, the gain knob that only shows the written gain, the editor opened
// and closed while audio runs, and pictures of it riding and switched off.
#include <cmath>
#include <cstring>
#include <typeinfo>

#include "framework/graphics/controls/IBitmapControl.h"
#include "framework/graphics/controls/IFaderControlText.h"
#include "framework/graphics/controls/IInvisibleButtonControl.h"
#include "framework/graphics/controls/IKnobMultiControl.h"
#include "framework/graphics/controls/IKnobMultiControlText_New.h"
#include "framework/graphics/controls/IKnobMultiControlText_Stepped.h"
#include "framework/graphics/controls/IPanelControl.h"
#include "framework/graphics/controls/ISwitchControl.h"
#include "framework/graphics/controls/ITextControl.h"
#include "framework/graphics/menus/IExtPresetMenuNew.h"
#include "framework/graphics/menus/IMyHelpMenuExt.h"
#include "framework/graphics/menus/IMyPopupMenu.h"
#include "framework/graphics/testing/ControlRows.h"
#include "framework/graphics/testing/ProductEditorTest.h"
#include "products/Ambrell/AmbrellEditorLayout.h"
#include "products/Ambrell/tests/AmbrellTesting.h"

using namespace ambrell;
using editor_testing::ControlRow;

namespace {

// Fills a column that does not apply to a row, such as the parameter of a plain bitmap or the
// image of a text.
constexpr int kNone = -1;

// The three macros differ in the columns they fill. BITMAP and AT give just the top left corner
// and leave right and bottom at 0; a row that has an image and also needs all four edges, like the
// two faders, is written out in full.
#define BITMAP(x, y, img) \
  { typeid(IBitmapControl), x, y, 0, 0, kNone, kNone, img, nullptr }
#define AT(type, x, y, param, img) \
  { typeid(type), x, y, 0, 0, param, kNone, img, nullptr }
#define TEXT(l, t, r, b) \
  { typeid(ITextControl), l, t, r, b, kNone, kNone, kNone, nullptr }

// The position in this table is the control's index in the editor, counted from 0, so the order
// matters as much as the contents. A row added in the middle shifts the indices behind it, and
// with them the role numbers and the literal 30 used in the tests below.
const ControlRow kRows[] = {
    {typeid(IPanelControl), 0, 0, 626, 504, kNone, kNone, kNone, nullptr},
    BITMAP(0, 0, kImgBackground),
    AT(IKnobMultiControl, 562, 0, kOutGain, kImgKnobBlack),
    {typeid(IMyHelpMenuExt), 16, 8, 168, 40, kNone, kNone, kNone, nullptr},
    {typeid(IExtPresetMenuNew), 198, 14, 461, 40, kNone, kNone, kNone, nullptr},
    AT(ISwitchControl, 395, 178, kPower, kImgRiderOnOff),
    AT(IMyPopupMenu, 466, 17, kGainAutomationMode, kImgAutomation),
    AT(IMyPopupMenu, 35, 40, kSideChainMode, kImgSideChain),
    AT(ISwitchControl, 195, 254, kLinkAR, kImgLink),
    AT(IKnobMultiControlText_New, 128, 255, kAttack_ms, kImgKnobBlack),
    AT(IKnobMultiControlText_New, 220, 255, kRelease_ms, kImgKnobBlack),
    AT(ISwitchControl, 293, 255, kAutoRel, kImgButton),
    {typeid(IFaderControlText), 26, 88, 96, 475, kTargetLevel_db, kNone, kImgFader, nullptr},
    {typeid(IFaderControlText), 530, 88, 600, 475, kOutputGain_db, kNone, kImgFader, nullptr},
    AT(IKnobMultiControlText_Stepped, 343, 381, kNoiseLevel_db, kImgKnobWhite),
    AT(ISwitchControl, 410, 254, kLinkMinMax, kImgLink),
    AT(IKnobMultiControlText_Stepped, 343, 255, kMinGain_db, kImgKnobRed),
    AT(IKnobMultiControlText_Stepped, 435, 255, kMaxGain_db, kImgKnobRed),
    AT(IKnobMultiControlText_Stepped, 435, 381, kIdleGain_db, kImgKnobWhite),
    AT(ISwitchControl, 293, 409, kPreDelay, kImgButton),
    AT(IMyPopupMenu, 174, 346, kPreFilter, kImgFilterModes),
    AT(IKnobMultiControlText_New, 128, 381, kLC_hz, kImgKnobGrey),
    AT(IKnobMultiControlText_New, 220, 381, kHC_hz, kImgKnobGrey),
    AT(ISwitchControl, 293, 364, kFilterFocus, kImgButtonGreyLed),
    BITMAP(258, 148, kImgInOut),
    TEXT(118, 152, 158, 164),
    BITMAP(118, 57, kImgNeedleLevel),
    BITMAP(118, 57, kImgNeedleHold),
    BITMAP(118, 57, kImgNeedle),
    BITMAP(115, 54, kImgGlassLevel),
    {typeid(IInvisibleButtonControl), 258, 148, 298, 165, kVuMeterMode, kNone, kNone, nullptr},
    BITMAP(202, 182, kImgLedClip),
    BITMAP(318, 57, kImgNeedle),
    TEXT(310, 152, 350, 164),
    TEXT(454, 152, 494, 164),
    BITMAP(315, 54, kImgGlassGain),
    BITMAP(315, 54, kImgGlassInactive),
    BITMAP(351, 182, kImgLedIdle),
    BITMAP(453, 182, kImgLedRide),
};

#undef BITMAP
#undef AT
#undef TEXT

class AmbrellEditor : public ProductEditorTest<AmbrellTest> {
 public:
  // The rectangle is 726 - 100 = 626 wide and 554 - 50 = 504 high, the size of the panel in row 0.
  AmbrellEditor() : ProductEditorTest({100, 50, 726, 554}) {}
  void SetUp() override {
    ProductEditorTest::SetUp();
    // A fatal assertion in the base SetUp returns from that function alone, so without this check
    // the lines below would go on with a fixture that was not fully set up.
    if (HasFatalFailure()) return;
    plugin->IFxWrapper::Setup(48000, 512);
    Open();
    Ticks(1);
  }
  const Ambrell::EditorControls& Roles() const { return plugin->editorControls; }
  // The cast is unchecked: the index must belong to an ITextControl, as the three text roles (rows
  // 25, 33 and 34) do.
  const char* Text(int index) const { return static_cast<const ITextControl*>(Control(index))->text.Get(); }
  double Shown(int index) const { return Control(index)->value; }
};

}  // namespace

TEST_F(AmbrellEditor, EveryControlHasItsClassPlaceParameterAndImage) {
  // A fatal check, because the comparison after it walks the rows by index and needs both sides to
  // have the same length.
  ASSERT_EQ(graphics->ControlCount(), int(std::size(kRows)));
  editor_testing::ExpectControlsAsRows(*graphics, 0, kRows, EditorImages(), 1);
  EXPECT_TRUE(graphics->hoverHandling);
  const Ambrell::EditorControls& c = Roles();
  // Pairs each stored role with its row in kRows. Needles and glasses share places and even images
  // (rows 28 and 32 both use kImgNeedle), so a swapped role would otherwise show up merely as a
  // wrong reading.
  const int roles[][2] = {{c.background, 1},         {c.outGainKnob, 2},    {c.presetMenu, 4},   {c.releaseKnob, 10},
                          {c.autoReleaseSwitch, 11}, {c.lowCutKnob, 21},    {c.highCutKnob, 22}, {c.inOut, 24},
                          {c.targetText, 25},        {c.noiseNeedle, 26},   {c.holdNeedle, 27},  {c.levelNeedle, 28},
                          {c.clipLed, 31},           {c.gainNeedle, 32},    {c.gainLowText, 33}, {c.gainHighText, 34},
                          {c.gainGlass, 35},         {c.inactiveGlass, 36}, {c.idleLed, 37},     {c.rideLed, 38}};
  for (const auto& [index, expected] : roles) EXPECT_EQ(index, expected);
  // The texts follow from the default parameters: target -18 dB and a gain range of +-6 dB, with
  // one decimal.
  EXPECT_STREQ(Text(c.targetText), "-18.0");
  EXPECT_STREQ(Text(c.gainLowText), "-6.0");
  EXPECT_STREQ(Text(c.gainHighText), "6.0");
  // The table above names 23 different images, so this count also covers images that no row
  // mentions.
  EXPECT_EQ(EditorImages().size(), 26u);
}

TEST_F(AmbrellEditor, TheInOutAreaStepsTheMeterModeAndWrapsToIn) {
  const Ambrell::EditorControls& c = Roles();
  // Index 30 is the invisible button's row in kRows; it has no role of its own, so the number must
  // follow the table.
  ASSERT_EQ(static_cast<const IInvisibleButtonControl*>(Control(30))->step, 1.0);
  // In, Out, and back to In (two steps past Out lies above the end).
  for (const int expected : {kVuOut, kVuIn, kVuOut}) {
    // The middle of the invisible button, which spans 258 to 298 across and 148 to 165 down.
    Click(278, 156);
    Ticks(2);
    EXPECT_EQ(int(Value(kVuMeterMode)), expected);
    EXPECT_EQ(Shown(c.inOut), expected == kVuOut ? 1.0 : 0.0);
    EXPECT_EQ(Control(c.noiseNeedle)->hidden, expected == kVuOut);
  }
  // The host's change shows the same way.
  SetFromHost(kVuMeterMode, kVuIn);
  Ticks(2);
  // The loop ended on Out, so these two values can come from nothing but the host's change.
  EXPECT_EQ(Shown(c.inOut), 0.0);
  EXPECT_FALSE(Control(c.noiseNeedle)->hidden);
}

TEST_F(AmbrellEditor, ThePreFilterModeGreysTheControlsItMakesIdle) {
  const Ambrell::EditorControls& c = Roles();
  struct Case {
    int mode;
    bool lowCut, highCut, release;  // greyed
  };
  // One editor runs through the cases in order, so each also checks that the greying of the case
  // before is undone. Off is repeated at the end to see the release controls come back after Bass,
  // and it leaves the low cut knob greyed for the drag below.
  const Case cases[] = {
      {kPreFilterOff, true, true, false},      {kPreFilterLowCut, false, true, false},
      {kPreFilterHighCut, true, false, false}, {kPreFilterBand, false, false, false},
      {kPreFilterSpeech, true, true, false},   {kPreFilterVocal, true, true, false},
      {kPreFilterBass, true, true, true},      {kPreFilterOff, true, true, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.mode);
    SetFromHost(kPreFilter, k.mode);
    Ticks(2);
    EXPECT_EQ(Control(c.lowCutKnob)->greyed, k.lowCut);
    EXPECT_EQ(Control(c.highCutKnob)->greyed, k.highCut);
    EXPECT_EQ(Control(c.releaseKnob)->greyed, k.release);
    EXPECT_EQ(Control(c.autoReleaseSwitch)->greyed, k.release);
  }
  // A greyed knob takes no drag.
  const double before = Value(kLC_hz);
  // The point lies 31 pixels right of and below the low cut knob's corner at 128, 381.
  Drag(159, 412, 0, -30);
  EXPECT_EQ(Value(kLC_hz), before);
}

TEST_F(AmbrellEditor, MetersShowTheNewestReadingsAndTheGainScaleItsSpan) {
  const Ambrell::EditorControls& c = Roles();
  for (const double span : {6.0, 12.0}) {
    SCOPED_TRACE(span);
    // The range goes from 6 to 12 and never narrows, so the minimum and maximum cannot cross on
    // the way, whether or not the link moves the partner.
    SetFromHost(kMinGain_db, -span);
    SetFromHost(kMaxGain_db, span);
    PlayNoiseAndTone(0.5);
    const AmbrellMeterReadings& r = plugin->meterHandover.Current();
    // Compared exactly: the controls take the readings over unchanged, without smoothing or
    // rounding.
    EXPECT_EQ(Shown(c.levelNeedle), r.levelNeedle);
    EXPECT_EQ(Shown(c.holdNeedle), r.holdNeedle);
    EXPECT_EQ(Shown(c.noiseNeedle), r.noiseNeedle);
    EXPECT_EQ(Shown(c.gainNeedle), r.gainNeedle);
    EXPECT_EQ(Shown(c.idleLed), r.idleLed);
    EXPECT_EQ(Shown(c.rideLed), r.rideLed);
    EXPECT_EQ(Shown(c.clipLed), r.clipLed);
    // Keeps the comparisons above from passing with nothing but zeros.
    EXPECT_GT(r.levelNeedle, 0.0);
    char low[20], high[20];
    std::snprintf(low, sizeof low, "%.1lf", -span);
    std::snprintf(high, sizeof high, "%.1lf", span);
    EXPECT_STREQ(Text(c.gainLowText), low);
    EXPECT_STREQ(Text(c.gainHighText), high);
  }
  // The noise needle sits where the VU scale puts the noise level relative to the target: 0 dB
  // at 0.8 of the travel, the scale's points and straight lines between them, and a level below
  // the scale at its start.
  const double points[][2] = {{0, 0.8},    {-1, 0.73},   {-2.5, 0.62}, {-4, 0.5},
                              {-10, 0.11}, {-15, 0.055}, {-20, 0},     {-40, 0}};
  for (const auto& [db, position] : points) {
    SCOPED_TRACE(db);
    // The parameter is already relative to the target, so the target of -18 dB does not enter. For
    // example, -15 lies halfway between -10 (0.11) and -20 (0), which gives 0.055.
    SetFromHost(kNoiseLevel_db, db);
    PlayNoiseAndTone(0.5);
    EXPECT_NEAR(Shown(c.noiseNeedle), position, 1e-9);
  }
  SetFromHost(kTargetLevel_db, -12);
  PlayNoiseAndTone(0.5);
  EXPECT_STREQ(Text(c.targetText), "-12.0");
}

TEST_F(AmbrellEditor, PowerOffShowsTheInactiveGlassAndRestsTheGainMeter) {
  const Ambrell::EditorControls& c = Roles();
  EXPECT_FALSE(Control(c.gainGlass)->hidden);
  EXPECT_TRUE(Control(c.inactiveGlass)->hidden);
  // Audio runs with the power on first, so that the zeros checked later follow a riding meter and
  // not a fresh editor.
  PlayNoiseAndTone(0.5);
  SetFromHost(kPower, 0);
  // The needle and LEDs change with readings from the audio side, so more audio has to run; the
  // glasses follow the parameter, and ticks alone are enough for them further down.
  PlayNoiseAndTone(0.5);
  EXPECT_TRUE(Control(c.gainGlass)->hidden);
  EXPECT_FALSE(Control(c.inactiveGlass)->hidden);
  // Zero is the start of the scale, not 0 dB of gain, which sits in the middle at 0.5.
  EXPECT_EQ(Shown(c.gainNeedle), 0.0);
  EXPECT_EQ(Shown(c.idleLed), 0.0);
  EXPECT_EQ(Shown(c.rideLed), 0.0);
  EXPECT_TRUE(SavePicture("ambrell_power_off.png"));
  SetFromHost(kPower, 1);
  Ticks(2);
  EXPECT_FALSE(Control(c.gainGlass)->hidden);
  EXPECT_TRUE(Control(c.inactiveGlass)->hidden);
}

TEST_F(AmbrellEditor, TheGainKnobTakesNoMouseAndFollowsTheWrittenGain) {
  const Ambrell::EditorControls& c = Roles();
  // The knob is greyed whatever the automation mode, here still Off, so the drag below must leave
  // the parameter alone.
  ASSERT_TRUE(Control(c.outGainKnob)->greyed);
  const double before = Value(kOutGain);
  Drag(593, 31, 0, -40);
  EXPECT_EQ(Value(kOutGain), before);
  SetFromHost(kGainAutomationMode, kRideAutomationWrite);
  PlayNoiseAndTone(0.05);  // far below the target: the ride lifts the gain
  const IParamValue* gain = plugin->ParameterAt(kOutGain);
  // The mode change starts the gain at 0 dB, so this shows that a ride was written before the knob
  // is compared with it.
  ASSERT_GT(gain->LoadValue(), 0.5);
  // The knob holds a normalized position while the parameter holds dB, hence the conversion.
  EXPECT_NEAR(Shown(c.outGainKnob), gain->PlainToNormalized(gain->LoadValue()), 1e-9);
}

TEST_F(AmbrellEditor, PicturesRidingInAndOut) {
  PlayNoiseAndTone(0.3);
  EXPECT_TRUE(SavePicture("ambrell_in.png"));
  Click(278, 156);
  PlayNoiseAndTone(0.3);
  EXPECT_TRUE(SavePicture("ambrell_out.png"));
  // The bitmap has the panel's own width, so the pictures are drawn unscaled.
  EXPECT_EQ(graphics->DrawBitmap()->Width(), 626);
}

TEST_F(AmbrellEditor, OpensAndClosesWhileAudioRuns) {
  RepeatWhileAudioRuns([&] {
    // SetUp has already opened the editor, so each round closes first and leaves it open for the
    // next one.
    Close();
    // A fatal failure inside Open would return from Open alone; the wrapper also ends this round
    // before the ticks and the click reach an editor that did not open.
    ASSERT_NO_FATAL_FAILURE(Open());
    Ticks(3);
    // Changes the meter mode from the editor while audio is being processed.
    Click(278, 156);
  });
}
