#pragma once
// A product's editor in a headless window, for the product's tests: opened and closed as a host's
// editor view does, mouse and key input in editor pixels, the redraw timer advanced by hand, and
// what the host heard of the user's edits. ProductTest is the product's own fixture: it gives
// each test its application-data folder and makes instances as a host does (a static Make()).
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/testing/HostCall.h"
#include "framework/graphics/core/IControl.h"
#include "framework/graphics/core/IGraphics.h"
#include "framework/graphics/testing/PicturePath.h"
#include "platform/graphics/RasterPng.h"
#include "platform/graphics/HeadlessBackend.h"
#include "platform/graphics/WindowInput.h"
#include "platform/graphics/WindowSystem.h"

// A control bound to a parameter: a press enters the value it is set to, as a switch's click or a
// menu's choice does while the button is held (ProductEditorTest::UserSets).
class ValueProbe : public IControl {
 public:
  ValueProbe(IFxBase* plug, const IBounds& bounds, int param) : IControl(plug, bounds, param) {}
  void HandlePress(int, int, const IMouseKeys&) override {
    value = target;
    RefreshValue(true);
  }
  bool Paint(IGraphics*) override { return true; }
  double target = 0;
};

template <class ProductTest>
class ProductEditorTest : public ProductTest {
 public:
  using PluginPtr = decltype(ProductTest::Make());

  // The host window the editor opens in, on the screen.
  explicit ProductEditorTest(const platform::Rect& hostRect) : mHostRect(hostRect) {}

