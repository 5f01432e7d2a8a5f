// The editor's controls against the layout (class, place, parameter, image and tooltip of each),
// its text styles and value steps, the title and scale each measuring mode shows, the read-outs
// of the refresh tick, the editor opened and closed while audio runs, and pictures of each mode.
#include <cstdio>
#include <cstring>
#include <typeinfo>

#include "framework/graphics/controls/IBitmapControl.h"
#include "framework/graphics/controls/IPanelControl.h"
#include "framework/graphics/controls/IParameterButtonExtStepped.h"
#include "framework/graphics/controls/ISwitchControl.h"
#include "framework/graphics/controls/ISwitchControl_Push.h"
#include "framework/graphics/menus/IExtPresetMenuNew.h"
#include "framework/graphics/menus/IMyHelpMenuExt.h"
#include "framework/graphics/menus/IMyPopupMenu.h"
#include "framework/graphics/testing/ControlRows.h"
#include "products/Fennick/controls/ITextControl1.h"
#include "products/Gantrel/GantrelEditorLayout.h"
#include "products/Gantrel/tests/GantrelEditorTest.h"

using namespace gantrel;
using editor_testing::ControlRow;

namespace {

// Fills a row's parameter or image field where a control has none. It equals the -1 that
// paramIndex holds on the read-outs.
constexpr int kNone = -1;

// An image row carries no bounds, just the image id.
#define BITMAP(img) \
  { typeid(IBitmapControl), 0, 0, 0, 0, kNone, kNone, img, nullptr }
// Only the left and top edges are written. Right and bottom stay 0, and the row names an image
// instead.
#define AT(type, x, y, param, img, tip) \
  { typeid(type), x, y, 0, 0, param, kNone, img, tip }
// Value buttons and read-outs have no image, so their rows spell out all four edges.
#define VALUE(l, t, r, b, param, tip) \
  { typeid(IParameterButtonExtStepped), l, t, r, b, param, kNone, kNone, tip }
#define READOUT(l, t, r, b, tip) \
  { typeid(ITextControl1), l, t, r, b, kNone, kNone, kNone, tip }

// A row's position is the control's index: 0 is the panel, 1 the background, 2 to 6 the titles, 7
// to 9 the scales. Inserting or moving a row shifts the index constants below, the 2 + k and 7 + k
// checks and the loop in ShownLabels.
const ControlRow kRows[] = {
    {typeid(IPanelControl), 0, 0, 624, 500, kNone, kNone, kNone, nullptr},
    BITMAP(kImgBackground),
    BITMAP(kImgTitleEbuIl),
    BITMAP(kImgTitleEbuSl),
    BITMAP(kImgTitleRmsIl),
    BITMAP(kImgTitleRmsSl),
    BITMAP(kImgTitleDialog),
    BITMAP(kImgScaleEbu),
    BITMAP(kImgScaleRms),
    BITMAP(kImgScaleDialog),
    {typeid(IExtPresetMenuNew), 220, 8, 483, 31, kNone, kNone, kNone, "Preset menu"},
    {typeid(IMyHelpMenuExt), 0, 0, 136, 38, kNone, kNone, kNone, "Info"},
    AT(IMyPopupMenu, 11, 69, kMeasureMode, kImgMeasureMode, "Measurement mode: EBU/IL/EBU SL/RMS IL/RMS SL/Dialog"),
    VALUE(116, 70, 159, 91, kMatchGain, "Add. gain to reach target value"),
    AT(ISwitchControl, 470, 54, kSync, kImgSync, "Toggle DAW sync."),
    AT(ISwitchControl, 394, 54, kMono, kImgMono, "Toggle mono signal mode"),
    AT(ISwitchControl, 199, 69, kMatchMode, kImgMatchMode, "Toggle match mode, relative/absolute"),
    AT(ISwitchControl_Push, 264, 253, kMatch, kImgMatch, "Match source value with target value, click to match"),
    AT(ISwitchControl, 282, 381, kLimiter, kImgLimiter, "Toggle TruePeak limiter"),
    AT(ISwitchControl, 282, 161, kBypass, kImgBypass, "Toggle bypass"),
    AT(ISwitchControl_Push, 546, 54, kResetMeter, kImgReset, "Reset measurement"),
    READOUT(47, 193, 174, 254, "Source loudness value"),
    READOUT(47, 352, 174, 413, "Source TruePeak value"),
    VALUE(437, 193, 564, 254, kTargetLevel, "Target loudness value, click to change"),
    VALUE(437, 352, 564, 413, kCeiling, "Target Truepack value, click to change"),
};

#undef BITMAP
#undef AT
#undef VALUE
#undef READOUT

// Where the layout puts the controls the cases press or read.
constexpr int kPresetMenu = 10, kMatchGainButton = 13, kMatchButton = 17, kLoudnessText = 21, kTruePeakText = 22,
              kTargetButton = 23, kCeilingButton = 24;

// Typed access to controls by layout index. The casts are unchecked, so they hold only as long as
// the control table matches the editor.
class GantrelEditor : public GantrelEditorTest {
 public:
  // The index must be that of a read-out, 21 or 22; with another class behind it the cast is
  // undefined behaviour.
  const ITextControl1* Text(int index) const { return static_cast<const ITextControl1*>(Control(index)); }
  // Valid for the three value buttons, 13, 23 and 24.
  const IParameterButtonExtStepped* Button(int index) const {
    return static_cast<const IParameterButtonExtStepped*>(Control(index));
  }
  // The label images shown, by their image ids.
  std::vector<int> ShownLabels() const {
    std::vector<int> shown;
    // Covers the five titles and then the three scales, leaving out the background at 1. The title
    // therefore comes before the scale in the result, an order the mode cases compare against.
    for (int index = 2; index < 10; ++index)
      if (!Control(index)->hidden) shown.push_back(editor_testing::ImageOf(Control(index)));
    return shown;
  }
};

// Compares the whole style, with the weight held in the field named style. The checks don't stop
// at the first mismatch, so one run reports each field that differs.
void ExpectStyle(const IFontStyle& style, int size, const IArgbColour& colour, int weight, int align) {
  EXPECT_STREQ(style.face, "Verdana");
  EXPECT_EQ(style.size, size);
  EXPECT_EQ(style.colour, colour);
  EXPECT_EQ(style.style, weight);
  EXPECT_EQ(style.align, align);
}

}  // namespace

