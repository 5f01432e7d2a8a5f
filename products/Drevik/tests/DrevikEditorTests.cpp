// The editor's controls against the layout (class, place, parameter and image of each), the radio
// rows, the needles, read-outs and legends from the meter readings, the preset menu's arrows and
// files, and the editor opened and closed while audio runs. One test saves pictures of it.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <typeinfo>

#include "framework/graphics/controls/IBitmapControl.h"
#include "framework/graphics/controls/IKnobMultiControlText_New.h"
#include "framework/graphics/controls/IKnobMultiControlText_Stepped.h"
#include "framework/graphics/controls/IPanelControl.h"
#include "framework/graphics/controls/IRadioButtonsControl_3.h"
#include "framework/graphics/controls/IRadioButtonsControl_6.h"
#include "framework/graphics/controls/ISwitchControl.h"
#include "framework/graphics/controls/ITextControlExt.h"
#include "framework/graphics/menus/IMyHelpMenuExt.h"
#include "framework/graphics/testing/ControlRows.h"
#include "products/Drevik/DrevikEditorLayout.h"
#include "products/Drevik/tests/DrevikEditorFixture.h"
#include "products/Ulvandor/controls/IExtPresetMenu1New.h"

using namespace drevik;
using editor_testing::ControlRow;

namespace {

constexpr int kNone = -1;

#define BITMAP(x, y, img) {typeid(IBitmapControl), x, y, 0, 0, kNone, kNone, img, nullptr}
#define KNOB(type, x, y, p, img) {typeid(type), x, y, 0, 0, p, kNone, img, nullptr}
#define SWITCH(x, y, p) {typeid(ISwitchControl), x, y, 0, 0, p, kNone, kImgSwitch, nullptr}

const ControlRow kRows[] = {
    {typeid(IPanelControl), 0, 0, 1000, 270, kNone, kNone, kNone, nullptr},
    BITMAP(0, 0, kImgBackground),
    {typeid(IExtPresetMenu1New), 375, 8, 619, 30, kNone, kNone, kNone, "Presets"},
    {typeid(IMyHelpMenuExt), 744, 16, 896, 48, kNone, kNone, kNone, "Info"},
    KNOB(IKnobMultiControlText_Stepped, 60, 104, kGain, kImgKnobBig),
    KNOB(IKnobMultiControlText_Stepped, 858, 104, kCeiling, kImgKnobBig),
    KNOB(IKnobMultiControlText_New, 163, 132, kAttack, kImgKnobSmall),
    KNOB(IKnobMultiControlText_New, 232, 132, kRelease, kImgKnobSmall),
    KNOB(IKnobMultiControlText_Stepped, 718, 132, kDrive, kImgKnobSmall),
    KNOB(IKnobMultiControlText_New, 787, 132, kChLink, kImgKnobSmall),
    SWITCH(155, 74, kSaturationMode),
    SWITCH(231, 74, kAutoRelease),
    SWITCH(731, 74, kLookAhead),
    SWITCH(807, 74, kLimitMode),
    {typeid(IRadioButtonsControl_3), 459, 62, 537, 92, kMeterMode, kNone, kNone, nullptr},
    {typeid(IRadioButtonsControl_6), 441, 231, 566, 262, kOsMode, kNone, kNone, nullptr},
    BITMAP(307, 94, kImgVuBase),
    BITMAP(505, 94, kImgVuBase),
    {typeid(ITextControlExt), 317, 186, 353, 198, kNone, kNone, kNone, "Held peak"},
    {typeid(ITextControlExt), 515, 186, 551, 198, kNone, kNone, kNone, "Held peak"},
    BITMAP(385, 160, kImgVuLabel),
    BITMAP(583, 160, kImgVuLabel),
    BITMAP(307, 94, kImgVuHoldNeedle),
    BITMAP(505, 94, kImgVuHoldNeedle),
    BITMAP(307, 94, kImgVuNeedle),
    BITMAP(505, 94, kImgVuNeedle),
    BITMAP(307, 94, kImgVuGlass),
    BITMAP(505, 94, kImgVuGlass),
};

#undef BITMAP
#undef KNOB
#undef SWITCH

class DrevikEditor : public DrevikEditorTest {
 public:
  const char* Readout(int side) const {
    return static_cast<ITextControlExt*>(Control(plugin->readoutControl[side]))->text.Get();
  }
  // The frame of its image a bitmap control shows.
  int Frame(int index) const {
    const auto* bitmap = static_cast<const IBitmapControl*>(Control(index));
    return int(std::lround((bitmap->image.frames - 1) * bitmap->value)) + 1;
  }
  // The painted editor's pixel against a pixel of an image's frame at the same place.
  uint32_t Painted(int x, int y) {
    graphics->PaintControls(IBounds(0, 0, graphics->width, graphics->height));
    return graphics->DrawBitmap()->Pixel(x, y);
  }
};

}  // namespace

