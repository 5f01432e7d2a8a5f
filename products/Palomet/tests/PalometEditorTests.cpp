// The editor's controls against the layout (class, place, parameter and image of each, in the
// order they are made), the knobs' frames and strip texts, the greyed current-gain read-out, the
// scope's reset button, the preset text dump of the maker's mark, and the editor opened and
// closed while audio runs. One test saves a picture of it riding a signal.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <typeinfo>

#include "framework/core/HeapString.h"
#include "framework/graphics/controls/IBitmapControl.h"
#include "framework/graphics/controls/IKnobMultiControlText_New.h"
#include "framework/graphics/controls/IRadioButtonsControl_3.h"
#include "framework/graphics/controls/ISwitchControl.h"
#include "framework/graphics/controls/ValueReadout.h"
#include "framework/graphics/menus/IMyHelpMenuExt.h"
#include "framework/graphics/menus/IMyPopupMenu.h"
#include "framework/graphics/testing/ControlRows.h"
#include "framework/graphics/testing/PicturePath.h"
#include "framework/graphics/testing/ProductEditorTest.h"
#include "platform/graphics/RasterBitmap.h"
#include "platform/graphics/RasterPng.h"
#include "products/Palomet/PalometEditorLayout.h"
#include "products/Palomet/controls/IKnobMultiControlText.h"
#include "products/Palomet/controls/ILoudnessScope.h"
#include "products/Palomet/tests/PalometTesting.h"

using namespace palomet;
using editor_testing::ControlRow;

namespace {

constexpr int kNone = -1;

#define BITMAP(x, y, p, img) \
  { typeid(IBitmapControl), x, y, 0, 0, p, kNone, img, nullptr }
#define KNOB(l, t, r, b, p, img) \
  { typeid(IKnobMultiControlText), l, t, r, b, p, kNone, img, nullptr }
#define VIEW(y, p) \
  { typeid(IKnobMultiControlText_New), 42, y, 0, 0, p, kNone, kImgScopeKnob, nullptr }
#define SWITCH(x, y, p, img) \
  { typeid(ISwitchControl), x, y, 0, 0, p, kNone, img, nullptr }

const ControlRow kRows[] = {
    BITMAP(0, 0, kNone, kImgBackplane),
    {typeid(IInvisibleClickControl), 424, 16, 584, 64, kNone, kPresetDump, kNone, nullptr},
    {typeid(IMyHelpMenuExt), 32, 0, 328, 80, kNone, kNone, kNone, nullptr},
    BITMAP(564, 15, kCurrentGain, kImgLevelKnob49),
    SWITCH(692, 33, kAB, kImgButton),
    SWITCH(772, 33, kSync, kImgButton),
    {typeid(IRadioButtonsControl_3), 853, 33, 949, 129, kAutomation, kNone, kNone, nullptr},
    SWITCH(44, 121, kFilterMode, kImgButton),
    KNOB(80, 106, 136, 183, kLowCut, kImgFrequencyKnob),
    KNOB(160, 106, 216, 183, kHighCut, kImgFrequencyKnob),
    {typeid(IMyPopupMenu), 245, 123, 0, 0, kMode, kNone, kImgInputMode, nullptr},
    KNOB(316, 106, 380, 181, kTargetLevel, kImgLevelKnob91),
    KNOB(404, 106, 468, 181, kSensitivity, kImgSensitivityKnob),
    KNOB(484, 106, 548, 181, kPreDelay, kImgSensitivityKnob),
    KNOB(564, 106, 628, 181, kNoiseLevel, kImgLevelKnob91),
    KNOB(644, 106, 708, 181, kRangeMin, kImgLevelKnob49),
    KNOB(724, 106, 788, 181, kRangeMax, kImgLevelKnob49),
    KNOB(804, 106, 868, 181, kIdleGain, kImgLevelKnob49),
    KNOB(900, 106, 964, 181, kVolume, kImgLevelKnob49),
    BITMAP(120, 200, kNone, kImgScopeBack),
    {typeid(ILoudnessScope), 142, 217, 888, 545, kNone, kNone, kImgScopePlane, nullptr},
    BITMAP(120, 200, kNone, kImgScopeFront),
    VIEW(216, kScopeXScale),
    VIEW(304, kScopeXOffset),
    VIEW(392, kScopeYScale),
    VIEW(480, kScopeYOffset),
    SWITCH(928, 216, kScopeInputOnOff, kImgButton),
    SWITCH(928, 264, kScopeOutputOnOff, kImgButton),
    SWITCH(928, 312, kScopeGainOnOff, kImgButton),
    SWITCH(928, 360, kScopeRideOnOff, kImgButton),
    SWITCH(928, 528, kScopePauseOnOff, kImgButton),
    SWITCH(928, 480, kScopeReset, kImgResetButton),
    SWITCH(928, 432, kScopeScreenOn, kImgButton),
};

#undef BITMAP
#undef KNOB
#undef VIEW
#undef SWITCH

constexpr int kGainReadout = 3, kLowCutKnob = 8, kTargetKnob = 11, kRangeMinKnob = 15;

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class PalometEditor : public ProductEditorTest<PalometTest> {
 public:
  PalometEditor() : ProductEditorTest({100, 50, 1108, 634}) {}
  void SetUp() override {
    ProductEditorTest::SetUp();
    if (HasFatalFailure()) return;
    plugin->IFxWrapper::Setup(48000, 480);
    Open();
  }
  std::string StripText(int control) const {
    char text[kDisplayTextLength + 1];
    static_cast<const IKnobMultiControlText*>(Control(control))->StripText(text);
    return text;
  }
  void Paint() { graphics->PaintControls(IBounds(0, 0, graphics->width, graphics->height)); }
  // Whether every opaque pixel of the image's frame (1-based) is painted at the image's place,
  // above the read-out strip.
  bool ShowsFrame(int control, int frame) {
    const auto* knob = static_cast<const IKnobMultiControl*>(Control(control));
    const platform::RasterBitmap& strip = *knob->image.bitmap;
    const int w = knob->imageBounds.Width(), h = knob->imageBounds.Height();
    for (int y = 0; y < h - IKnobMultiControlText::kTextHeight; ++y)
      for (int x = 0; x < w; ++x) {
        const uint32_t pixel = strip.Pixel(x, (frame - 1) * h + y);
        if (pixel >> 24 != 0xFF) continue;
        if (graphics->DrawBitmap()->Pixel(knob->imageBounds.left + x, knob->imageBounds.top + y) != pixel) return false;
      }
    return true;
  }
  bool SavePicture(const char* name) {
    Paint();
    const std::string path = PicturePath(dataFolder, name);
    std::printf("saved %s\n", path.c_str());
    return platform::RasterSavePng(*graphics->DrawBitmap(), path);
  }
};

}  // namespace

