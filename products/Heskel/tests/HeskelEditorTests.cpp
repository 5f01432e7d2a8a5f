// Heskel's editor in a headless window: its controls against the layout, the help menu and its
// tooltip switch, the tooltips parameter 11 allows, the clip LED fed from the audio thread, the
// window opened and closed while audio runs, and pictures of it in a few states.
#include <algorithm>
#include <iterator>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/graphics/controls/IBitmapControl.h"
#include "framework/graphics/controls/IInvisibleClickControl.h"
#include "framework/graphics/controls/IKnobMultiControl.h"
#include "framework/graphics/controls/IParameterButtonExt.h"
#include "framework/graphics/controls/ISwitchControl.h"
#include "framework/graphics/menus/IMyHelpMenuExt.h"
#include "framework/graphics/menus/IMyPopupMenu.h"
#include "framework/graphics/testing/ControlRows.h"
#include "framework/graphics/testing/ProductEditorTest.h"
#include "platform/graphics/WindowSystem.h"
#include "products/Heskel/HeskelEditorLayout.h"
#include "products/Heskel/tests/HeskelTesting.h"

namespace {

using namespace heskel;
using editor_testing::ControlRow;
constexpr int kNone = editor_testing::kNoRowValue;

// In attach order; each control's rectangle is its image's frame at its corner.
const ControlRow kRows[] = {
    {typeid(IBitmapControl), 0, 0, 420, 400, kNone, kNone, kImgBackground, ""},
    {typeid(IInvisibleClickControl), 283, 2, 419, 34, kNone, kClickPresetDump, kNone, ""},
    {typeid(IMyHelpMenuExt), 3, 2, 145, 34, kNone, kNone, kNone, "Info menu"},
    {typeid(IMyPopupMenu), 15, 57, 79, 89, kQuality, kNone, kImgQuality,
     "Filter quality: Quality of linear phase filter"},
    {typeid(ISwitchControl), 26, 129, 74, 177, kAB, kNone, kImgActive, "AB: toggles plug-in processing"},
    {typeid(ISwitchControl), 348, 129, 396, 177, kLimitFreq, kNone, kImgLimit,
     "Limit spectrum: limits filter changes to negative gain values only"},
    {typeid(IParameterButtonExt), 82, 57, 146, 89, kCFrequency, kNone, kNone,
     "Center frequency: sets center frequency of tilt filter"},
    {typeid(ISwitchControl), 151, 57, 215, 89, kAutoGain, kNone, kImgUnitGain, "Unit gain: toggles gain correction"},
    {typeid(ISwitchControl), 215, 57, 279, 89, kCProtection, kNone, kImgClipProtection,
     "Clip protection: toggles protection at 0.0dBFS"},
    {typeid(IMyPopupMenu), 279, 57, 343, 89, kChanMode, kNone, kImgChannels,
     "Channel mode: Stereo/Left/Right/Mid/Side"},
    {typeid(IMyPopupMenu), 343, 57, 407, 89, kChanMonitor, kNone, kImgChannels,
     "Monitor mode: Stereo/Left/Right/Mid/Side"},
    {typeid(IBitmapControl), 164, 100, 258, 128, kClipButton, kNone, kImgClipLed,
     "Clip LED: Flashes as soon outgoing signal is above 0.0dBFS"},
    {typeid(IKnobMultiControl), 83, 131, 339, 387, kSlope, kNone, kImgSlope, "Filter slope: -/+6dB"},
    {typeid(IKnobMultiControl), 348, 219, 402, 273, kMix, kNone, kImgMix, "Mix: 0% (Dry) to 100% (Wet)"},
    {typeid(IKnobMultiControl), 20, 219, 74, 273, kGain, kNone, kImgGain, "Output gain: -/+24dB"},
    {typeid(ISwitchControl), 3, 373, 27, 397, kFilterMode, kNone, kImgFilterMode, "Toggle Filter Mode"},
};
constexpr int kHelpMenu = 2, kFrequencyField = 6, kClipLed = 11, kSlopeKnob = 12;

// Every image of the skin: file, whole-strip size and frames.
constexpr struct {
  int id;
  const char* name;
  int width, height, frames;
} kImageTable[] = {
    {101, "resources/img/background.png", 420, 400, 1},
    {103, "resources/img/selector_filtermode.png", 64, 160, 5},
    {104, "resources/img/simple_parameter.png", 64, 32, 1},
    {105, "resources/img/clip_protection.png", 64, 64, 2},
    {106, "resources/img/led_active.png", 48, 96, 2},
    {107, "resources/img/led_clip.png", 94, 308, 11},
    {108, "resources/img/balance_gain.png", 256, 25856, 101},
    {109, "resources/img/selector_chanmode.png", 64, 160, 5},
    {110, "resources/img/auto_gain.png", 64, 64, 2},
    {111, "resources/img/led_limit.png", 48, 96, 2},
    {112, "resources/img/mix.png", 54, 1134, 21},
    {113, "resources/img/gain.png", 54, 2646, 49},
    {114, "resources/img/unused.png", 24, 48, 2},
    {115, "resources/img/DA_button.png", 24, 48, 2},
};

class HeskelEditor : public ProductEditorTest<HeskelTest> {
 public:
  HeskelEditor() : ProductEditorTest({100, 50, 420, 400}) {}
  void SetUp() override {
    ProductEditorTest::SetUp();
    if (HasFatalFailure()) return;
    plugin->IFxWrapper::Setup(48000, 512);
    Open();
    Ticks(2);
  }
  double Shown(int index) const { return Control(index)->value; }
  // The help menu opened with a click on its area, answered with the entry (null: dismissed);
  // the labels it showed, "-" for a separator, "(checked)" after a checked entry.
  std::vector<std::string> ChooseHelp(const char* entry) {
    if (entry) Backend().AnswerMenu(entry);
    ClickOn(kHelpMenu);
    std::vector<std::string> labels;
    if (Backend().MenusShown().empty()) return labels;
    for (const auto& item : Backend().MenusShown().back().menu.items)
      labels.push_back(item.separator ? "-" : item.label + (item.checked ? " (checked)" : ""));
    return labels;
  }
  // The tooltip a rest of the pointer over the control shows.
  std::string TooltipOver(int index) {
    const IBounds& b = Control(index)->drawBounds;
    Hover(210, 20);
    Hover((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    platform::AdvanceClock(platform::kHoverTimeMs + 10);
    const std::string shown = Backend().TooltipText();
    Hover(210, 20);
    return shown;
  }
};

}  // namespace

TEST_F(HeskelEditor, EveryControlStandsAsTheLayoutSays) {
  EXPECT_EQ(graphics->width, Heskel::kEditorWidth);
  EXPECT_EQ(graphics->height, Heskel::kEditorHeight);
  ASSERT_EQ(graphics->ControlCount(), int(std::size(kRows)));
  editor_testing::ExpectControlsAsRows(*graphics, 0, kRows, EditorImages(), 1);
  // The plug-in sends the clip follower to the LED it made.
  EXPECT_EQ(plugin->clipLedControl, kClipLed);
  // The knobs and the frequency field turn with a vertical drag at a gearing of 4.
  for (int index : {12, 13, 14}) {
    const auto* knob = static_cast<const IKnobMultiControl*>(Control(index));
    EXPECT_EQ(knob->direction, 0) << index;
    EXPECT_EQ(knob->gearing, 4.0) << index;
  }
  const auto* field = static_cast<const IParameterButtonExt*>(Control(kFrequencyField));
  EXPECT_EQ(field->direction, 0);
  EXPECT_EQ(field->gearing, 4.0);
  EXPECT_STREQ(field->textStyle.face, "Verdana");
  EXPECT_EQ(field->textStyle.size, 13);
  // Every image at its whole-strip size and frames, drawn into the build.
  ASSERT_EQ(EditorImages().size(), std::size(kImageTable));
  for (const auto& [id, name, width, height, frames] : kImageTable) {
    const SkinImageEntry* entry = FindSkinImage(EditorImages(), id);
    ASSERT_NE(entry, nullptr) << id;
    EXPECT_STREQ(entry->name, name);
    EXPECT_EQ(entry->width, width) << name;
    EXPECT_EQ(entry->height, height) << name;
    EXPECT_EQ(entry->frames, frames) << name;
    const ISkinImage image = LoadCachedSkinImage(*graphics, EditorImages(), id);
    ASSERT_NE(image.bitmap, nullptr) << name;
    EXPECT_EQ(image.width, width) << name;
    EXPECT_EQ(image.height, height) << name;
  }
  // No control shows the spare image.
  for (int i = 0; i < graphics->ControlCount(); ++i) EXPECT_NE(editor_testing::ImageOf(Control(i)), kImgUnused) << i;
  EXPECT_TRUE(graphics->tooltips);
  EXPECT_TRUE(graphics->hoverHandling);
}

TEST_F(HeskelEditor, TheHelpMenuOffersThePagesTheAboutBoxAndTheTooltipSwitch) {
  const std::vector<std::string> expected = {
      "Info", "-", "About ...", "Open Manual ...", "Check Version ...", "-", "Enable Tooltips (checked)"};
  EXPECT_EQ(ChooseHelp(nullptr), expected);

  // The switch sets parameter 11 itself: the host hears no edit, the next tick turns tooltips off,
  // and the menu shows it unchecked.
  ChooseHelp("Enable Tooltips");
  EXPECT_EQ(Value(kToggleTooltips), 0.0);
  EXPECT_TRUE(EditCalls(kToggleTooltips).empty());
  Ticks(2);
  EXPECT_FALSE(graphics->tooltips);
  EXPECT_EQ(ChooseHelp(nullptr).back(), "Enable Tooltips");
  ChooseHelp("Enable Tooltips");
  EXPECT_EQ(Value(kToggleTooltips), 1.0);
  Ticks(2);
  EXPECT_TRUE(graphics->tooltips);

  ChooseHelp("Open Manual ...");
  ChooseHelp("Check Version ...");
  const std::vector<std::string> pages = {"https://www.quenfield.com/heskel/manual",
                                          "https://www.quenfield.com/heskel/changes"};
  EXPECT_EQ(Backend().AddressesOpened(), pages);

  ChooseHelp("About ...");
  ASSERT_EQ(Backend().MessageBoxesShown().size(), 1u);
  const std::string about = Backend().MessageBoxesShown().back().text;
  for (const char* line : {"Manufacturer: Quenfield\n", "Plugin name: Heskel\n", "Version: 1.4.8\n", "Build date: ",
                           "Format: ", "Host: ", "Channels: ", "Plugin delay: ", "Sample Rate: 48000.00 Hz"})
    EXPECT_NE(about.find(line), std::string::npos) << line << " in\n" << about;
}

TEST_F(HeskelEditor, TooltipsShowOnlyWhileParameterElevenIsOn) {
  EXPECT_EQ(TooltipOver(kSlopeKnob), "Filter slope: -/+6dB");
  SetFromHost(kToggleTooltips, 0);
  Ticks(2);
  EXPECT_FALSE(graphics->tooltips);
  EXPECT_EQ(TooltipOver(kSlopeKnob), "");
  EXPECT_EQ(TooltipOver(kClipLed), "");
  SetFromHost(kToggleTooltips, 1);
  Ticks(2);
  EXPECT_EQ(TooltipOver(kClipLed), "Clip LED: Flashes as soon outgoing signal is above 0.0dBFS");
}

TEST_F(HeskelEditor, TheClipLedLightsOnClippingAndFadesAfterIt) {
  EXPECT_EQ(Shown(kClipLed), 0.0);
  // Peaks near 2: the follower rises within a millisecond and the LED shows it fully lit.
  PlayNoiseAndTone(10.0);
  EXPECT_GT(Shown(kClipLed), 0.95);
  EXPECT_LE(Shown(kClipLed), 1.0);
  // A quiet second: it falls by ten for each half second, so to a frame of its lowest two.
  PlayNoiseAndTone(0.5);
  EXPECT_LT(Shown(kClipLed), 0.1);
  // A level that never clips leaves it dark.
  PlayNoiseAndTone(0.5);
  EXPECT_LT(Shown(kClipLed), 0.001);
  // The host's value of the LED's parameter never reaches the processing's follower.
  EXPECT_EQ(Value(kClipButton), 0.0);
}

TEST_F(HeskelEditor, OpensAndClosesWhileAudioRuns) {
  RepeatWhileAudioRuns([&] {
    Close();
    ASSERT_NO_FATAL_FAILURE(Open());
    Ticks(3);
    ClickOn(kFrequencyField);
  });
}

TEST_F(HeskelEditor, PicturesOfItsStates) {
  EXPECT_TRUE(SavePicture("heskel_default.png"));
  SetFromHost(kSlope, 100);
  SetFromHost(kCFrequency, 250);
  SetFromHost(kChanMode, kMid);
  SetFromHost(kAutoGain, 1);
  SetFromHost(kMix, 70);
  SetFromHost(kGain, 6);
  PlayNoiseAndTone(10.0);
  EXPECT_TRUE(SavePicture("heskel_bright_clipping.png"));
  SetFromHost(kSlope, 10);
  SetFromHost(kQuality, kMax);
  SetFromHost(kFilterMode, kMinimumPhase);
  SetFromHost(kLimitFreq, 1);
  SetFromHost(kCProtection, 0);
  SetFromHost(kAB, 0);
  SetFromHost(kChanMonitor, kSide);
  PlayNoiseAndTone(0.5);
  EXPECT_TRUE(SavePicture("heskel_dark_minimum_phase_bypassed.png"));
}
