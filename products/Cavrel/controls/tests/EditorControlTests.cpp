// The editable label, the value button and the two menus that change the editor, driven as a
// user drives them: what reaches the plug-in, as which edit, and whether it counts as the user's.
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/IParamValue.h"
#include "platform/graphics/TextEntry.h"
#include "products/Cavrel/controls/IMyPopupMenuGUIScale.h"
#include "products/Cavrel/controls/IMyPopupMenuTheme.h"
#include "products/Cavrel/controls/IParameterButton_Mod.h"
#include "products/Cavrel/controls/ITextEditControl.h"
#include "products/Cavrel/controls/tests/CavrelControlFixture.h"

namespace {

using platform::MouseButton;

// The calls a host should see for one complete user edit, in this order.
const std::vector<HostCallKind> kOneEdit = {HostCallKind::BeginEdit, HostCallKind::SendValue, HostCallKind::EndEdit};

// Gives the plug-in a label bound to kLabel, which it needs both to read confirmed text and to
// pass on restored text.
class LabelTest : public CavrelControlTest {
 public:
  void SetUp() override {
    CavrelControlTest::SetUp();
    plug->label = Add(new ITextEditControl(plug, IBounds(20, 150, 120, 165), kLabel, IFontStyle(12), "----------"));
  }
  ITextEditControl& Label() { return *plug->label; }
};

TEST_F(LabelTest, TypedTextReachesTheLabelAndItsParameter) {
  Click(60, 157);
  platform::TextEntry* entry = editor->EntryField();
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->Text(), "----------");
  // The window's rectangle ends one past the bounds on the right and at the bottom: 120 and 165
  // become 121 and 166.
  EXPECT_EQ(entry->GetWindow().RectInParent(), (platform::Rect{20, 150, 121, 166})) << "over the label's bounds";
  // Leaves just the calls made by typing and confirming to be compared with kOneEdit below.
  plug->ClearCalls();
  platform::InjectText("Drum bus, left");
  platform::InjectKey(platform::kKeyEnter, true);
  platform::InjectKey(platform::kKeyEnter, false);
  Ticks(1);
  EXPECT_EQ(editor->EntryField(), nullptr);
  EXPECT_STREQ(Label().text.Get(), "Drum bus, left");
  EXPECT_STREQ(plug->confirmed.Get(), "Drum bus, left") << "the plug-in took the text when it heard of the change";
  EXPECT_EQ(EditCallKinds(plug->Calls(), kLabel), kOneEdit);
  // The label draws its text in its faint field.
  PaintAll();
  // One pixel inside the top left corner, where the field shows without text; (5, 190) lies
  // outside the label.
  const uint32_t field = DrawnAt(21, 151) & 0xffffff;
  EXPECT_NE(field, DrawnAt(5, 190) & 0xffffff) << "the field over the background";
  int lit = 0;
  // Counts the pixels in one row through the label's middle that differ from the plain field.
  for (int x = 20; x < 120; ++x) lit += (DrawnAt(x, 157) & 0xffffff) != field;
  EXPECT_GT(lit, 8) << "the text across the field";
}

TEST_F(LabelTest, SetTextRedrawsAndReportsNothing) {
  PaintAll();
  PaintAll();  // the change pending since construction is painted on the next paint
  plug->ClearCalls();
  // Equal to the constructor's text, so SetText returns before it asks for a redraw.
  Label().SetText("----------");
  EXPECT_FALSE(Label().NeedsRedraw()) << "the same text";
  Label().SetText("Vocals");
  EXPECT_TRUE(Label().NeedsRedraw());
  EXPECT_STREQ(Label().CopyText().Get(), "Vocals");
  // Null differs from "Vocals", so it gets past the comparison and empties the label.
  Label().SetText(nullptr);
  EXPECT_STREQ(Label().text.Get(), "");
  EXPECT_TRUE(plug->Calls().empty());
  EXPECT_TRUE(plug->applied.empty());
}

TEST_F(LabelTest, TextRestoredOnAnotherThreadReachesTheLabelOnTheRefreshTick) {
  // A host restoring states one after the other on its own thread while the editor ticks and
  // paints: each text lands whole, the newest one last, and no parameter change is reported.
  std::atomic<bool> stop{false};
  // Stored after each RestoreLabel returns, and counted from 1, so a value other than 0 proves
  // that a text is waiting. Without that wait the first tick could still find the constructor's
  // dashes and fail the prefix check.
  std::atomic<int> restored{0};
  std::thread host([&] {
    for (int i = 1; !stop.load(); ++i) {
      plug->RestoreLabel(("Restored " + std::to_string(i)).c_str());
      restored.store(i);
    }
  });
  while (restored.load() == 0) std::this_thread::yield();
  for (int tick = 0; tick < 40; ++tick) {
    Ticks(1);
    const std::string shown = Label().text.Get();
    // The number may skip between ticks, since a newer text can replace one not yet taken; only a
    // whole prefix is required.
    EXPECT_EQ(shown.rfind("Restored ", 0), 0u) << shown;
  }
  stop.store(true);
  host.join();
  // With the host thread joined, restored holds the last number left, and one more tick must bring
  // that text to the label.
  Ticks(1);
  EXPECT_STREQ(Label().text.Get(), ("Restored " + std::to_string(restored.load())).c_str());
  EXPECT_TRUE(plug->CallsOf(HostCallKind::SendValue).empty());
  EXPECT_TRUE(plug->applied.empty());
}

