#pragma once
// Stalvik's editor in a headless window: opened and closed as a host's editor view does, with
// mouse input in editor pixels and the redraw timer advanced by hand.
#include <vector>

#include "framework/graphics/core/IControl.h"
#include "framework/graphics/core/IGraphics.h"
#include "platform/graphics/HeadlessBackend.h"
#include "platform/graphics/WindowInput.h"
#include "platform/graphics/WindowSystem.h"
#include "products/Stalvik/tests/StalvikTesting.h"

class StalvikEditorTest : public StalvikTest {
 public:
  void SetUp() override {
    StalvikTest::SetUp();
    platform::SetWindowBackend(nullptr);
    host = platform::CreateWindow({nullptr, false, "HostWindow", {100, 50, 1000, 900}, nullptr, nullptr});
    plugin = Make();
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
    StalvikTest::TearDown();
  }

  void Ticks(int count) { platform::AdvanceClock(20 * count); }
  void Press(int x, int y, platform::MouseButton button = platform::MouseButton::Left) {
    platform::InjectButton(*window, button, true, x, y);
  }
  void Release(int x, int y, platform::MouseButton button = platform::MouseButton::Left) {
    platform::InjectButton(*window, button, false, x, y);
  }
  void Click(int x, int y) {
    Press(x, y);
    Release(x, y);
  }
  void Drag(int x, int y, int dx, int dy) {
    platform::InjectMouseMove(*window, x, y);
    Press(x, y);
    platform::InjectMouseMove(*window, x + dx, y + dy);
    Release(x + dx, y + dy);
  }
  double Value(int index) const { return plugin->ParameterAt(index)->value; }
  // The host's record of one parameter: each edit's begin, values and end in order.
  std::vector<HostCallKind> EditCalls(int index) const {
    std::vector<HostCallKind> kinds;
    for (const HostCall& call : plugin->Calls())
      if ((call.kind == HostCallKind::BeginEdit || call.kind == HostCallKind::SendValue ||
           call.kind == HostCallKind::EndEdit) &&
          call.index == index)
        kinds.push_back(call.kind);
    return kinds;
  }
  bool HostHeard(int index, double plain) const {
    const double normalised = plugin->ParameterAt(index)->PlainToNormalized(plain);
    for (const HostCall& call : plugin->Calls())
      if (call.kind == HostCallKind::SendValue && call.index == index && call.value == normalised) return true;
    return false;
  }

  StalvikPtr plugin;
  IGraphics* graphics = nullptr;
  platform::Window* host = nullptr;
  platform::Window* window = nullptr;
};
