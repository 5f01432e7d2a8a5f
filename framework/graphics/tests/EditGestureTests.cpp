// The edit path: a press, each change and the release reach the plug-in in order, every
// begun edit ends exactly once with its values inside, and values from the plug-in reach the
// controls without going back.
#include <functional>

#include "framework/graphics/tests/EditorFixture.h"

namespace {

using platform::MouseButton;
constexpr HostCallKind B = HostCallKind::BeginEdit;
constexpr HostCallKind S = HostCallKind::SendValue;
constexpr HostCallKind E = HostCallKind::EndEdit;

class EditGestureTest : public EditorFixture {};

TEST_F(EditGestureTest, DragOnBoundControlSendsBeginValuesEndInOrder) {
  plug->ClearCalls();
  Down(30, 40);
  EXPECT_EQ(plug->Kinds(), (std::vector<HostCallKind>{B}));  // the edit begins before the control's press
  Move(30, 35);
  Move(30, 35);  // no movement: dropped
  Move(30, 30);
  Move(31, 28);
  EXPECT_EQ(plug->Kinds(), (std::vector<HostCallKind>{B, S, S, S}));
  Up(31, 28);

  EXPECT_EQ(plug->Kinds(), (std::vector<HostCallKind>{B, S, S, S, E}));
  EXPECT_EQ(log, (std::vector<std::string>{"knob press", "knob drag", "knob drag", "knob drag", "knob release"}));
  const std::vector<HostCall> calls = plug->Calls();
  EXPECT_EQ(calls.front().index, kGain);
  EXPECT_EQ(calls.back().index, kGain);
  // Knob value 0.5 (0 dB) moved up by 5, 5 and 2 pixels.
  EXPECT_NEAR(calls[1].value, 0.55, 1e-12);
  EXPECT_NEAR(calls[3].value, 0.62, 1e-12);
  EXPECT_NEAR(plug->ParameterAt(kGain)->value, 2.88, 1e-9);  // -12 + 24 x 0.62
}

TEST_F(EditGestureTest, ValuesFromThePluginReachControlsWithoutEcho) {
  plug->ClearCalls();
  plug->SetParameterFromHost(kGain, 0.25);
  plug->PushParametersToGui();
  EXPECT_DOUBLE_EQ(knob->value, 0.25);
  EXPECT_TRUE(knob->NeedsRedraw());
  editor->ReceiveParameterValue(kMode, 5.0, false);
  EXPECT_DOUBLE_EQ(mode->value, 5.0 / 9.0);
  for (const HostCall& call : plug->Calls()) EXPECT_NE(call.kind, S) << ToString(call);
}

// Each scenario is a user action on the editor; the host must see whole edits only.
struct Scenario {
  const char* name;
  std::function<void(EditGestureTest&)> act;
  std::vector<HostCallKind> expected;
};

class EditScenarioTest : public EditGestureTest, public ::testing::WithParamInterface<int> {};

const std::vector<Scenario>& Scenarios() {
  static const std::vector<Scenario> scenarios = {
      {"click without moving", [](EditGestureTest& t) { t.Down(30, 40), t.Up(30, 40); }, {B, E}},
      {"press on a bound control, release over another",
       [](EditGestureTest& t) { t.Down(30, 40), t.Move(80, 40), t.Up(80, 40); },
       {B, S, E}},
      {"release that no press began", [](EditGestureTest& t) { t.Up(30, 40); }, {}},
      {"press on an unbound control", [](EditGestureTest& t) { t.Down(170, 20), t.Up(170, 20); }, {}},
      // Down, up, double click, up: the default (0 dB) is an edit of its own, the last release ends nothing.
      {"double click restores the default",
       [](EditGestureTest& t) {
         t.knob->value = 0.9;
         t.Down(30, 40), t.Up(30, 40);
         platform::InjectDoubleClick(*t.window, 30, 40);
         t.Up(30, 40);
       },
       {B, E, B, S, E}},
      // The menu takes the release; the chosen value still lies inside the press's edit.
      {"value chosen from the entry menu",
       [](EditGestureTest& t) {
         t.Backend().AnswerMenu("Mid");
         t.Down(80, 20, MouseButton::Right);
         t.Up(80, 20, MouseButton::Right);
       },
       {B, S, E}},
      {"entry menu dismissed",
       [](EditGestureTest& t) {
         t.Down(80, 20, MouseButton::Right);
         t.Up(80, 20, MouseButton::Right);
       },
       {B, E}},
      {"window closed while the button is held",
       [](EditGestureTest& t) { t.Down(30, 40), t.Move(30, 30), t.editor->CloseWindow(); },
       {B, S, E}},
  };
  return scenarios;
}

TEST_P(EditScenarioTest, EditsComeWhole) {
  const Scenario& scenario = Scenarios()[GetParam()];
  plug->ClearCalls();
  scenario.act(*this);
  EXPECT_EQ(plug->Kinds(), scenario.expected) << scenario.name;
  int open = 0;
  for (const HostCall& call : plug->Calls()) {
    if (call.kind == B) {
      EXPECT_EQ(open++, 0) << scenario.name;
    } else if (call.kind == S) {
      EXPECT_EQ(open, 1) << scenario.name << ": a value outside its edit";
    } else if (call.kind == E) {
      EXPECT_EQ(--open, 0) << scenario.name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, EditScenarioTest, ::testing::Range(0, 8));

TEST_F(EditGestureTest, EntryMenuEntersTheChosenEntrysValue) {
  plug->SetParameterFromHost(kMode, 1.0);  // High
  Backend().AnswerMenu("Mid");
  Down(80, 20, MouseButton::Right);
  Up(80, 20, MouseButton::Right);
  ASSERT_EQ(Backend().MenusShown().size(), 1u);
  const platform::PopupMenu& shown = Backend().MenusShown()[0].menu;
  ASSERT_EQ(shown.items.size(), 3u);
  EXPECT_TRUE(shown.items[2].checked);  // the current value's text
  // At the control's bounds' left and bottom, on the screen.
  EXPECT_EQ(Backend().MenusShown()[0].screenX, 100 + 60);
  EXPECT_EQ(Backend().MenusShown()[0].screenY, 50 + 50);
  EXPECT_DOUBLE_EQ(plug->ParameterAt(kMode)->value, 5.0);
  EXPECT_EQ(editor->CapturedIndex(), -1);
}

// The AAX host may take a press on a parameter's control for itself.
class HostContainer : public platform::AAX_IViewContainer {
 public:
  uint32_t GetModifiers() override { return 0x100; }
  int HandleParameterMouseDown(const char* paramId, uint32_t modifiers) override {
    offers.push_back(std::string(paramId) + "/" + std::to_string(modifiers));
    return takes ? 0 : 1;
  }
  bool takes = true;
  std::vector<std::string> offers;
};

TEST_F(EditGestureTest, HostContainerTakesOrDeclinesPresses) {
  HostContainer container;
  editor->viewContainer = &container;
  platform::InjectKey(platform::kKeyShift, true);
  platform::InjectKey(platform::kKeyControl, true);
  platform::InjectKey(platform::kKeyAlt, true);
  plug->ClearCalls();
  Down(30, 40, MouseButton::Right);
  Move(30, 20);
  Up(30, 20, MouseButton::Right);
  // Taken: the control sees nothing of the click, and no edit begins or ends.
  EXPECT_EQ(container.offers, (std::vector<std::string>{"1/" + std::to_string(0x100 | 1 | 4 | 8 | 16)}));
  EXPECT_TRUE(plug->Kinds().empty());
  EXPECT_TRUE(log.empty());

  for (int key : {platform::kKeyShift, platform::kKeyControl, platform::kKeyAlt}) platform::InjectKey(key, false);
  container.takes = false;
  log.clear();
  Down(130, 20);
  Up(130, 20);
  EXPECT_EQ(container.offers.back(), "3/256");
  EXPECT_EQ(plug->Kinds(), (std::vector<HostCallKind>{B, E}));
  EXPECT_EQ(log, (std::vector<std::string>{"freq press", "freq release"}));

  Down(170, 20);  // unbound: never offered
  Up(170, 20);
  EXPECT_EQ(container.offers.size(), 2u);
  editor->viewContainer = nullptr;
}

}  // namespace
