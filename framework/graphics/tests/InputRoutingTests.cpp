// Which control an event reaches: hit search from the topmost control down, greyed and hidden
// controls passed by, keys and dropped files kept from the background, the key catcher and the
// key-focus control.
#include "framework/graphics/tests/EditorFixture.h"

namespace {

using platform::MouseButton;

class InputRoutingTest : public EditorFixture {
 protected:
  void Configure() override {
    catcher = new ProbeControl(plug, IBounds(), -1, &log, "catcher");
    editor->SetKeyCatcher(catcher);
    editor->fileDrops = true;
  }
  void Key(int virtualKey) {
    platform::InjectKey(virtualKey, true);
    platform::InjectKey(virtualKey, false);
  }
  ProbeControl* catcher = nullptr;
};

TEST_F(InputRoutingTest, PressSkipsGreyedAndHiddenControls) {
  Down(20, 20);  // the greyed switch lies over the knob
  Up(20, 20);
  EXPECT_EQ(log, (std::vector<std::string>{"knob press", "knob release"}));
  EXPECT_EQ(plug->CallsOf(HostCallKind::BeginEdit).at(0).index, kGain);

  log.clear();
  knob->SetHidden(true);
  Down(20, 20);  // nothing but the background below
  Up(20, 20);
  EXPECT_TRUE(log.empty());

  greyed->SetDimmed(false);  // full opacity again, still greyed
  EXPECT_FLOAT_EQ(greyed->blend.weight, 1.0f);
  EXPECT_TRUE(greyed->greyed);
}

TEST_F(InputRoutingTest, KeysGoToTheControlUnderThePointerElseTheCatcher) {
  struct Case {
    int x, y;  // pointer
    bool padTakes;
    bool focusOnFreq;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {170, 20, true, false, {"pad key 15"}},  {5, 80, true, false, {"catcher key 15"}},  // over the background
      {20, 20, true, false, {"knob key 15"}},   // the greyed switch is passed by
      {170, 20, false, false, {"pad key 15"}},  // refused keys go to the host window, not the catcher
      {170, 20, true, true, {"freq key 15"}},   // the key-focus control takes every key
  };
  for (const Case& c : cases) {
    log.clear();
    pad->takesKeys = c.padTakes;
    editor->SetKeyFocus(c.focusOnFreq ? freq : nullptr);
    Move(c.x, c.y);
    Key('A');
    EXPECT_EQ(log, c.expected) << c.x << "," << c.y;
  }
  editor->SetKeyFocus(nullptr);

  // Arrows, space and digits are translated; other keys never reach a control.
  log.clear();
  Move(170, 20);
  for (int vk : std::initializer_list<int>{32, 38, 40, 37, 39, '0', '9', 'Z', 112}) Key(vk);
  EXPECT_EQ(log, (std::vector<std::string>{"pad key 0", "pad key 1", "pad key 2", "pad key 3", "pad key 4", "pad key 5",
                                           "pad key 14", "pad key 40"}));
}

TEST_F(InputRoutingTest, DroppedFilesReachTheControlUnderThePoint) {
  platform::InjectFileDrop(*window, 170, 20, {"/tmp/a.tps", "/tmp/b.tps"});
  platform::InjectFileDrop(*window, 5, 80, {"/tmp/c.tps"});  // background: nobody
  editor->fileDrops = false;
  platform::InjectFileDrop(*window, 170, 20, {"/tmp/d.tps"});
  EXPECT_EQ(log, (std::vector<std::string>{"pad drop /tmp/a.tps"}));
}

TEST_F(InputRoutingTest, WheelNotchesAndTarget) {
  const struct {
    int delta;
    const char* expected;
  } cases[] = {{240, "pad wheel 2 W"}, {119, "pad wheel 0 W"}, {-360, "pad wheel -3 W"}};
  for (const auto& c : cases) {
    log.clear();
    platform::InjectWheel(*window, 170, 20, c.delta);
    EXPECT_EQ(log, (std::vector<std::string>{c.expected}));
  }
  // While a control holds the mouse the wheel goes to it.
  Down(30, 40);
  log.clear();
  platform::InjectWheel(*window, 170, 20, 120);
  EXPECT_EQ(log, (std::vector<std::string>{"knob wheel 1 W"}));
  Up(30, 40);
}

TEST_F(InputRoutingTest, MiddleButtonPressesWithNeitherButtonFlag) {
  struct Keys : ProbeControl {
    using ProbeControl::ProbeControl;
    void HandlePress(int, int, const IMouseKeys& keys) override { seen = keys; }
    IMouseKeys seen{1, 1, 1, 1, 1, 1};
  };
  auto* probe = new Keys(plug, IBounds(0, 60, 40, 90), -1, &log, "keys");
  editor->AddControl(probe);
  Down(10, 70, MouseButton::Middle);
  EXPECT_EQ(platform::GetCapture(), window);
  EXPECT_FALSE(probe->seen.L || probe->seen.R || probe->seen.W);
  Up(10, 70, MouseButton::Middle);
  EXPECT_EQ(platform::GetCapture(), nullptr);
}

TEST_F(InputRoutingTest, HoverNeedsHoverHandlingAndEndsOnTheLastControl) {
  Move(170, 20);
  EXPECT_TRUE(log.empty());
  editor->hoverHandling = true;
  Move(170, 20);
  Move(30, 40);
  EXPECT_EQ(log, (std::vector<std::string>{"pad hover", "knob hover"}));
  EXPECT_EQ(editor->HoveredIndex(), 1);
  editor->RemoveAllControls();
  EXPECT_EQ(editor->HoveredIndex(), -1);
  EXPECT_EQ(editor->CapturedIndex(), -1);
  EXPECT_EQ(plug->guiReleased, 1);
  knob = mode = freq = pad = greyed = nullptr;
}

}  // namespace
