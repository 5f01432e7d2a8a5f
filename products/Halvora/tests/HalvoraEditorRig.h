#pragma once
// Halvora with its editor in a headless window: a per-process data folder, clicks and wheel
// turns at editor pixels, redraw ticks on the window system's clock, scripted dialogs and
// snapshots of the window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "framework/graphics/core/IGraphicsWin.h"
#include "framework/graphics/vector/ITextControl_SVG1.h"
#include "platform/graphics/HeadlessBackend.h"
#include "platform/graphics/Window.h"
#include "platform/graphics/WindowInput.h"
#include "platform/graphics/WindowSystem.h"
#include "products/Halvora/tests/HalvoraRig.h"

class HalvoraEditorTest : public ::testing::Test {
protected:
  void SetUp() override {
    root = std::filesystem::temp_directory_path() / ("qf-halvora-editor-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    setenv("XDG_DATA_HOME", root.c_str(), 1);
    platform::SetWindowBackend(nullptr);
    host = platform::CreateWindow({nullptr, false, "HostWindow", {0, 0, 2600, 1400}, nullptr, nullptr});
    rig = std::make_unique<HalvoraRig>();
  }
  void TearDown() override {
    if (editor()) editor()->CloseWindow();
    rig.reset();
    platform::DestroyWindow(host);
    platform::SetWindowBackend(nullptr);
    std::filesystem::remove_all(root);
  }

  Halvora& fx() { return *rig->fx; }
  IGraphicsWin* editor() { return rig ? static_cast<IGraphicsWin*>(rig->fx->editor) : nullptr; }
  void Open() {
    window = editor()->OpenWindow(host);
    ASSERT_NE(window, nullptr);
    fx().GuiOpened();
    Tick();
  }
  // One redraw tick (the refresh tick, then the paint).
  void Tick(int ticks = 1) {
    for (int i = 0; i < ticks; ++i) platform::AdvanceClock(17);
  }
  void Click(int x, int y) {
    platform::InjectButton(*window, platform::MouseButton::Left, true, x, y);
    platform::InjectButton(*window, platform::MouseButton::Left, false, x, y);
  }
  void Wheel(int x, int y, int delta) { platform::InjectWheel(*window, x, y, delta); }
  // A command code sent with the mouse button held, as the editor's buttons send it.
  void Command(int code) {
    editor()->mouseDown = true;
    fx().ApplyParameterChange(code);
    editor()->mouseDown = false;
  }
  // A host's parameter change, which the wrapper also shows on the editor's controls.
  void Set(int index, double plain) {
    rig->Set(index, plain);
    editor()->ReceiveParameterValue(index, fx().ParameterAt(index)->PlainToNormalized(plain), true);
  }
  platform::HeadlessBackend& Backend() { return *platform::Headless(); }
  std::string Text(int controlIndex) {
    auto* text = dynamic_cast<ITextControl_SVG1*>(editor()->GetControl(controlIndex));
    return text ? text->text.Get() : "<none>";
  }
  bool Hidden(int controlIndex) { return editor()->GetControl(controlIndex)->hidden; }
  // Paints everything and writes the window to the temporary folder.
  void Shot(const std::string& name) {
    editor()->RefreshAllControls(false);
    Tick();
    const std::string path = (std::filesystem::temp_directory_path() / ("halvora_" + name + ".png")).string();
    ASSERT_TRUE(platform::SaveWindowPng(*window, path));
    std::printf("saved %s\n", path.c_str());
  }

  std::filesystem::path root;
  platform::Window* host = nullptr;
  platform::Window* window = nullptr;
  std::unique_ptr<HalvoraRig> rig;
};