  void SetUp() override {
    ProductTest::SetUp();
    platform::SetWindowBackend(nullptr);
    host = platform::CreateWindow({nullptr, false, "HostWindow", mHostRect, nullptr, nullptr});
    plugin = ProductTest::Make();
    ASSERT_NE(plugin, nullptr);
    graphics = plugin->editor;
  }
  void TearDown() override {
    for (const std::string& path : mRemovedAtEnd) std::filesystem::remove(path);
    for (int key : {platform::kKeyShift, platform::kKeyControl, platform::kKeyAlt}) platform::InjectKey(key, false);
    if (window) Close();
    plugin.reset();
    platform::DestroyWindow(host);
    platform::SetWindowBackend(nullptr);
    ProductTest::TearDown();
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
  // The user's edit of parameter index to plain through a control of the editor at `at` (a free
  // place of the window), pressed there; hidden afterwards.
  void UserSets(int index, double plain, const IBounds& at) {
    auto* probe = new ValueProbe(plugin.get(), at, index);
    graphics->AddControl(probe);
    probe->target = plugin->ParameterAt(index)->PlainToNormalized(plain);
    Click((at.left + at.right) / 2, (at.top + at.bottom) / 2);
    probe->SetHidden(true);
  }
  // Editor timer ticks of 20 ms on the window system's clock.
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
  // A click in the middle of a control, with shift held for it when asked.
  void ClickOn(int index, platform::MouseButton button = platform::MouseButton::Left, bool shift = false) {
    const IBounds& b = Control(index)->drawBounds;
    platform::InjectKey(platform::kKeyShift, shift);
    Click((b.left + b.right) / 2, (b.top + b.bottom) / 2, button);
    platform::InjectKey(platform::kKeyShift, false);
  }
  void Drag(int x, int y, int dx, int dy) {
    Hover(x, y);
    Press(x, y);
    Hover(x + dx, y + dy);
    Release(x + dx, y + dy);
  }
  void Wheel(int x, int y, int notches) {
    Hover(x, y);
    platform::InjectWheel(*window, x, y, notches * 120);
  }
  void Hover(int x, int y) { platform::InjectMouseMove(*window, x, y); }
  void Hold(int key, bool down) { platform::InjectKey(key, down); }
  platform::HeadlessBackend& Backend() { return *platform::Headless(); }

  IControl* Control(int index) const { return graphics->GetControl(index); }
  // The control bound to the parameter (the nth of them), -1 without one.
  int BoundTo(int param, int nth = 0) const {
    for (int i = 0; i < graphics->ControlCount(); ++i)
      if (Control(i)->paramIndex == param && nth-- == 0) return i;
    return -1;
  }
  double Value(int index) const { return plugin->ParameterAt(index)->LoadValue(); }
  // A host's change of a parameter, in plain units, shown by the editor as the wrappers show it.
  void SetFromHost(int index, double plain) {
    const double normalised = plugin->ParameterAt(index)->PlainToNormalized(plain);
    plugin->SetParameterFromHost(index, normalised);
    graphics->ReceiveParameterValue(index, normalised, true);
  }
  // Pink noise with a tone (of amplitude 0.1 times level) through the instance as it is set up,
  // 96 blocks of 512, the editor ticking every eighth block as a host's timer does.
  void PlayNoiseAndTone(double level) {
    std::vector<double> in0(512), in1(512), out0(512), out1(512);
    double* inputs[] = {in0.data(), in1.data()};
    double* outputs[] = {out0.data(), out1.data()};
    uint32_t seed = 1;
    double pink = 0;
    for (int block = 0; block < 96; ++block) {
      for (int i = 0; i < 512; ++i) {
        seed = seed * 1664525u + 1013904223u;
        pink = 0.98 * pink + 0.02 * (seed / 4294967296.0 - 0.5);
        in0[size_t(i)] = in1[size_t(i)] = level * (2.0 * pink + 0.1 * std::sin(0.0654 * (block * 512 + i)));
      }
      plugin->ProcessDoubleBlock(inputs, 2, outputs, 2, 512);
      if (block % 8 == 7) Ticks(1);
    }
  }
  // `cycle` again and again while another thread processes a sine in blocks of 256 as a host
  // does: 20 times, and on until blocks ran meanwhile (a loaded machine may start the audio
  // thread late); a fatal failure in a cycle ends the cycles.
  template <class Cycle>
  void RepeatWhileAudioRuns(Cycle cycle) {
    std::atomic<bool> running{true};
    std::atomic<int> blocks{0};
    std::thread audio([&] {
      std::vector<double> in0(256), in1(256), out0(256), out1(256);
      double* inputs[] = {in0.data(), in1.data()};
      double* outputs[] = {out0.data(), out1.data()};
      for (int n = 0; running; ++n) {
        for (int i = 0; i < 256; ++i) in0[size_t(i)] = in1[size_t(i)] = 0.25 * std::sin(0.05 * (n * 256 + i));
        plugin->ProcessDoubleBlock(inputs, 2, outputs, 2, 256);
        ++blocks;
      }
    });
    for (int n = 0; (n < 20 || blocks.load() == 0) && !::testing::Test::HasFatalFailure(); ++n) cycle();
    running = false;
    audio.join();
    EXPECT_GT(blocks.load(), 0);
  }
  // The whole editor painted and saved as a PNG for a look, where PicturePath puts it; the path
  // printed.
  bool SavePicture(const char* name) {
    graphics->PaintControls(IBounds(0, 0, graphics->width, graphics->height));
    const std::string path = PicturePath(this->dataFolder, name);
    std::printf("saved %s\n", path.c_str());
    return platform::RasterSavePng(*graphics->DrawBitmap(), path);
  }
  // A file of that name in the plug-in file's folder (the test program's here), as a developer's
  // tool writes it there: none before, and removed again when the case ends.
  std::string PluginFolderFile(const char* name) {
    HeapString folder;
    graphics->GetPluginPath(&folder);
    const std::string path = std::string(folder.Get()) + "/" + name;
    std::filesystem::remove(path);
    mRemovedAtEnd.push_back(path);
    return path;
  }
  // The host's record of one parameter: each edit's begin, values and end in order.
  std::vector<HostCallKind> EditCalls(int index) const { return EditCallKinds(plugin->Calls(), index); }

  PluginPtr plugin;
  IGraphics* graphics = nullptr;
  platform::Window* host = nullptr;
  platform::Window* window = nullptr;

 private:
  platform::Rect mHostRect;
  std::vector<std::string> mRemovedAtEnd;
};