TEST_F(PalometEditor, EveryControlHasItsClassPlaceParameterAndImageInTheOrderMade) {
  ASSERT_EQ(graphics->ControlCount(), int(std::size(kRows)));
  editor_testing::ExpectControlsAsRows(*graphics, 0, kRows, EditorImages(), 1);
  EXPECT_EQ(plugin->gainReadoutControl, kGainReadout);
  EXPECT_EQ(plugin->scopeControl, 20);
  EXPECT_EQ(plugin->Scope(), Control(20));
  EXPECT_EQ(graphics->frameRate, 25);
  // Each knob's strip: the bounds' last 20 pixels.
  for (int i = kLowCutKnob; i <= 18; ++i) {
    const auto* knob = dynamic_cast<const IKnobMultiControlText*>(Control(i));
    if (!knob) continue;
    EXPECT_EQ(knob->textBounds, IBounds(knob->drawBounds.left, knob->drawBounds.bottom - 20, knob->drawBounds.right,
                                        knob->drawBounds.bottom))
        << i;
    EXPECT_EQ(knob->textStyle.size, i < 10 ? 11 : 13) << i;
  }
  const auto* automation = static_cast<const IRadioButtonsControl_3*>(Control(6));
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(automation->ButtonBounds()[i], IBounds(853 + 32 * i, 33, 885 + 32 * i, 65)) << i;
  // Every declared parameter has its name and its control.
  for (int index = 0; index < kNumDeclared; ++index) {
    EXPECT_STRNE(plugin->ParameterAt(index)->name, "") << index;
    EXPECT_GE(BoundTo(index), 0) << index;
  }
}

// The strips show the display text without the unit; a value of 0.5 on the 49-frame image draws
// frame 25, not its neighbours.
TEST_F(PalometEditor, KnobsShowTheirValueFrameAndTextWithoutTheUnit) {
  EXPECT_EQ(StripText(kLowCutKnob), "300");
  EXPECT_EQ(StripText(kTargetKnob), "-18");
  SetFromHost(kTargetLevel, -40);
  EXPECT_EQ(StripText(kTargetKnob), "-40");
  SetFromHost(kRangeMin, 0);
  ASSERT_DOUBLE_EQ(Control(kRangeMinKnob)->value, 0.5);
  Paint();
  EXPECT_TRUE(ShowsFrame(kRangeMinKnob, 25));
  EXPECT_FALSE(ShowsFrame(kRangeMinKnob, 24));
  EXPECT_FALSE(ShowsFrame(kRangeMinKnob, 26));
  // A drag up raises the value, and its edit reaches the host.
  plugin->ClearCalls();
  Drag(348, 140, 0, -20);
  EXPECT_GT(Value(kTargetLevel), -40);
  EXPECT_FALSE(plugin->SentValues(kTargetLevel).empty());
}