TEST_F(GantrelEditor, EveryControlHasItsClassPlaceParameterImageAndTooltip) {
  // Fatal on a mismatch, because the rest of the test looks controls up by index, up to 24.
  ASSERT_EQ(graphics->ControlCount(), int(std::size(kRows)));
  editor_testing::ExpectControlsAsRows(*graphics, 0, kRows, EditorImages(), 1);
  // Tooltips on, until their parameter (the help menu's "Enable Tooltips") turns them off.
  EXPECT_TRUE(graphics->tooltips);
  // Off first and then on, so both directions are seen and the test goes on with tooltips enabled.
  // The flag is read after a tick, not straight after the host's change.
  for (const int on : {0, 1}) {
    SetFromHost(kTooltips, on);
    Ticks(1);
    EXPECT_EQ(graphics->tooltips, on != 0);
  }
  EXPECT_EQ(graphics->width, 624);
  EXPECT_EQ(graphics->height, 500);
  const Gantrel::EditorControls& c = plugin->editorControls;
  EXPECT_EQ(c.background, 1);
  // Titles lie in the order of the mode values, so mode k has its title at control 2 + k.
  for (int k = 0; k < kModeCount; ++k) EXPECT_EQ(c.titleImages[k], 2 + k);
  // One scale per family rather than per mode: EBU at 7, RMS at 8, dialog at 9.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(c.scaleImages[k], 7 + k);
  EXPECT_EQ(c.loudnessValueText, kLoudnessText);
  EXPECT_EQ(c.truePeakValueText, kTruePeakText);
  // The preset menu's buttons, its name field, its images and the commands it sends.
  const auto* presets = static_cast<const IExtPresetMenuNew*>(Control(kPresetMenu));
  // Each entry holds the button, its left edge and its image id; the top edge is 8 for all three.
  const int buttons[][3] = {{IPresetMenuBase::kPresetButton, 220, kImgPresets},
                            {IPresetMenuBase::kPreviousButton, 432, kImgPrevious},
                            {IPresetMenuBase::kNextButton, 460, kImgNext}};
  for (const auto& [button, left, id] : buttons) {
    EXPECT_EQ(presets->unscaledButtonBounds[button].left, left);
    EXPECT_EQ(presets->unscaledButtonBounds[button].top, 8);
    EXPECT_EQ(presets->unscaledImages[button].resourceId, id);
  }
  EXPECT_EQ(presets->unscaledNameBounds, IBounds(247, 9, 427, 29));
  EXPECT_EQ(presets->saveCode, kCommandRebuildPresetList);
  EXPECT_EQ(presets->saveDefaultCode, kCommandSaveDefaultPreset);
  // The literals catch a renumbering of the constants. The two checks above would miss it, since
  // both of their sides would change together.
  EXPECT_EQ(kCommandRebuildPresetList, 14);
  EXPECT_EQ(kCommandSaveDefaultPreset, 15);
  // The read-outs take no command: a press on them changes nothing.
  for (int index : {kLoudnessText, kTruePeakText}) EXPECT_EQ(Control(index)->paramIndex, -1);
}

