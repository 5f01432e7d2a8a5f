// The editor as the user works it, in a headless window: the controls against the layout, the
// exclusive mute and solo of a Shift-click or right-click, crossovers kept in order while
// dragged, the key commands with the keyboard control on and off, the monitor buttons, the
// crossover knobs' gestures, the help menu's keyboard switch and the routing menus' greying.
#include <cstdio>
#include <string>
#include <typeinfo>

#include "framework/graphics/controls/IKnobMultiControlText_Stepped.h"
#include "framework/graphics/controls/IParameterButtonExtStepped.h"
#include "framework/graphics/controls/ISwitchControl.h"
#include "framework/graphics/core/IGraphicsWin.h"
#include "framework/graphics/menus/IMyHelpMenuExtTiverin.h"
#include "framework/graphics/menus/IMyPopupMenu.h"
#include "framework/graphics/testing/PicturePath.h"
#include "framework/graphics/testing/ProductEditorTest.h"
#include "platform/graphics/RasterPng.h"
#include "platform/graphics/TextEntry.h"
#include "platform/graphics/WindowSystem.h"
#include "products/Tiverin/TiverinEditorLayout.h"
#include "products/Tiverin/controls/IBitmapControlKeyCommand.h"
#include "products/Tiverin/controls/ICustomRadioButtonsControl_4.h"
#include "products/Tiverin/controls/IKnobMultiControlTextSpecial.h"
#include "products/Tiverin/tests/TiverinTesting.h"

namespace {

using namespace tiverin;
using product_signals::Set;

constexpr int kNone = -1;

class TiverinEditor : public ProductEditorTest<TiverinTest> {
 public:
  TiverinEditor() : ProductEditorTest({100, 50, 800, 700}) {}
  void SetUp() override {
    ProductEditorTest::SetUp();
    if (HasFatalFailure()) return;
    Open();
    platform::SetFocus(window);
  }
  void ClickParam(int param, platform::MouseButton button = platform::MouseButton::Left, bool shift = false) {
    ClickOn(BoundTo(param), button, shift);
  }
  int On(int first, int last) const {
    int bits = 0;
    for (int i = first; i <= last; ++i) bits |= (Value(i) != 0 ? 1 : 0) << (i - first);
    return bits;
  }
};

// One control of the list: its class, its top-left corner (and for the controls placed by a
// rectangle its bottom-right one), the bound parameter and the image.
struct Row {
  const std::type_info& type;
  int left, top, right, bottom;
  int param, image;
};

#define SWITCH(x, y, p, img) {typeid(ISwitchControl), x, y, 0, 0, p, img}
#define MENU(x, y, p, img) {typeid(IMyPopupMenu), x, y, 0, 0, p, img}
#define XOVER(x, k) {typeid(IKnobMultiControlTextSpecial), x, 28, x + 60, 116, kXOver1Freq + k, kImgCrossoverKnob1 + k}

const Row kRows[] = {
    {typeid(IBitmapControlKeyCommand), 0, 0, 548, 520, kNone, kImgBackground},
    {typeid(IMyHelpMenuExtTiverin), 34, 28, 98, 92, kNone, kNone},
    SWITCH(461, 28, kByPass, kImgBypass),
    SWITCH(424, 373, kDimOffOn, kImgDim),
    {typeid(IParameterButtonExtStepped), 430, 445, 488, 465, kDimVal, kNone},
    {typeid(IKnobMultiControlText_Stepped), 300, 373, 400, 473, kOutputVolume, kImgVolumeKnob},
    MENU(47, 377, kProcessingMode, kImgProcessingMode),
    MENU(47, 437, kFilterSlope, kImgSlopes),
    SWITCH(43, 132, kLFMute, kImgLFMute),
    SWITCH(136, 132, kLMFMute, kImgLFMute + 1),
    SWITCH(229, 132, kMFMute, kImgLFMute + 2),
    SWITCH(322, 132, kHMFMute, kImgLFMute + 3),
    SWITCH(415, 132, kHFMute, kImgLFMute + 4),
    SWITCH(43, 230, kLFSolo, kImgLFSolo),
    SWITCH(136, 230, kLMFSolo, kImgLFSolo + 1),
    SWITCH(229, 230, kMFSolo, kImgLFSolo + 2),
    SWITCH(322, 230, kHMFSolo, kImgLFSolo + 3),
    SWITCH(415, 230, kHFSolo, kImgLFSolo + 4),
    MENU(57, 325, kChRoute1, kImgRoute),
    MENU(151, 325, kChRoute2, kImgRoute),
    MENU(245, 325, kChRoute3, kImgRoute),
    MENU(339, 325, kChRoute4, kImgRoute),
    MENU(433, 325, kChRoute5, kImgRoute),
    SWITCH(179, 349, kMonitorCenter, kImgMonitorCenter),
    {typeid(ICustomRadioButtonsControl_4), 179, 371, 284, 476, kMonitorMode, kNone},
    XOVER(104, 0),
    XOVER(197, 1),
    XOVER(290, 2),
    XOVER(383, 3),
};

const ISkinImage* ImageOf(const IControl* c) {
  if (auto* p = dynamic_cast<const IKnobMultiControlText_New*>(c)) return &p->image;
  if (auto* p = dynamic_cast<const IKnobMultiControlTextSpecial*>(c)) return &p->image;
  if (auto* p = dynamic_cast<const IBitmapControl*>(c)) return &p->image;
  return nullptr;
}

}  // namespace

