#pragma once
// Brivant's editor in a headless window: opened as a host's editor view opens it, with mouse
// input in editor pixels and the redraw timer advanced by hand.
#include <string>

#include "framework/graphics/core/IControl.h"
#include "framework/graphics/core/IGraphics.h"
#include "platform/graphics/HeadlessBackend.h"
#include "platform/graphics/WindowInput.h"
#include "platform/graphics/WindowSystem.h"
#include "products/Brivant/tests/BrivantTesting.h"

class BrivantEditorTest : public BrivantTest {
 public:
  void SetUp() override {
    BrivantTest::SetUp();
    platform::SetWindowBackend(nullptr);
    host = platform::CreateWindow({nullptr, false, "HostWindow", {100, 50, 2000, 1600}, nullptr, nullptr});
    plugin = MakeAt(48000, 512);
    ASSERT_NE(plugin, nullptr);
    graphics = plugin->editor;
    window = graphics->OpenWindow(host);
    ASSERT_NE(window, nullptr);
    plugin->GuiOpened();
  }
  void TearDown() override {
    for (int key : {platform::kKeyShift, platform::kKeyControl, platform::kKeyAlt}) platform::InjectKey(key, false);
    plugin->GuiClosing();
    graphics->CloseWindow();
    plugin.reset();
    platform::DestroyWindow(host);
    platform::SetWindowBackend(nullptr);
    BrivantTest::TearDown();
  }

  void Ticks(int count = 2) { platform::AdvanceClock(20 * count); }
  void Press(int x, int y, platform::MouseButton button = platform::MouseButton::Left) {
    platform::InjectButton(*window, button, true, x, y);
  }
  void Release(int x, int y, platform::MouseButton button = platform::MouseButton::Left) {
    platform::InjectButton(*window, button, false, x, y);
  }
  void Click(int x, int y, platform::MouseButton button = platform::MouseButton::Left) {
    Press(x, y, button);
    Release(x, y, button);
  }
  // A click in the middle of a control, with the keys held.
  void ClickOn(int index, platform::MouseButton button = platform::MouseButton::Left, bool shift = false) {
    const IBounds& b = Control(index)->drawBounds;
    platform::InjectKey(platform::kKeyShift, shift);
    Click((b.left + b.right) / 2, (b.top + b.bottom) / 2, button);
    platform::InjectKey(platform::kKeyShift, false);
    Ticks();
  }
  void Drag(int x, int y, int dx, int dy) {
    platform::InjectMouseMove(*window, x, y);
    Press(x, y);
    platform::InjectMouseMove(*window, x + dx, y + dy);
    Release(x + dx, y + dy);
  }
  IControl* Control(int index) const { return graphics->GetControl(index); }
  double Value(int index) const { return plugin->ParameterAt(index)->value; }
  // The control bound to the parameter (the nth of them), -1 without one.
  int BoundTo(int param, int nth = 0) const {
    for (int i = 0; i < graphics->ControlCount(); ++i)
      if (Control(i)->paramIndex == param && nth-- == 0) return i;
    return -1;
  }
  // A host's value, which the format wrapper also hands to the editor's controls, and a tick to
  // show it.
  void HostSets(int param, double plain) {
    product_signals::Set(*plugin, param, plain);
    graphics->ReceiveParameterValue(param, plain, false);
    Ticks();
  }

  BrivantPtr plugin;
  IGraphics* graphics = nullptr;
  platform::Window* host = nullptr;
  platform::Window* window = nullptr;
};
