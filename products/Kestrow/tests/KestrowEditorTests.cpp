// The editor as the user works it, in a headless window: the controls against the layout, the
// drive mode's knob and panel, the threshold/ceiling link of a wheel step, the meter bars' clicks,
// the push of "Reset Loudness", value entry on the knobs, the read-outs' texts and labels, open
// and close cycles while audio runs, and a picture of each drive mode.
#include <cstdio>
#include <string>
#include <typeinfo>

#include "framework/graphics/controls/IBitmapControl.h"
#include "framework/graphics/controls/IClickControl.h"
#include "framework/graphics/controls/IKnobMultiControlText_Mod.h"
#include "framework/graphics/controls/IKnobMultiControlText_ModStepped.h"
#include "framework/graphics/controls/ISwitchControl.h"
#include "framework/graphics/controls/ISwitchControl_Push.h"
#include "framework/graphics/controls/ITextControl.h"
#include "framework/graphics/core/IGraphicsWin.h"
#include "framework/graphics/menus/IExtPresetMenuNew.h"
#include "framework/graphics/menus/IMyHelpMenuExt.h"
#include "framework/graphics/menus/IMyPopupMenu.h"
#include "framework/graphics/testing/ControlRows.h"
#include "framework/graphics/testing/PicturePath.h"
#include "framework/graphics/testing/ProductEditorTest.h"
#include "platform/graphics/RasterPng.h"
#include "platform/graphics/TextEntry.h"
#include "platform/graphics/WindowSystem.h"
#include "products/Kestrow/KestrowEditorLayout.h"
#include "products/Kestrow/tests/KestrowTesting.h"