TEST_F(GantrelEditor, TextStylesAndValueStepsAreTheLayouts) {
  // Colours are given as alpha, red, green, blue. Amber belongs to the two values the user sets,
  // orange to the read-outs before anything is measured.
  const IArgbColour amber(255, 244, 189, 47), orange(255, 255, 168, 48);
  ExpectStyle(static_cast<const IExtPresetMenuNew*>(Control(kPresetMenu))->unscaledStyle, 15, IArgbColour(255, 129, 129, 129),
              0, 1);
  ExpectStyle(Button(kMatchGainButton)->textStyle, 14, IArgbColour(255, 180, 180, 180), 0, 2);
  for (int index : {kTargetButton, kCeilingButton}) ExpectStyle(Button(index)->textStyle, 40, amber, 1, 2);
  for (int index : {kLoudnessText, kTruePeakText}) ExpectStyle(Text(index)->textStyle, 40, orange, 1, 2);
  // The plugin's own value style has to agree with the one the read-out controls start with.
  ExpectStyle(plugin->valueStyle, 40, orange, 1, 2);
  struct Case {
    int index, dragLength;
  };
  // The three buttons differ in drag length but share the same wheel steps.
  for (const Case& k : {Case{kMatchGainButton, 120}, Case{kTargetButton, -1}, Case{kCeilingButton, -1}}) {
    SCOPED_TRACE(k.index);
    const IParameterButtonExtStepped* b = Button(k.index);
    EXPECT_EQ(b->unscaledDragLength, k.dragLength);
    EXPECT_EQ(b->wheelStep, 1.0);
    EXPECT_EQ(b->fineWheelStep, 0.1);
    EXPECT_EQ(b->coarseWheelStep, 3.0);
  }
}

TEST_F(GantrelEditor, TheTargetButtonStepsTheTargetLevelInLufs) {
  struct Case {
    int key;  // held for the notch, 0 for none
    int notches;
    double expected;
  };
  // The cases build on each other, so their order matters: from -23 one notch gives -22.0, then a
  // Shift notch of 0.1 gives -21.9. In the second row two plain notches take -24.0 to -26.0, and
  // three Shift notches end at -26.3.
  const Case cases[] = {{0, 1, -22.0}, {platform::kKeyShift, 1, -21.9}, {platform::kKeyControl, -1, -24.0},
                        {0, -2, -26.0}, {platform::kKeyShift, -3, -26.3}};
  SetFromHost(kTargetLevel, -23);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.expected);
    // The key is held just around its own notch, so it can't alter the step of the next case.
    if (k.key) Hold(k.key, true);
    // The point is the middle of the target button, which spans 437 to 564 across and 193 to 254
    // down.
    Wheel(500, 223, k.notches);
    if (k.key) Hold(k.key, false);
    EXPECT_NEAR(plugin->ParameterAt(kTargetLevel)->LoadValue(), k.expected, 1e-9);
  }
}