TEST_F(TiverinEditor, EveryControlHasItsClassPlaceParameterAndImage) {
  ASSERT_EQ(graphics->ControlCount(), int(std::size(kRows)));
  for (int i = 0; i < graphics->ControlCount(); ++i) {
    const Row& row = kRows[i];
    const IControl* c = Control(i);
    SCOPED_TRACE("control " + std::to_string(i) + " at " + std::to_string(row.left) + ", " + std::to_string(row.top));
    EXPECT_EQ(typeid(*c), row.type);
    EXPECT_EQ(c->drawBounds.left, row.left);
    EXPECT_EQ(c->drawBounds.top, row.top);
    if (row.right != 0) {
      EXPECT_EQ(c->drawBounds.right, row.right);
      EXPECT_EQ(c->drawBounds.bottom, row.bottom);
    }
    EXPECT_EQ(c->paramIndex, row.param);
    EXPECT_STREQ(c->TooltipText(), "");  // the editor has none
    if (row.image == kNone) continue;
    const ISkinImage* image = ImageOf(c);
    ASSERT_NE(image, nullptr);
    const SkinImageEntry* entry = FindSkinImage(EditorImages(), row.image);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(image->resourceId, row.image);
    ASSERT_NE(image->bitmap, nullptr) << entry->name;  // drawn into the build at its size
    EXPECT_EQ(image->width, entry->width) << entry->name;
    EXPECT_EQ(image->height, entry->height) << entry->name;
    EXPECT_EQ(image->frames, entry->frames) << entry->name;
    if (row.type == typeid(ISwitchControl) || row.type == typeid(IMyPopupMenu)) {
      EXPECT_EQ(c->drawBounds.Width(), image->width);
      EXPECT_EQ(c->drawBounds.Height(), image->height / image->frames);
    }
  }
  // The four monitor buttons and their images, two frames each.
  const auto* monitor = static_cast<const ICustomRadioButtonsControl_4*>(Control(24));
  const IBounds buttons[] = {{179, 371, 231, 423}, {232, 371, 284, 423}, {179, 424, 231, 476}, {232, 424, 284, 476}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(monitor->buttons[k].bounds.left, buttons[k].left);
    EXPECT_EQ(monitor->buttons[k].bounds.bottom, buttons[k].bottom);
    EXPECT_EQ(monitor->buttons[k].image.resourceId, kImgMonitorL + k);
    EXPECT_EQ(monitor->buttons[k].image.frames, 2);
  }
  EXPECT_EQ(plugin->keyCommandControl, 0);
  for (int id : {kImgMonitorL, kImgMonitorS}) EXPECT_EQ(FindSkinImage(EditorImages(), id)->height, 104);
}