TEST_F(DrevikEditor, EveryControlHasItsClassPlaceParameterAndImage) {
  ASSERT_EQ(graphics->ControlCount(), int(std::size(kRows)));
  editor_testing::ExpectControlsAsRows(*graphics, 0, kRows, EditorImages(), 1);
  EXPECT_EQ(plugin->readoutControl[0], 18);
  EXPECT_EQ(plugin->labelControl[1], 21);
  EXPECT_EQ(plugin->holdNeedleControl[0], 22);
  EXPECT_EQ(plugin->mainNeedleControl[1], 25);
  EXPECT_TRUE(graphics->hoverHandling);
  for (int id : {kImgVuNeedle, kImgVuHoldNeedle}) EXPECT_EQ(FindEditorImage(id)->frames, 201);
  for (int id : {kImgKnobBig, kImgKnobSmall}) EXPECT_EQ(FindEditorImage(id)->frames, 101);
  // The meter-mode row: three buttons laid out as the five of the oversampling row are.
  const auto* modes = static_cast<const IRadioButtonsControl_3*>(Control(14));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(modes->ButtonBounds()[i], IBounds(459 + 26 * i, 62, 483 + 26 * i, 84)) << i;
  const auto* os = static_cast<const IRadioButtonsControl_6*>(Control(15));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(os->buttons[i], IBounds(441 + 25 * i, 231, 463 + 25 * i, 251)) << i;
  for (const ISkinImage& slot : os->images) EXPECT_EQ(slot.resourceId, kImgOsButton);
}

// Buttons 0 to 4 set 0, 0.25, 0.5, 0.75 and 1 (1x to 16x); a click between two leaves the value
// and still sends it; at 16x only the fifth button is lit.
TEST_F(DrevikEditor, TheOversamplingRowSelectsTheFactor) {
  for (int i = 0; i < 5; ++i) {
    Click(452 + 25 * i, 240);
    EXPECT_EQ(Value(kOsMode), i);
    EXPECT_EQ(plugin->oversampling.Selected().Factor(), 1 << i);
  }
  plugin->ClearCalls();
  Click(465, 240);  // between the first two
  EXPECT_EQ(Value(kOsMode), 4);
  EXPECT_EQ(plugin->SentValues(kOsMode), std::vector<double>{1.0});
  const ISkinImage& button = static_cast<const IRadioButtonsControl_6*>(Control(15))->images[0];
  const uint32_t unlit = button.bitmap->Pixel(11, 10), lit = button.bitmap->Pixel(11, 30);
  ASSERT_NE(unlit, lit);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Painted(452 + 25 * i, 241), i == 4 ? lit : unlit) << i;
}

// The needles show the positions of the readings (0.3335 for -6.02 dB, 0.78 for 0 dB of gain
// reduction) as frame round(200 x position) + 1; the read-outs show "-144.0" until the first
// update, then the held level; the legends show frame 1 in meter mode 1 and frame 2 otherwise.
TEST_F(DrevikEditor, NeedlesReadoutsAndLegendsFollowTheMeters) {
  Ticks(3);
  EXPECT_STREQ(Readout(0), "-144.0");
  for (int side : {0, 1}) EXPECT_EQ(Frame(plugin->labelControl[side]), 2);
  Click(523, 70);  // meter mode 2: the output, silent
  Play(0.1, 0.0);
  EXPECT_STREQ(Readout(1), "-INF");
  Click(471, 70);  // meter mode 0: the input
  Play(1.0, 0.5);
  for (int side : {0, 1}) {
    EXPECT_STREQ(Readout(side), "-6.02");
    EXPECT_NEAR(Control(plugin->mainNeedleControl[side])->value, 0.3335, 5e-4);
    EXPECT_EQ(Frame(plugin->mainNeedleControl[side]), 68);
    EXPECT_EQ(Frame(plugin->holdNeedleControl[side]), 68);
  }
  Click(497, 70);  // meter mode 1: gain reduction
  EXPECT_EQ(Value(kMeterMode), kMeterReduction);
  for (int side : {0, 1}) EXPECT_EQ(Frame(plugin->labelControl[side]), 1);
  Play(0.5, 0.25);
  EXPECT_STREQ(Readout(0), "0.00");
  EXPECT_EQ(Frame(plugin->mainNeedleControl[1]), 157);  // 0.78
  Click(523, 70);
  for (int side : {0, 1}) EXPECT_EQ(Frame(plugin->labelControl[side]), 2);
  // A host's change of the mode, of the look-ahead or of the automatic release sets the legends
  // as the editor's own does.
  for (int index : {kMeterMode, kLookAhead, kAutoRelease}) {
    SetFromHost(kMeterMode, index == kMeterMode ? 1 : 0);
    SetFromHost(index, 1);
    EXPECT_EQ(Frame(plugin->labelControl[0]), index == kMeterMode ? 1 : 2) << index;
  }
}