TEST_F(GantrelEditor, EachModeShowsOneTitleAndTheScaleOfItsFamily) {
  // Title and scale are image ids, not control indices, to match what ShownLabels returns.
  struct Case {
    int mode, title, scale;
  };
  // Back to the first mode last: a mode left shows nothing of itself.
  const Case cases[] = {{kRmsSlMax, kImgTitleRmsSl, kImgScaleRms},   {kEbuIl, kImgTitleEbuIl, kImgScaleEbu},
                        {kEbuSlMax, kImgTitleEbuSl, kImgScaleEbu},   {kRmsIl, kImgTitleRmsIl, kImgScaleRms},
                        {kDialog, kImgTitleDialog, kImgScaleDialog}, {kEbuIl, kImgTitleEbuIl, kImgScaleEbu}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.mode);
    SetFromHost(kMeasureMode, k.mode);
    Ticks(2);
    // Comparing the whole list also fails when a label of the previous mode is still visible, not
    // only when the new one is missing.
    EXPECT_EQ(ShownLabels(), (std::vector<int>{k.title, k.scale}));
  }
  // The mode menu's choice shows the same way.
  UserSets(kMeasureMode, kDialog, IBounds(600, 480, 620, 496));
  Ticks(2);
  EXPECT_EQ(ShownLabels(), (std::vector<int>{kImgTitleDialog, kImgScaleDialog}));
}

TEST_F(GantrelEditor, ReadoutsShowBlanksUntilTheFirstAndThenTheMeasurement) {
  EXPECT_STREQ(Text(kLoudnessText)->text.Get(), "--- ");
  EXPECT_STREQ(Text(kTruePeakText)->text.Get(), "--- ");
  // Ticks alone, with no audio played, must not replace the blanks.
  Ticks(5);
  EXPECT_STREQ(Text(kLoudnessText)->text.Get(), "--- ");
  PlayNoiseAndTone(0.5);
  // Read without a Fetch, so this is the set last taken from the hand-over. The texts can be
  // compared with it because nothing is played in between.
  const GantrelReadouts& r = plugin->readoutHandover.Current();
  EXPECT_STREQ(Text(kLoudnessText)->text.Get(), r.loudnessText);
  EXPECT_STREQ(Text(kTruePeakText)->text.Get(), r.truePeakText);
  EXPECT_EQ(Text(kLoudnessText)->textStyle.colour, r.loudnessColour);
  EXPECT_EQ(Text(kTruePeakText)->textStyle.colour, r.truePeakColour);
  // Without these two checks the comparisons above would also pass if both sides were still blank.
  EXPECT_NE(std::strcmp(r.loudnessText, "--- "), 0);
  EXPECT_NE(std::strcmp(r.truePeakText, "--- "), 0);
}

TEST_F(GantrelEditor, TheTickWritesEachHandedOverTextAndColourAsItStands) {
  // The third colour is the midpoint of the other two, rounded down: red (244 + 180) / 2 = 212,
  // green 184.5 to 184, blue 113.5 to 113.
  const IArgbColour amber(255, 244, 189, 47), grey(255, 180, 180, 180), between(255, 212, 184, 113);
  struct Case {
    const char *loudness, *truePeak;
    IArgbColour loudnessColour, truePeakColour;
  };
  // The blanks that end "-inf " and "--- " stay: the texts are right-aligned, so they keep the
  // words off the edge the numbers end at.
  const Case cases[] = {{"-23.0", "-1.0", amber, amber},   {"-inf ", "-inf ", grey, grey},
                        {"+0.5", "-20.9", between, grey},  {"--- ", "-3.2", grey, grey},
                        {"0.0", "+0.3", grey, between}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.loudness);
    GantrelReadouts r;
    std::snprintf(r.loudnessText, sizeof r.loudnessText, "%s", k.loudness);
    std::snprintf(r.truePeakText, sizeof r.truePeakText, "%s", k.truePeak);
    r.loudnessColour = k.loudnessColour;
    r.truePeakColour = k.truePeakColour;
    // The set is published by hand, so the tick is tested apart from the measurement: it must copy
    // text and colour without working either out again.
    plugin->readoutHandover.Publish(r);
    Ticks(1);
    EXPECT_STREQ(Text(kLoudnessText)->text.Get(), k.loudness);
    EXPECT_STREQ(Text(kTruePeakText)->text.Get(), k.truePeak);
    EXPECT_EQ(Text(kLoudnessText)->textStyle.colour, k.loudnessColour);
    EXPECT_EQ(Text(kTruePeakText)->textStyle.colour, k.truePeakColour);
  }
}