// The read-out is greyed: a drag over it changes and sends nothing. In write mode it follows the
// gain the ride writes.
TEST_F(PalometEditor, TheCurrentGainReadoutTakesNoInputAndFollowsTheWrittenGain) {
  EXPECT_TRUE(Control(kGainReadout)->greyed);
  plugin->ClearCalls();
  Drag(597, 48, 0, -30);
  EXPECT_EQ(Value(kCurrentGain), 0);
  EXPECT_TRUE(plugin->SentValues(kCurrentGain).empty());
  SetFromHost(kAutomation, kAutomationWrite);
  const std::vector<double> loud = product_signals::Tone(96000, 1000, 0.9);
  RunBlocks(*plugin, {loud, loud}, 2, 480);
  Ticks(2);
  // The background tick stores the written gain: read it as another thread's value.
  const IParamValue* gain = plugin->ParameterAt(kCurrentGain);
  const double written = gain->LoadValue();
  ASSERT_LT(written, -1.0);  // a loud tone is ridden down
  EXPECT_DOUBLE_EQ(Control(kGainReadout)->value, gain->PlainToNormalized(written));
}

// Each click of the one-frame reset button sends the next value (0, 1, 0) and empties the scope.
TEST_F(PalometEditor, EveryClickOfTheScopeResetButtonResetsTheScope) {
  const std::vector<double> tone = product_signals::Tone(9600, 1000, 0.3);
  for (double expected : {1.0, 0.0, 1.0}) {
    RunBlocks(*plugin, {tone, tone}, 2, 480);
    Ticks(2);
    ASSERT_GT(plugin->Scope()->Frame().history.count, 0);
    Click(944, 496);
    EXPECT_EQ(Value(kScopeReset), expected);
    Ticks(2);
    EXPECT_EQ(plugin->Scope()->Frame().history.count, 0) << expected;
  }
}

// Shift-click on the maker's mark writes the settings as preset source text beside the plug-in
// file; a click without Shift writes nothing; a second dump replaces the first.
TEST_F(PalometEditor, ShiftClickOnTheMakersMarkWritesThePresetTextBesideThePlugin) {
  const std::string dumpPath = PluginFolderFile("preset.txt");
  Click(500, 40);
  EXPECT_FALSE(std::filesystem::exists(dumpPath));
  ClickOn(1, platform::MouseButton::Left, true);
  const std::string expected = FileText(std::string(QF_TEST_SOURCE_DIR) + "/tests/data/preset.txt");
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(FileText(dumpPath), expected);
  SetFromHost(kTargetLevel, -23);
  SetFromHost(kAB, 1);
  ClickOn(1, platform::MouseButton::Left, true);
  std::string changed = expected;
  changed.replace(changed.find("-18.0"), 5, "-23.0");
  changed.replace(changed.find("kAB,\t\t\t\t0"), 9, "kAB,\t\t\t\t1");
  EXPECT_EQ(FileText(dumpPath), changed);
  // A host's change of the code's slot is no click: nothing is written.
  std::filesystem::remove(dumpPath);
  Hold(platform::kKeyShift, true);
  plugin->ApplyParameterChange(kPresetDump);
  Hold(platform::kKeyShift, false);
  EXPECT_FALSE(std::filesystem::exists(dumpPath));
}

TEST_F(PalometEditor, OpensAndClosesWhileTheScopeReceivesPoints) {
  plugin->IFxWrapper::Setup(48000, 256);
  plugin->SetActive(true);
  RepeatWhileAudioRuns([&] {
    Close();
    ASSERT_NO_FATAL_FAILURE(Open());
    Ticks(3);
    Drag(348, 140, 0, 4);
  });
}

// A picture for a look: speech-like bursts ridden towards the target, every trace on.
TEST_F(PalometEditor, PaintsTheEditorRidingASignal) {
  SetFromHost(kScopeXScale, 0.1);
  std::vector<double> x(48000 * 8);
  for (size_t i = 0; i < x.size(); ++i) {
    const double t = double(i) / 48000;
    const double envelope = 0.5 + 0.45 * std::sin(2 * M_PI * 0.4 * t) * std::sin(2 * M_PI * 1.7 * t);
    x[i] = envelope * (0.6 * std::sin(2 * M_PI * 220 * t) + 0.3 * std::sin(2 * M_PI * 1330 * t));
  }
  RunBlocks(*plugin, {x, x}, 2, 480);
  Ticks(2);
  EXPECT_TRUE(SavePicture("palomet_riding.png"));
  EXPECT_EQ(graphics->DrawBitmap()->Width(), 1008);
}
