// Which parameter changes are the user's gestures, the test every product's editing rules use:
// what the editor sends while its button is held or for a wheel step, and what the product
// sets through the editor in reply; never what a host sets or a state load brings, also while
// the button is held, nor what the product sets through the editor in reply to those.
#include <algorithm>
#include <cctype>
#include <functional>
#include <utility>

#include "framework/core/IScopedLock.h"
#include "framework/core/IStateBuffer.h"
#include "framework/graphics/tests/EditorFixture.h"

namespace {

// Records each change it applies and whether it was a gesture; a change of Gain sets Freq
// through the editor, as a product's link does.
class GesturePlug : public TestPlug {
 public:
  void ApplyParameterChange(int index) override {
    IScopedLock lock(&instanceLock);
    seen.emplace_back(index, IsEditorGesture(index));
    if (index != kGain || linking || !editor) return;
    linking = true;
    editor->EnterParameterValue(kFreq, ParameterAt(kGain)->GetNormalized(), true);
    linking = false;
  }
  std::vector<std::pair<int, bool>> seen;
  bool linking = false;
};

// A control whose wheel steps its value by 0.01 a notch and sends it.
class WheelKnob : public IControl {
 public:
  WheelKnob(IFxBase* plug, const IBounds& bounds, int paramIndex) : IControl(plug, bounds, paramIndex) {}
  void HandleWheel(int, int, const IMouseKeys&, int delta) override {
    value += 0.01 * delta;
    RefreshValue(true);
  }
  bool Paint(IGraphics*) override { return true; }
};

class EditorGestureTest : public EditorFixture {
 public:
  TestPlug* MakePlug() const override { return new GesturePlug; }
  void Configure() override { editor->AddControl(new WheelKnob(plug, IBounds(60, 60, 100, 90), kMode)); }
  GesturePlug& Plug() { return static_cast<GesturePlug&>(*plug); }
};

struct Case {
  const char* name;
  std::function<void(EditorGestureTest&)> act;
  int among;     // a parameter whose change the act must apply
  bool gesture;  // what every change applied during the act must be
};

const Case kCases[] = {
    {"editor drag, with the link it sets",
     [](EditorGestureTest& t) {
       t.Down(30, 40);
       t.Move(30, 30);
       t.Up(30, 30);
     },
     kFreq, true},
    {"wheel step", [](EditorGestureTest& t) { platform::InjectWheel(*t.window, 80, 75, 3); }, kMode, true},
    {"wheel step of a control that keeps its wheel out",
     [](EditorGestureTest& t) {
       t.editor->GetControl(t.editor->ControlCount() - 1)->wheelIsGesture = false;
       platform::InjectWheel(*t.window, 80, 75, 3);
     },
     kMode, false},
    {"double click back to the default",
     [](EditorGestureTest& t) {
       t.plug->SetParameterFromHost(kGain, 0.9);
       t.Plug().seen.clear();
       platform::InjectDoubleClick(*t.window, 30, 40);
       t.Up(30, 40);
     },
     kGain, true},
    {"automation during a held button, with the link it sets",
     [](EditorGestureTest& t) {
       t.Down(30, 40);
       t.plug->SetParameterFromHost(kGain, 0.8);
       t.plug->SetParameterFromHost(kMode, 0.2);
       t.Up(30, 40);
     },
     kFreq, false},
    {"state load during a held button",
     [](EditorGestureTest& t) {
       IStateBuffer state;
       ASSERT_TRUE(t.plug->SaveChunk(&state));
       t.Down(30, 40);
       t.Move(30, 35);
       t.Plug().seen.clear();
       t.plug->LoadChunk(state);
       t.Up(30, 35);
     },
     kSwitch, false},
};

class EditorGestureCases : public EditorGestureTest, public ::testing::WithParamInterface<int> {};

TEST_P(EditorGestureCases, OnlyTheEditorsOwnChangesAreGestures) {
  const Case& c = kCases[GetParam()];
  Plug().seen.clear();
  c.act(*this);
  EXPECT_NE(std::find_if(Plug().seen.begin(), Plug().seen.end(), [&](const auto& s) { return s.first == c.among; }),
            Plug().seen.end())
      << c.name;
  for (const auto& [index, gesture] : Plug().seen) EXPECT_EQ(gesture, c.gesture) << c.name << ": parameter " << index;
  // Once it is over nothing is one.
  EXPECT_FALSE(plug->IsEditorGesture(kGain));
  EXPECT_FALSE(plug->IsEditorGesture(kFreq));
}

INSTANTIATE_TEST_SUITE_P(Table, EditorGestureCases, ::testing::Range(0, int(std::size(kCases))),
                         [](const ::testing::TestParamInfo<int>& info) {
                           std::string name = kCases[info.param].name;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

}  // namespace