// Shift-click or right-click on a mute or solo leaves it the only one on; a plain click and a
// host's change (whatever the editor's keys) leave the others as they are.
TEST_F(TiverinEditor, ShiftClickAndRightClickMakeAMuteOrSoloExclusive) {
  Set(*plugin, kLFMute, 1);
  Set(*plugin, kHFSolo, 1);
  plugin->ClearCalls();
  ClickParam(kMFSolo, platform::MouseButton::Left, true);
  EXPECT_EQ(On(kLFMute, kHFMute), 0);
  EXPECT_EQ(On(kLFSolo, kHFSolo), 1 << 2);
  for (int k = 0; k < kBands; ++k) EXPECT_EQ(plugin->weights[k], k == 2 ? 1 : 0) << k;
  // The host hears each switch turned off as an edit of its own.
  EXPECT_EQ(EditCalls(kLFMute), (std::vector<HostCallKind>{HostCallKind::BeginEdit, HostCallKind::SendValue,
                                                            HostCallKind::EndEdit}));
  EXPECT_TRUE(EditCalls(kLMFMute).empty());  // it was off

  ClickParam(kLMFMute);
  ClickParam(kHMFMute, platform::MouseButton::Right);
  EXPECT_EQ(On(kLFMute, kHFMute), 1 << 3);
  EXPECT_EQ(On(kLFSolo, kHFSolo), 0);
  ClickParam(kLFSolo);
  EXPECT_EQ(On(kLFMute, kHFMute), 1 << 3);
  EXPECT_EQ(On(kLFSolo, kHFSolo), 1);
  Hold(platform::kKeyShift, true);
  SetFromHost(kHFSolo, 1);
  Hold(platform::kKeyShift, false);
  EXPECT_EQ(On(kLFSolo, kHFSolo), 1 | 1 << 4);
  EXPECT_EQ(On(kLFMute, kHFMute), 1 << 3);
}

// Dragged in the editor, a crossover stops one hertz short of its neighbour, and the host hears
// where it stopped within the drag's edit; automation and a state are taken as they come.
TEST_F(TiverinEditor, ADraggedCrossoverStopsShortOfItsNeighbourAndAutomationDoesNot) {
  const IBounds& knob = Control(BoundTo(kXOver2Freq))->drawBounds;
  plugin->ClearCalls();
  Drag(knob.left + 30, knob.top + 30, 0, 300);
  EXPECT_NEAR(Value(kXOver2Freq), 201, 1e-9);
  EXPECT_EQ(plugin->mirror.crossover[1], Value(kXOver2Freq));
  const auto calls = EditCalls(kXOver2Freq);
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls.front(), HostCallKind::BeginEdit);
  EXPECT_EQ(calls.back(), HostCallKind::EndEdit);
  const std::vector<HostCall> sent = plugin->CallsOf(HostCallKind::SendValue);
  EXPECT_DOUBLE_EQ(sent.back().value, plugin->ParameterAt(kXOver2Freq)->PlainToNormalized(201));
  EXPECT_DOUBLE_EQ(Control(BoundTo(kXOver2Freq))->value, plugin->ParameterAt(kXOver2Freq)->GetNormalized());
  const IBounds& top = Control(BoundTo(kXOver4Freq))->drawBounds;
  Set(*plugin, kXOver3Freq, 9000);
  Drag(top.left + 30, top.top + 30, 0, 100);
  EXPECT_NEAR(Value(kXOver4Freq), 9001, 1e-9);  // the lower bound first: XOver3 + 1

  SetFromHost(kXOver2Freq, 100);
  EXPECT_NEAR(Value(kXOver2Freq), 100, 1e-9);
  EXPECT_EQ(plugin->mirror.crossover[1], Value(kXOver2Freq));
}