// The arrows step through the factory presets; "Load Preset..." opens ".tps" and ".fxp" files and
// "Save Preset..." saves ".tps", each through a scripted dialog.
TEST_F(DrevikEditor, ThePresetMenuStepsLoadsAndSaves) {
  Click(611, 19);
  EXPECT_EQ(Value(kGain), 6);
  EXPECT_EQ(Value(kAttack), 0);
  Click(611, 19);
  EXPECT_EQ(Value(kAttack), 1);
  Click(383, 19);
  EXPECT_EQ(Value(kAttack), 0);
  const std::string folder = plugin->ProductDataFolder().Get();
  SetFromHost(kCeiling, -9);
  Backend().AnswerFileDialog(folder + "Mine.tps");
  Backend().AnswerMenu("Save Preset...");
  Click(500, 19);
  ASSERT_TRUE(std::filesystem::exists(folder + "Mine.tps"));
  EXPECT_EQ(Backend().FileDialogsShown().back().filter, "*.tps");
  SetFromHost(kCeiling, -1);
  Backend().AnswerFileDialog(folder + "Mine.tps");
  Backend().AnswerMenu("Load Preset...");
  Click(500, 19);
  EXPECT_EQ(Value(kCeiling), -9);
  EXPECT_EQ(Backend().FileDialogsShown().back().filter, "*.tps;*.fxp");
}

// Preset files that are not Drevik's, or cut short, load nothing through the menu.
TEST_F(DrevikEditor, PresetFilesThatAreNotDreviksChangeNothing) {
  const std::string folder = plugin->ProductDataFolder().Get();
  ASSERT_TRUE(plugin->SavePresetXmlFile("Quenfield", "Drevik", "1.3.9", folder.c_str(), "good", ".tps", "good", true));
  std::string good;
  {
    std::ifstream in(folder + "good.tps", std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::string other = good;
  other.replace(other.find("Drevik"), 6, "Stalvi");
  std::vector<std::pair<std::string, std::string>> files = {{".tps", other}, {".tps", "<not a preset"},
                                                            {".fxp", "CcnK"}};
  for (size_t n = 0; n + 1 < good.size(); n += 23) files.emplace_back(".tps", good.substr(0, n));
  SetFromHost(kGain, 5);
  const std::vector<double> before = Values(*plugin);
  for (const auto& [extension, bytes] : files) {
    std::ofstream(folder + "bad" + extension, std::ios::binary | std::ios::trunc) << bytes;
    Backend().AnswerFileDialog(folder + "bad" + extension);
    Backend().AnswerMenu("Load Preset...");
    Click(500, 19);
    ASSERT_EQ(Values(*plugin), before) << extension << " of " << bytes.size() << " bytes";
  }
}

TEST_F(DrevikEditor, OpensAndClosesWhileAudioRuns) {
  plugin->IFxWrapper::Setup(48000, 256);
  plugin->SetActive(true);
  RepeatWhileAudioRuns([&] {
    Close();
    ASSERT_NO_FATAL_FAILURE(Open());
    Ticks(3);
    Drag(100, 140, 0, 4);
  });
}

// Pictures for a look: at rest, and with a loud signal limited, in each meter mode.
TEST_F(DrevikEditor, PaintsTheWholeEditor) {
  EXPECT_TRUE(SavePicture("drevik_rest.png"));
  SetFromHost(kGain, 6);
  SetFromHost(kCeiling, -0.1);
  for (int mode : {kMeterInput, kMeterReduction, kMeterOutput}) {
    SetFromHost(kMeterMode, mode);
    RunBlocks(*plugin, {product_signals::Tone(24000, 220, 0.7), product_signals::Tone(24000, 330, 0.4)}, 2, 480);
    Ticks(2);
    const std::string name = "drevik_mode" + std::to_string(mode) + ".png";
    EXPECT_TRUE(SavePicture(name.c_str()));
  }
  EXPECT_EQ(graphics->DrawBitmap()->Width(), 1000);
}