TEST_F(CavrelControlTest, ValueButtonRestoresEntersAndDragsFromAPress) {
  IFontStyle style(12);
  style.vertical = 3;  // the base class would open its entry on a strip of the text's height
  auto* button = Add(new IParameterButton_Mod(plug, IBounds(100, 60, 146, 76), kRate, style));
  const IParamValue* rate = plug->ParameterAt(kRate);
  // On the range of 10 to 60, 0.8 is 10 + 0.8 * 50 = 50, well away from the default of 25.
  plug->SetParameterFromHost(kRate, 0.8);
  plug->PushParametersToGui();

  // Alt is held just for this click, then released so that the later presses are plain ones.
  Keys(false, false, true);
  Click(120, 68);
  Keys(false, false, false);
  EXPECT_DOUBLE_EQ(rate->value, 25.0) << "alt: the default";

  // The alt press left 25, so the value goes back to 50 and the recorded calls are cleared before
  // the plain press is checked.
  plug->SetParameterFromHost(kRate, 0.8);
  plug->PushParametersToGui();
  plug->ClearCalls();
  Click(120, 68);
  EXPECT_EQ(plug->SentValues(kRate), (std::vector<double>{0.8})) << "a press resends the value unchanged";
  EXPECT_EQ(editor->EntryField(), nullptr);

  platform::InjectButton(*window, MouseButton::Left, true, 120, 68);
  // Eight pixels up with the button held, which must raise the value above the 50 it started from.
  platform::InjectMouseMove(*window, 120, 60);
  platform::InjectButton(*window, MouseButton::Left, false, 120, 60);
  EXPECT_GT(rate->value, 50.0) << "and the drag follows";

  Click(120, 68, MouseButton::Right);
  ASSERT_NE(editor->EntryField(), nullptr);
  EXPECT_EQ(editor->EntryField()->GetWindow().RectInParent(), (platform::Rect{100, 60, 147, 77}))
      << "over the button's own bounds";
  (void)button;
}

// One menu under test: how to build it, the parameter it serves, the entry to choose and the
// normalized value that entry must give.
struct MenuKind {
  const char* name;
  std::function<IMyPopupMenu*(IFxBase*, const ISkinImage&)> make;  // at (20, 20), left-button-only set
  int param;
  const char* choice;
  double value;  // the chosen entry's
};

// An entry's normalized value is its index over the last index: "200%" is entry 2 of 0 to 3, so
// 2/3, and "Retro" is entry 3, so 1.
const MenuKind kMenus[] = {
    {"GUI scale", [](IFxBase* p, const ISkinImage& i) { return new IMyPopupMenuGUIScale(p, 20, 20, kScale, i, true, true, true); },
     kScale, "200%", 2.0 / 3.0},
    {"theme", [](IFxBase* p, const ISkinImage& i) { return new IMyPopupMenuTheme(p, 20, 20, kTheme, i, true, true, true); },
     kTheme, "Retro", 1.0},
};

TEST_F(CavrelControlTest, EditorMenusTakeAnyButtonAsTheUsersEditAndIgnoreTheWheel) {
  for (const MenuKind& kind : kMenus) {
    IMyPopupMenu* menu = Add(kind.make(plug, Image(kMenuImage, 4)));  // 40 x 16 frames
    // The menus are built with the left-button-only flag set, so the right button's pass shows
    // that they disregard it.
    for (const MouseButton button : {MouseButton::Left, MouseButton::Right}) {
      // Starts from the first entry, so that the choice is a real change for each button; the
      // records are then cleared because this host change is not part of what is checked.
      plug->SetParameterFromHost(kind.param, 0.0);
      plug->PushParametersToGui();
      plug->ClearCalls();
      plug->applied.clear();
      // The answer is set before the press, since the menu opens and is answered while the press
      // is being handled.
      Backend().AnswerMenu(kind.choice);
      platform::InjectButton(*window, button, true, 30, 28);
      EXPECT_FALSE(editor->mouseDown) << kind.name << ": the menu took the release";
      platform::InjectButton(*window, button, false, 30, 28);
      EXPECT_DOUBLE_EQ(plug->ParameterAt(kind.param)->GetNormalized(), kind.value) << kind.name;
      EXPECT_EQ(EditCallKinds(plug->Calls(), kind.param), kOneEdit) << kind.name;
      // Exactly one change applied, for this parameter, with the gesture flag set.
      EXPECT_EQ(plug->applied, (std::vector<std::pair<int, bool>>{{kind.param, true}}))
          << kind.name << ": the choice is the user's gesture";
    }
    plug->ClearCalls();
    // Turned both ways, because the theme already stands at the top of its range, where a step
    // upwards might not show.
    platform::InjectWheel(*window, 30, 28, 240);
    platform::InjectWheel(*window, 30, 28, -240);
    EXPECT_TRUE(plug->CallsOf(HostCallKind::SendValue).empty()) << kind.name;
    EXPECT_DOUBLE_EQ(plug->ParameterAt(kind.param)->GetNormalized(), kind.value) << kind.name;
    // Both menus are placed at (20, 20), so this one is hidden before the next is pressed at the
    // same point.
    menu->SetHidden(true);
  }
}

}  // namespace