// Each command key's effect with the keyboard control on; with it off (also in a fresh
// instance, whose switch shows Off) no key does anything and the editor leaves it to the host;
// letters that are no command are not taken.
TEST_F(TiverinEditor, TheKeyCommandsAsATable) {
  EXPECT_FALSE(plugin->KeyCommandControl()->Enabled());
  for (char letter : {'Q', 'A', 'I', 'M', 'P'}) {
    EXPECT_FALSE(graphics->HandleKey(0, 0, KEY_ALPHA_A + (letter - 'A'))) << letter;
  }
  EXPECT_EQ(On(kLFMute, kHFSolo), 0);
  EXPECT_EQ(Value(kMonitorMode), 0);
  SetFromHost(kEnableKeyboard, 1);
  const struct {
    char key;
    int param;
    double first, second;  // after one press and after a second one
  } keys[] = {
      {'Q', kLFMute, 1, 0},   {'W', kLMFMute, 1, 0}, {'E', kMFMute, 1, 0},  {'R', kHMFMute, 1, 0},
      {'T', kHFMute, 1, 0},   {'A', kLFSolo, 1, 0},  {'S', kLMFSolo, 1, 0}, {'D', kMFSolo, 1, 0},
      {'F', kHMFSolo, 1, 0},  {'G', kHFSolo, 1, 0},  {'I', kMonitorMode, 1, 0}, {'O', kMonitorMode, 2, 0},
      {'K', kMonitorMode, 3, 0}, {'L', kMonitorMode, 4, 0}, {'M', kByPass, 1, 0}, {'P', kDimOffOn, 1, 0},
  };
  for (const auto& k : keys) {
    SCOPED_TRACE(k.key);
    plugin->ClearCalls();
    EXPECT_TRUE(graphics->HandleKey(0, 0, KEY_ALPHA_A + (k.key - 'A')));
    EXPECT_EQ(Value(k.param), k.first);
    EXPECT_EQ(EditCalls(k.param), (std::vector<HostCallKind>{HostCallKind::BeginEdit, HostCallKind::SendValue,
                                                              HostCallKind::EndEdit}));
    platform::InjectKey(k.key, true);  // the same through the window
    platform::InjectKey(k.key, false);
    EXPECT_EQ(Value(k.param), k.second);
  }
  // Keys are never exclusive, and what they switch reaches the signal path.
  graphics->HandleKey(0, 0, KEY_ALPHA_A + ('Q' - 'A'));
  graphics->HandleKey(0, 0, KEY_ALPHA_A + ('T' - 'A'));
  EXPECT_EQ(On(kLFMute, kHFMute), 1 | 1 << 4);
  EXPECT_EQ(plugin->weightSum, 3);
  graphics->HandleKey(0, 0, KEY_ALPHA_A + ('P' - 'A'));
  EXPECT_NE(plugin->dimRamp.target, 1.0);
  for (char other : {'B', 'C', 'H', 'J', 'N', 'U', 'V', 'X', 'Y', 'Z'})
    EXPECT_FALSE(graphics->HandleKey(0, 0, KEY_ALPHA_A + (other - 'A'))) << other;
  EXPECT_FALSE(graphics->HandleKey(0, 0, KEY_SPACE));
  SetFromHost(kEnableKeyboard, 0);
  EXPECT_FALSE(graphics->HandleKey(0, 0, KEY_ALPHA_A + ('Q' - 'A')));
  EXPECT_EQ(Value(kLFMute), 1);
}

// The help menu's "Enable Keyboard" switches the keyboard control as an edit; the key-command
// control follows it.
TEST_F(TiverinEditor, TheHelpMenuSwitchesTheKeyboardControl) {
  Backend().AnswerMenu("Enable Keyboard");
  Click(60, 60);
  EXPECT_EQ(Value(kEnableKeyboard), 1);
  EXPECT_TRUE(plugin->KeyCommandControl()->Enabled());
  EXPECT_EQ(EditCalls(kEnableKeyboard), (std::vector<HostCallKind>{HostCallKind::BeginEdit, HostCallKind::SendValue,
                                                                    HostCallKind::EndEdit}));
  const auto& shown = Backend().MenusShown().back().menu;
  ASSERT_FALSE(shown.items.empty());
  EXPECT_EQ(shown.items.back().label, "Enable Keyboard");
  EXPECT_FALSE(shown.items.back().checked);
  Backend().AnswerMenu("Enable Keyboard");
  Click(60, 60);
  EXPECT_TRUE(Backend().MenusShown().back().menu.items.back().checked);  // shown on as it was
  EXPECT_EQ(Value(kEnableKeyboard), 0);
  EXPECT_FALSE(plugin->KeyCommandControl()->Enabled());
  Backend().AnswerMenu("About ...");
  Click(60, 60);
  const std::string about = Backend().MessageBoxesShown().back().text;
  EXPECT_NE(about.find("Version: 2.0.7\n"), std::string::npos) << about;
  EXPECT_NE(about.find("Plugin delay: 0 smp\n"), std::string::npos) << about;
  EXPECT_EQ(about.find("Sample Rate"), std::string::npos) << about;
}

// Each monitor button picks its mode, and the lit one goes back to "Stereo"; a click between
// the buttons keeps the mode.
TEST_F(TiverinEditor, TheMonitorButtons) {
  const struct {
    int x, y;
    int mode;
  } clicks[] = {{205, 450, 3}, {205, 450, 0}, {205, 450, 3}, {258, 450, 4}, {205, 397, 1}, {258, 397, 2},
                {258, 397, 0}, {231, 397, 0}};
  for (const auto& c : clicks) {
    Click(c.x, c.y);
    EXPECT_EQ(Value(kMonitorMode), c.mode) << c.x << "," << c.y;
    EXPECT_EQ(plugin->mirror.monitorMode, c.mode);
  }
}

