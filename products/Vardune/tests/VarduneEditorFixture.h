#pragma once
// Vardune's editor in a headless window: opened and closed as a host's editor view does, with
// mouse input in editor pixels and the redraw timer advanced by hand.
#include "framework/graphics/core/IGraphics.h"
#include "platform/graphics/HeadlessBackend.h"
#include "platform/graphics/WindowInput.h"
#include "platform/graphics/WindowSystem.h"
#include "products/Vardune/tests/VarduneTesting.h"

class VarduneEditorTest : public VarduneTest {
 public:
  void SetUp() override {
    VarduneTest::SetUp();
    platform::SetWindowBackend(nullptr);
    host = platform::CreateWindow({nullptr, false, "HostWindow", {100, 50, 2400, 1500}, nullptr, nullptr});
    plugin = Make();
    ASSERT_NE(plugin, nullptr);
    graphics = plugin->editor;
    graphics->hoverHandling = true;
  }
  void TearDown() override {
    for (int key : {platform::kKeyShift, platform::kKeyControl, platform::kKeyAlt}) platform::InjectKey(key, false);
    if (window) Close();
    plugin.reset();
    platform::DestroyWindow(host);
    platform::SetWindowBackend(nullptr);
    VarduneTest::TearDown();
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
  void Drag(int x, int y, int dx, int dy) {
    platform::InjectMouseMove(*window, x, y);
    platform::InjectButton(*window, platform::MouseButton::Left, true, x, y);
    platform::InjectMouseMove(*window, x + dx, y + dy);
    platform::InjectButton(*window, platform::MouseButton::Left, false, x + dx, y + dy);
  }
  double Value(int index) const { return plugin->ParameterAt(index)->value; }
  // A host's change of a parameter, in plain units, shown by the editor as the wrappers show it.
  void SetFromHost(int index, double plain) {
    const double normalised = plugin->ParameterAt(index)->PlainToNormalized(plain);
    plugin->SetParameterFromHost(index, normalised);
    graphics->ReceiveParameterValue(index, normalised, true);
  }

  VardunePtr plugin;
  IGraphics* graphics = nullptr;
  platform::Window* host = nullptr;
  platform::Window* window = nullptr;
};
