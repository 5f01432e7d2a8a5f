#pragma once
// A plug-in with an editor on the headless window system for the control library: the skin
// images the art generator drew for these tests are embedded under ids 201 and up, input is
// injected into the editor window, and the plug-in records every command code it receives
// together with what the test asks it to read from the controls at that moment.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "framework/core/testing/RecordingWrapper.h"
#include "framework/graphics/core/IControl.h"
#include "framework/graphics/core/IGraphicsWin.h"
#include "platform/graphics/HeadlessBackend.h"
#include "platform/graphics/WindowInput.h"
#include "platform/graphics/WindowSystem.h"
#include "platform/os/Module.h"

enum ControlParam { kCtlGain, kCtlMode, kCtlFreq, kCtlAmount, kCtlSwitch, kCtlOne, kNumControlParams };
// Command codes lie above the parameters.
inline constexpr int kFirstCode = 100;

enum ControlImage {
  kImgStrip1 = 201, kImgStrip2, kImgStrip3, kImgStrip4, kImgStrip4h, kImgKnob60, kImgBar, kImgBarBack, kImgMarker,
  kImgButton, kImgHandle, kImgRadio, kImgValueBox,
};

class ControlPlug : public RecordingWrapper {
 public:
  ControlPlug() : RecordingWrapper(kNumControlParams, "2-2", 0, kFormatVST3) {
    ParameterAt(kCtlGain)->DefineDouble("Gain", 0.0, -12.0, 12.0, 0.1, "dB");
    ParameterAt(kCtlMode)->DefineEnum("Mode", 0, 4);
    const char* modes[] = {"Off", "Low", "Mid", "High"};
    for (int i = 0; i < 4; ++i) ParameterAt(kCtlMode)->AddValueText(i, modes[i]);
    ParameterAt(kCtlFreq)->DefineDouble("Freq", 1000.0, -100.0, 20000.0, 0.01, "Hz");
    ParameterAt(kCtlAmount)->DefineDouble("Amount", 2.0, 0.0, 10.0, 0.01);
    ParameterAt(kCtlSwitch)->DefineBool("Switch", false);
    ParameterAt(kCtlOne)->DefineEnum("One", 0, 1);
    ParameterAt(kCtlOne)->AddValueText(0, "Only");
  }
  void ApplyParameterChange(int index) override {
    changes.push_back(index);
    if (onChange) onChange(index);
  }
  std::vector<int> Codes() const {
    std::vector<int> codes;
    for (int c : changes)
      if (c >= kFirstCode) codes.push_back(c);
    return codes;
  }

  std::vector<int> changes;
  std::function<void(int)> onChange;
};

// The editor of a product of the test's choosing (ControlFixture: ControlPlug's), 300 x 200
// with a background panel, its window open in a host window at (100, 50) on the screen.
template <class Plug>
class ProductControlFixture : public ::testing::Test {
 public:
  static constexpr int kWidth = 300;
  static constexpr int kHeight = 200;

  void SetUp() override {
    platform::SetWindowBackend(nullptr);
    host = platform::CreateWindow({nullptr, false, "HostWindow", {100, 50, 500, 350}, nullptr, nullptr});
    ASSERT_NE(host, nullptr);
    plug = new Plug();
    editor = new IGraphicsWin(plug, kWidth, kHeight, 25);
    editor->moduleHandle = platform::ThisModule();
    editor->AddBackgroundPanel(IArgbColour(255, 30, 30, 60));
    plug->ConnectGraphics(editor);
    window = editor->OpenWindow(host);
    ASSERT_NE(window, nullptr);
  }

  void TearDown() override {
    delete plug;
    platform::DestroyWindow(host);
    for (int key : {platform::kKeyShift, platform::kKeyControl, platform::kKeyAlt}) platform::InjectKey(key, false);
    platform::SetWindowBackend(nullptr);
  }

  template <class C>
  C* Add(C* control) {
    editor->AddControl(control);
    return control;
  }
  ISkinImage Image(int id, int frames = 1, bool horizontal = false) {
    return editor->LoadSkinImage(id, "image.png", frames, horizontal);
  }

  void Click(int x, int y, platform::MouseButton button = platform::MouseButton::Left) {
    platform::InjectButton(*window, button, true, x, y);
    platform::InjectButton(*window, button, false, x, y);
  }
  void DoubleClick(int x, int y) {
    platform::InjectDoubleClick(*window, x, y);
    platform::InjectButton(*window, platform::MouseButton::Left, false, x, y);
  }
  void Keys(bool shift, bool control, bool alt) {
    platform::InjectKey(platform::kKeyShift, shift);
    platform::InjectKey(platform::kKeyControl, control);
    platform::InjectKey(platform::kKeyAlt, alt);
  }
  // Paints the whole editor into its drawing bitmap.
  void PaintAll() {
    editor->drawArea = IBounds(0, 0, kWidth, kHeight);
    editor->PaintControls(editor->drawArea);
  }
  uint32_t DrawnAt(int x, int y) const { return editor->DrawBitmap()->Pixel(x, y); }
  platform::HeadlessBackend& Backend() { return *platform::Headless(); }

  platform::Window* host = nullptr;
  platform::Window* window = nullptr;
  Plug* plug = nullptr;
  IGraphicsWin* editor = nullptr;
};

using ControlFixture = ProductControlFixture<ControlPlug>;