// A crossover knob: Alt-click and double-click restore the default, a right click opens value
// entry over the value strip, Shift drags ten times finer and Control twice as coarse.
TEST_F(TiverinEditor, TheCrossoverKnobsGestures) {
  const int index = BoundTo(kXOver3Freq);
  IControl* knob = Control(index);
  const IBounds b = knob->drawBounds;
  auto dragBy = [&](int key, int dy) {
    knob->value = 0.5;
    if (key) Hold(key, true);
    Drag(b.left + 30, b.top + 30, 0, dy);
    if (key) Hold(key, false);
    return knob->value - 0.5;
  };
  const double plain = dragBy(0, -8), fine = dragBy(platform::kKeyShift, -8), coarse = dragBy(platform::kKeyControl, -8);
  EXPECT_NEAR(plain, 8.0 / 88 / 4, 1e-12);
  EXPECT_NEAR(fine, plain / 10, 1e-12);
  EXPECT_NEAR(coarse, plain * 2, 1e-12);
  Hold(platform::kKeyAlt, true);
  Click(b.left + 30, b.top + 30);
  Hold(platform::kKeyAlt, false);
  EXPECT_EQ(Value(kXOver3Freq), 2500);
  Set(*plugin, kXOver3Freq, 3000);
  knob->SyncFromParameter();
  platform::InjectDoubleClick(*window, b.left + 30, b.top + 30);
  EXPECT_EQ(Value(kXOver3Freq), 2500);
  auto* editorWin = static_cast<IGraphicsWin*>(graphics);
  EXPECT_EQ(editorWin->EntryField(), nullptr);
  Click(b.left + 30, b.top + 30, platform::MouseButton::Right);
  ASSERT_NE(editorWin->EntryField(), nullptr);
  // The strip's rectangle with its right and bottom edges, as every entry field takes them.
  const platform::Rect entry = editorWin->EntryField()->GetWindow().RectInParent();
  EXPECT_EQ(entry.top, 102);
  EXPECT_EQ(entry.bottom, 117);
  EXPECT_EQ(entry.left, b.left);
  EXPECT_EQ(entry.right, b.right + 1);
  EXPECT_EQ(editorWin->EntryField()->Text(), "2500");
}

TEST_F(TiverinEditor, TheRoutingMenusAreGreyedOutsideMultiChannel) {
  for (int mode : {kStereo, kMultiChannel, kSideDiff, kMultiChannel}) {
    Set(*plugin, kProcessingMode, mode);
    Ticks(2);
    for (int k = 0; k < kBands; ++k) EXPECT_EQ(Control(BoundTo(kChRoute1 + k))->greyed, mode != kMultiChannel) << mode;
  }
}

// The painted editor as a PNG file, for a look: MultiChannel with two bands routed apart, a
// solo, the dim and the side monitor on.
TEST_F(TiverinEditor, PaintsTheWholeEditor) {
  for (const auto& [index, plain] : {std::pair{kProcessingMode, 5.0}, {kChRoute2, 1.0}, {kChRoute5, 3.0},
                                     {kMFSolo, 1.0}, {kDimOffOn, 1.0}, {kMonitorMode, 4.0}, {kXOver2Freq, 1200.0}})
    Set(*plugin, index, plain);
  plugin->PushParametersToGui();
  Ticks(2);
  graphics->PaintControls(IBounds(0, 0, graphics->width, graphics->height));
  const platform::RasterBitmap* bitmap = graphics->DrawBitmap();
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->Width(), Tiverin::kEditorWidth);
  EXPECT_EQ(bitmap->Height(), Tiverin::kEditorHeight);
  // The lit S button is its image's second frame.
  const auto* monitor = static_cast<const ICustomRadioButtonsControl_4*>(Control(24));
  EXPECT_EQ(ICustomRadioButtonsControl_4::LitButton(monitor->value), 4);
  const std::string path = PicturePath(dataFolder, "tiverin_editor.png");
  EXPECT_TRUE(platform::RasterSavePng(*bitmap, path));
  std::printf("saved %s\n", path.c_str());
}
