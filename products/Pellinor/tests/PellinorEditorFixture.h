#pragma once
// Pellinor's editor in a headless window: opened and closed as a host's editor view does, with
// mouse input in editor pixels and the redraw timer advanced by hand.
#include "framework/graphics/core/IGraphics.h"
#include "platform/graphics/HeadlessBackend.h"
#include "platform/graphics/WindowInput.h"
#include "platform/graphics/WindowSystem.h"
#include "products/Pellinor/tests/PellinorTesting.h"

class PellinorEditorTest : public PellinorTest {
 public:
  void SetUp() override {
    PellinorTest::SetUp();
    platform::SetWindowBackend(nullptr);
    host = platform::CreateWindow({nullptr, false, "HostWindow", {100, 50, 2000, 1400}, nullptr, nullptr});
    plugin = Make();
    ASSERT_NE(plugin, nullptr);
    graphics = plugin->editor;
  }
  void TearDown() override {
    for (int key : {platform::kKeyShift, platform::kKeyControl, platform::kKeyAlt}) platform::InjectKey(key, false);
    if (window) Close();
    plugin.reset();
    platform::DestroyWindow(host);
    platform::SetWindowBackend(nullptr);
    PellinorTest::TearDown();
  }

  void Open() {
    window = graphics->OpenWindow(host);
    ASSERT_NE(window, nullptr);
    plugin->GuiOpened();
  }
  void Close() {
    plugin->GuiClosing();
    graphics->CloseWindow();
    window = nullptr;
  }
  void Ticks(int count) { platform::AdvanceClock(20 * count); }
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
  void Drag(int x, int y, int dx, int dy) {
    platform::InjectMouseMove(*window, x, y);
    Press(x, y);
    platform::InjectMouseMove(*window, x + dx, y + dy);
    Release(x + dx, y + dy);
  }
  void Wheel(int x, int y, int notches) {
    platform::InjectMouseMove(*window, x, y);
    platform::InjectWheel(*window, x, y, notches * 120);
  }
  void Hover(int x, int y) { platform::InjectMouseMove(*window, x, y); }
  platform::HeadlessBackend& Backend() { return *platform::Headless(); }
  IControl* Control(int index) const { return graphics->GetControl(index); }
  double Value(int index) const { return plugin->ParameterAt(index)->value; }
  // A host's change of a parameter, in plain units, shown by the editor as the wrappers show it.
  void SetFromHost(int index, double plain) {
    const double normalised = plugin->ParameterAt(index)->PlainToNormalized(plain);
    plugin->SetParameterFromHost(index, normalised);
    graphics->ReceiveParameterValue(index, normalised, true);
  }

  PellinorPtr plugin;
  IGraphics* graphics = nullptr;
  platform::Window* host = nullptr;
  platform::Window* window = nullptr;
};