TEST_F(GantrelEditor, TheMatchAndResetButtonsActOnTheMeasurement) {
  PlayNoiseAndTone(0.5);
  // Taken before the click, since matching restarts the meters and the reading would be gone.
  const Gantrel::Reading before = plugin->ModeReading();
  ASSERT_TRUE(before.Valid());
  ClickOn(kMatchButton);
  // The gain is the target minus the reading: with the target at its default of -23, a reading of
  // -30 would give +7. The tolerance leaves room for a value rounded to tenths, which is at most
  // 0.05 off.
  EXPECT_NEAR(plugin->ParameterAt(kMatchGain)->LoadValue(), -23 - before.value, 0.051);
  EXPECT_EQ(Value(kMatch), 0.0);  // released
  // The meters start again: nothing measured reads "--- " once the tick shows it.
  Ticks(1);
  EXPECT_STREQ(Text(kLoudnessText)->text.Get(), "--- ");
  // This signal is measured with the new gain applied, which is what brings the reading to the
  // target.
  PlayNoiseAndTone(0.5);
  EXPECT_STRNE(Text(kLoudnessText)->text.Get(), "--- ");
  // Matched: the reading lies on the target and the text, of the last read-out before it, is
  // nearly amber (within 0.2 LU of the target).
  EXPECT_NEAR(plugin->ModeReading().value, -23, 0.1);
  const IArgbColour& shown = Text(kLoudnessText)->textStyle.colour;
  // A fifth of the way from amber (244, 189, 47) to grey (180, 180, 180) gives red 231.2 and blue
  // 73.6, hence the limits 231 and 74.
  EXPECT_GT(shown.R, 231);
  EXPECT_LT(shown.B, 74);
  ClickOn(BoundTo(kResetMeter));
  Ticks(1);
  EXPECT_STREQ(Text(kLoudnessText)->text.Get(), "--- ");
}

TEST_F(GantrelEditor, PicturesOfEachModeWithASignal) {
  // Indexed by mode, so the names must keep the order of the mode values and number as many as the
  // loop runs.
  const char* names[] = {"gantrel_ebu_il.png", "gantrel_ebu_sl.png", "gantrel_rms_il.png", "gantrel_rms_sl.png",
                         "gantrel_dialog.png"};
  for (int mode = 0; mode < 5; ++mode) {
    SetFromHost(kMeasureMode, mode);
    PlayNoiseAndTone(0.3);
    EXPECT_TRUE(SavePicture(names[mode]));
  }
  // Matched to the target, the reading in amber.
  SetFromHost(kMeasureMode, kEbuIl);
  // A match needs a measurement of the mode just chosen.
  PlayNoiseAndTone(0.3);
  ClickOn(kMatchButton);
  // The match restarted the meters, so without more signal the picture would show blanks.
  PlayNoiseAndTone(0.3);
  EXPECT_TRUE(SavePicture("gantrel_matched.png"));
  EXPECT_EQ(graphics->DrawBitmap()->Width(), 624);
}

TEST_F(GantrelEditor, OpensAndClosesWhileAudioRuns) {
  // Lives outside the lambda, so the mode carries on from one repetition to the next.
  int mode = 0;
  RepeatWhileAudioRuns([&] {
    // Each pass starts by closing and ends with the editor open, so the next pass again has one to
    // close.
    Close();
    // A failed opening leaves the lambda here, before the ticks and the click use an editor that
    // isn't there.
    ASSERT_NO_FATAL_FAILURE(Open());
    Ticks(3);
    // Steps through 1, 2, 3, 4, 0 and round again, so each reopened editor is given a mode change.
    SetFromHost(kMeasureMode, mode = (mode + 1) % 5);
    Ticks(2);
    // The click makes the match run while blocks are being processed.
    ClickOn(kMatchButton);
  });
}