namespace {

using namespace kestrow;
using editor_testing::ControlRow;
using product_signals::Set;

constexpr int kNone = -1;

class KestrowEditor : public ProductEditorTest<KestrowTest> {
 public:
  KestrowEditor() : ProductEditorTest({100, 50, 900, 500}) {}
  void SetUp() override {
    ProductEditorTest::SetUp();
    if (HasFatalFailure()) return;
    Open();
    platform::SetFocus(window);
  }
  std::string Text(int index) const {
    const auto* text = dynamic_cast<const ITextControl*>(Control(index));
    return text && text->text.Get() ? text->text.Get() : "";
  }
  const KestrowEditorControls& Controls() const { return plugin->controls; }
  void Centre(int index, int* x, int* y) const {
    const IBounds& b = Control(index)->drawBounds;
    *x = (b.left + b.right) / 2;
    *y = (b.top + b.bottom) / 2;
  }
};

#define BITMAP(x, y, img) {typeid(IBitmapControl), x, y, 0, 0, kNone, kNone, img, nullptr}
#define SWITCH(x, y, p, img, tip) {typeid(ISwitchControl), x, y, 0, 0, p, kNone, img, tip}
#define MENU(x, y, p, img, tip) {typeid(IMyPopupMenu), x, y, 0, 0, p, kNone, img, tip}
#define MOD(l, t, r, b, p, img, tip) {typeid(IKnobMultiControlText_Mod), l, t, r, b, p, kNone, img, tip}
#define STEPPED(l, t, r, b, p, img, tip) {typeid(IKnobMultiControlText_ModStepped), l, t, r, b, p, kNone, img, tip}
#define TEXT(l, t, r, b, tip) {typeid(ITextControl), l, t, r, b, kNone, kNone, kNone, tip}
#define BAR(x, code, img, tip) {typeid(IClickControl), x, 71, 0, 0, kNone, code, img, tip}

const ControlRow kRows[] = {
    BITMAP(0, 0, kImgBackground),
    BITMAP(312, 128, kImgThresholdPanel),
    BITMAP(312, 128, kImgDrivePanel),
    {typeid(IExtPresetMenuNew), 303, 3, 568, 26, kNone, kNone, kNone, "Preset menu"},
    {typeid(IMyHelpMenuExt), 112, 0, 288, 18, kNone, kNone, kNone, "Info"},
    SWITCH(309, 35, kDriveMode, kImgDriveMode, "Toggle drive mode"),
    SWITCH(309, 274, kLinkMode, kImgLinkButton, "Toggle link threshold/ceiling"),
    MENU(391, 48, kOsMode, kImgOversampling, "Oversampling off/2x/4x/8x"),
    SWITCH(326, 280, kTruePeak, kImgDetection, "Peak detection Peak/TruePeak"),
    STEPPED(248, 62, 463, 277, kThreshold, kImgThresholdKnob, "Threshold"),
    STEPPED(248, 62, 463, 277, kDrive, kImgDriveKnob, "Drive"),
    MOD(128, 65, 216, 160, kAutoReleaseDynamics, kImgDynamicsKnob, "Release dynamics strength"),
    MOD(128, 178, 216, 273, kRelease, kImgReleaseKnob, "Release time"),
    MOD(16, 65, 104, 160, kCharacter, kImgCharacterKnob, "Character strength"),
    MOD(16, 178, 104, 273, kAttack, kImgAttackKnob, "Transient strength"),
    SWITCH(43, 273, kAutoRelease, kImgAutoRelease, "Toggle auto release"),
    MOD(48, 24, 306, 60, kStereoLink, kImgLinkKnob, "Channel link strength"),
    MENU(199, 325, kMonitorMode, kImgMonitor, "Monitor: off/unity gain/delta"),
    SWITCH(316, 317, kChannelMode, kImgChannelMode, "Toggle stereo/MS processing"),
    SWITCH(384, 317, kClipMode, kImgClipMode, "Clip mode hard/soft"),
    STEPPED(174, 275, 308, 311, kCeiling, kImgCeilingKnob, "Ceiling"),
    TEXT(224, 317, 286, 326, ""),
    TEXT(459, 312, 521, 321, ""),
    TEXT(526, 312, 588, 321, ""),
    TEXT(593, 312, 655, 321, ""),
    MENU(461, 324, kLoudnessMode, kImgLoudnessMode, "Loudness measurement mode"),
    SWITCH(667, 314, kLoudnessSync, kImgLoudnessSync, "Toggle DAW sync"),
    {typeid(ISwitchControl_Push), 665, 330, 0, 0, kResetLoudness, kNone, kImgLoudnessReset, "Reset loudness measurement"},
    TEXT(488, 52, 520, 62, ""),
    TEXT(568, 52, 600, 62, ""),
    TEXT(650, 52, 682, 62, ""),
    BAR(478, 21, kImgLevelMeter, "Left IN, click to reset"),
    BAR(509, 22, kImgLevelMeter, "Right IN, click to reset"),
    BAR(559, 23, kImgReductionMeter, "Left GR, click to reset"),
    BAR(590, 24, kImgReductionMeter, "Right GR, click to reset"),
    BAR(640, 25, kImgLevelMeter, "Left OUT, click to reset"),
    BAR(671, 26, kImgLevelMeter, "Right OUT, click to reset"),
    TEXT(474, 291, 502, 300, ""),
    TEXT(506, 291, 534, 300, ""),
    TEXT(554, 291, 582, 300, ""),
    TEXT(586, 291, 614, 300, ""),
    TEXT(634, 291, 662, 300, ""),
    TEXT(666, 291, 694, 300, ""),
    TEXT(514, 323, 576, 347, "Current loudness"),
    TEXT(582, 323, 644, 347, "Maximum loudness/LRA"),
    BITMAP(478, 68, kImgClipLight),
    BITMAP(509, 68, kImgClipLight),
    BITMAP(640, 68, kImgClipLight),
    BITMAP(671, 68, kImgClipLight),
};

// Every control in attachment order: its class, place, mouse area, binding or code, image and
// tooltip; the knobs' images and value texts where the layout puts them; the texts the editor
// starts with.
TEST_F(KestrowEditor, EveryControlHasItsClassPlaceBindingImageAndTooltip) {
  ASSERT_EQ(graphics->ControlCount(), int(std::size(kRows)));
  editor_testing::ExpectControlsAsRows(*graphics, 0, kRows, EditorImages(), 1);
  const struct {
    int param, imageX, imageY;
    IBounds text;
  } knobs[] = {{kThreshold, 248, 62, {308, 157, 403, 182}},  {kDrive, 248, 62, {308, 157, 403, 182}},
               {kAutoReleaseDynamics, 217, 65, {149, 96, 185, 112}}, {kRelease, 217, 178, {139, 223, 197, 239}},
               {kCharacter, 102, 65, {37, 96, 73, 112}},   {kAttack, 102, 178, {37, 223, 85, 239}},
               {kStereoLink, 174, 24, {117, 36, 154, 52}}, {kCeiling, 174, 275, {236, 290, 286, 306}}};
  for (const auto& k : knobs) {
    const auto* knob = dynamic_cast<const IKnobMultiControlText_Mod*>(Control(BoundTo(k.param)));
    ASSERT_NE(knob, nullptr) << k.param;
    EXPECT_EQ(knob->frameBounds.left, k.imageX) << k.param;
    EXPECT_EQ(knob->frameBounds.top, k.imageY) << k.param;
    EXPECT_EQ(knob->textBounds, k.text) << k.param;
    EXPECT_STREQ(knob->textStyle.face, "Verdana") << k.param;
  }
  for (int param : {kThreshold, kDrive, kCeiling}) {
    const auto* knob = static_cast<const IKnobMultiControlText_ModStepped*>(Control(BoundTo(param)));
    EXPECT_EQ(knob->direction, 0);
    EXPECT_EQ(knob->gearing, 4.0);
    EXPECT_EQ(knob->stepping.dragLength, 100);
    EXPECT_EQ(knob->stepping.normalStep, 1.0);
    EXPECT_EQ(knob->stepping.shiftStep, 0.1);
    EXPECT_EQ(knob->stepping.controlStep, 3.0);
  }
  const struct {
    int index;
    const char* text;
  } texts[] = {{21, "MONITOR"}, {22, "MODE"},  {23, "CURRENT"}, {24, "MAX."},   {28, "dBFS"},
               {29, "dB"},      {30, "dBFS"},  {37, "-inf"},    {38, "-inf"},   {39, "0.0"},
               {40, "0.0"},     {41, "-inf"},  {42, "-inf"},    {43, "-inf"},   {44, "-inf"}};
  for (const auto& t : texts) EXPECT_EQ(Text(t.index), t.text) << t.index;
}

// Drive Mode on shows the Drive knob and its panel in place of the Threshold knob and its panel
// and greys the link button; off restores them.
TEST_F(KestrowEditor, DriveModeSwapsTheCentreKnobAndGreysTheLink) {
  const KestrowEditorControls& c = Controls();
  for (int driveMode : {0, 1, 0}) {
    ClickOn(BoundTo(kDriveMode));
    if (driveMode == 0) ClickOn(BoundTo(kDriveMode));  // back off
    Ticks(1);
    const bool on = Value(kDriveMode) != 0;
    EXPECT_EQ(Control(c.thresholdKnob)->hidden, on);
    EXPECT_EQ(Control(c.thresholdPanel)->hidden, on);
    EXPECT_EQ(Control(c.driveKnob)->hidden, !on);
    EXPECT_EQ(Control(c.drivePanel)->hidden, !on);
    EXPECT_EQ(Control(c.linkButton)->greyed, on);
  }
  // A host's change of the mode is shown as well.
  SetFromHost(kDriveMode, 1);
  Ticks(1);
  EXPECT_TRUE(Control(c.thresholdKnob)->hidden);
  EXPECT_FALSE(Control(c.driveKnob)->hidden);
}

// With "Link Mode" on, a wheel step on "Threshold" (a gesture of the user's) moves "Ceiling" by
// the same amount, held to its range; the same change by host automation moves only "Threshold".
TEST_F(KestrowEditor, TheLinkFollowsTheUsersWheelNotTheHost) {
  SetFromHost(kLinkMode, 1);
  SetFromHost(kThreshold, -6);
  SetFromHost(kCeiling, -1);
  int x, y;
  Centre(BoundTo(kThreshold), &x, &y);
  Wheel(x, y, -2);
  EXPECT_DOUBLE_EQ(Value(kThreshold), -8);
  EXPECT_NEAR(Value(kCeiling), -3, 1e-9);
  EXPECT_NEAR(plugin->Settings().ceilingDb, -3, 1e-9);
  // The ceiling's move reached the host as an edit of its own.
  const std::vector<HostCallKind> edit = EditCalls(kCeiling);
  ASSERT_FALSE(edit.empty());
  EXPECT_EQ(edit.front(), HostCallKind::BeginEdit);
  EXPECT_EQ(edit.back(), HostCallKind::EndEdit);
  SetFromHost(kThreshold, -12);
  EXPECT_NEAR(Value(kCeiling), -3, 1e-9);
  // Moving the ceiling past -60 dB through the link holds it there.
  SetFromHost(kCeiling, -59);
  Wheel(x, y, -3);
  EXPECT_DOUBLE_EQ(Value(kThreshold), -15);
  EXPECT_EQ(Value(kCeiling), -60);
  // The ceiling's own wheel moves the threshold likewise; with the link off neither follows.
  Centre(BoundTo(kCeiling), &x, &y);
  Wheel(x, y, 2);
  EXPECT_NEAR(Value(kCeiling), -58, 1e-9);
  EXPECT_NEAR(Value(kThreshold), -13, 1e-9);
  SetFromHost(kLinkMode, 0);
  Wheel(x, y, 2);
  EXPECT_NEAR(Value(kCeiling), -56, 1e-9);
  EXPECT_NEAR(Value(kThreshold), -13, 1e-9);
}

// A click on any of the six bars clears all six maxima (and the true-peak values), at once.
TEST_F(KestrowEditor, AClickOnAnyBarClearsAllMaxima) {
  const KestrowEditorControls& c = Controls();
  for (int bar = 0; bar < KestrowMeterReadings::kMeters; ++bar) {
    SetFromHost(kThreshold, -12);
    PlayNoiseAndTone(4.0);
    Ticks(1);
    ASSERT_NE(Text(c.maxima[0]), "-inf") << bar;
    ASSERT_NE(Text(c.maxima[2]), "0.0") << bar;
    ClickOn(c.bars[bar]);
    Ticks(1);
    for (int m = 0; m < KestrowMeterReadings::kMeters; ++m) {
      const bool reduction = m == MultiChannelLimiter::kReductionLeft || m == MultiChannelLimiter::kReductionRight;
      EXPECT_EQ(Text(c.maxima[m]), reduction ? "0.0" : "-inf") << bar << " " << m;
    }
  }
}

// "Reset Loudness" restarts all three measurements, the dialogue one too, on the press; the
// release (a 0 sent) and a host's 1 restart nothing.
TEST_F(KestrowEditor, ResetLoudnessActsOnThePress) {
  for (int mode : {kLoudnessEbuIntegrated, kLoudnessDialog, kLoudnessRms}) {
    SetFromHost(kLoudnessMode, mode);
    PlayNoiseAndTone(1.0);
    auto measuring = [&] {
      return mode == kLoudnessEbuIntegrated ? plugin->EbuMeter().HasIntegratedLoudness()
             : mode == kLoudnessDialog      ? plugin->DialogMeter().ShortWindow().GetMaxLoudness() > -144
                                            : plugin->RmsMeter().GetMaxLevel() > -144;
    };
    ASSERT_TRUE(measuring()) << mode;
    SetFromHost(kResetLoudness, 1);
    EXPECT_TRUE(measuring()) << mode;
    SetFromHost(kResetLoudness, 0);
    int x, y;
    Centre(BoundTo(kResetLoudness), &x, &y);
    Press(x, y);
    EXPECT_FALSE(measuring()) << mode;
    EXPECT_EQ(Value(kResetLoudness), 1);
    PlayNoiseAndTone(1.0);
    ASSERT_TRUE(measuring()) << mode;
    Release(x, y);
    EXPECT_TRUE(measuring()) << mode;
    EXPECT_EQ(Value(kResetLoudness), 0);
  }
}

// A right press on a Mod knob opens the value entry over its value text.
TEST_F(KestrowEditor, ARightPressOpensTheValueEntryOverTheText) {
  auto* win = static_cast<IGraphicsWin*>(graphics);
  for (int param : {kCharacter, kRelease, kStereoLink, kThreshold, kCeiling}) {
    const auto* knob = static_cast<const IKnobMultiControlText_Mod*>(Control(BoundTo(param)));
    const IBounds& t = knob->textBounds;
    EXPECT_EQ(win->EntryField(), nullptr);
    Click((t.left + t.right) / 2, (t.top + t.bottom) / 2, platform::MouseButton::Right);
    ASSERT_NE(win->EntryField(), nullptr) << param;
    const platform::Rect entry = win->EntryField()->GetWindow().RectInParent();
    EXPECT_EQ(entry.left, t.left) << param;
    EXPECT_EQ(entry.top, t.top) << param;
    char display[64];
    plugin->ParameterAt(param)->FormatDisplay(Value(param), false, display, true);
    EXPECT_EQ(win->EntryField()->Text(), display) << param;
    platform::InjectKey(platform::kKeyEscape, true);
    platform::InjectKey(platform::kKeyEscape, false);
    Ticks(1);
    ASSERT_EQ(win->EntryField(), nullptr) << param;
  }
  // A value typed there is the user's edit.
  const auto* threshold = static_cast<const IKnobMultiControlText_Mod*>(Control(BoundTo(kThreshold)));
  Click(threshold->textBounds.left + 4, threshold->textBounds.top + 4, platform::MouseButton::Right);
  ASSERT_NE(win->EntryField(), nullptr);
  platform::InjectText("-12.5");
  platform::InjectKey(platform::kKeyEnter, true);
  platform::InjectKey(platform::kKeyEnter, false);
  Ticks(1);
  EXPECT_DOUBLE_EQ(Value(kThreshold), -12.5);
  EXPECT_DOUBLE_EQ(plugin->Settings().thresholdDb, -12.5);
}

// The read-outs' texts: the maxima "-inf" and "0.0" before any signal and numbers with one, the
// loudness "---" where there is none; the labels follow detection and loudness mode.
TEST_F(KestrowEditor, ReadOutsAndLabelsFollowTheMeasurementAndTheModes) {
  const KestrowEditorControls& c = Controls();
  const struct {
    int mode;
    const char* second;
    bool measured;  // the mode's read-outs show numbers after the noise
  } modes[] = {{kLoudnessOff, "MAX.", false},      {kLoudnessRms, "MAX.", true},
               {kLoudnessEbuMomentary, "MAX.", true}, {kLoudnessEbuIntegrated, "LRA", true},
               {kLoudnessDialog, "MAX.", true}};
  for (const auto& m : modes) {
    SetFromHost(kLoudnessMode, m.mode);
    Ticks(1);
    EXPECT_EQ(Text(c.loudnessLabels[0]), "CURRENT");
    EXPECT_EQ(Text(c.loudnessLabels[1]), m.second) << m.mode;
    PlayNoiseAndTone(1.0);
    Ticks(1);
    // A second of it: no short-term value yet for a range.
    if (m.mode == kLoudnessEbuIntegrated) {
      EXPECT_NE(Text(c.loudness[0]), "---");
      EXPECT_EQ(Text(c.loudness[1]), "---");
      for (int more = 0; more < 3; ++more) PlayNoiseAndTone(1.0);
      Ticks(1);
    }
    if (m.mode == kLoudnessOff) {
      EXPECT_EQ(Text(c.loudness[0]), "---");
      EXPECT_EQ(Text(c.loudness[1]), "---");
    } else {
      EXPECT_NE(Text(c.loudness[1]), "---") << m.mode;
      // The noise and tone hold no speech: no dialogue loudness.
      EXPECT_EQ(Text(c.loudness[0]) == "---", m.mode == kLoudnessDialog) << m.mode;
    }
  }
  EXPECT_NE(Text(c.maxima[0]), "-inf");
  EXPECT_EQ(Text(c.maxima[2]), "0.0");  // the noise is under the threshold
  for (int truePeak : {1, 0}) {
    SetFromHost(kTruePeak, truePeak);
    Ticks(1);
    EXPECT_EQ(Text(c.unitLabels[0]), truePeak ? "dBTP" : "dBFS");
    EXPECT_EQ(Text(c.unitLabels[1]), truePeak ? "dBTP" : "dBFS");
  }
}

// Opened and closed twenty times while another thread runs blocks.
TEST_F(KestrowEditor, OpensAndClosesWhileAudioRuns) {
  RepeatWhileAudioRuns([&] {
    Close();
    Open();
    Ticks(1);
    ASSERT_NE(window, nullptr);
  });
}

// The painted editor as PNG files, for a look: a signal through the limiter in each drive mode.
TEST_F(KestrowEditor, PaintsTheWholeEditorInEachDriveMode) {
  for (int driveMode : {0, 1}) {
    SetFromHost(kDriveMode, driveMode);
    SetFromHost(kThreshold, -9);
    SetFromHost(kDrive, 9);
    SetFromHost(kCeiling, -0.3);
    SetFromHost(kLoudnessMode, kLoudnessEbuIntegrated);
    SetFromHost(kTruePeak, 1);
    PlayNoiseAndTone(2.0);
    Ticks(2);
    graphics->PaintControls(IBounds(0, 0, graphics->width, graphics->height));
    const platform::RasterBitmap* bitmap = graphics->DrawBitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Width(), Kestrow::kEditorWidth);
    EXPECT_EQ(bitmap->Height(), Kestrow::kEditorHeight);
    const std::string path = PicturePath(dataFolder, driveMode ? "kestrow_drive.png" : "kestrow_threshold.png");
    EXPECT_TRUE(platform::RasterSavePng(*bitmap, path));
    std::printf("saved %s\n", path.c_str());
  }
}

}  // namespace
