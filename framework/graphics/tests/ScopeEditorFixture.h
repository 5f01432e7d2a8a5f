#pragma once
// The display in a headless editor of the twelve-band test product (EqTestProduct), over the
// whole 872 x 450 editor on a dark panel, driven by injected mouse input.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "framework/graphics/core/IGraphicsWin.h"
#include "framework/graphics/scope/IScope.h"
#include "framework/graphics/tests/EqTestProduct.h"
#include "platform/graphics/HeadlessBackend.h"
#include "platform/graphics/WindowInput.h"
#include "platform/graphics/WindowSystem.h"

class ScopeEditorFixture : public ::testing::Test {
 public:
  using P = EqTestProduct;
  static constexpr uint32_t kPanel = 0x101215;  // the panel beneath the display

  // A band equaliser's display in its own form, or the spectral-dynamics one.
  explicit ScopeEditorFixture(bool bandEq = false) : mBandEq(bandEq) {}

  void SetUp() override {
    platform::SetWindowBackend(nullptr);
    host = platform::CreateWindow({nullptr, false, "HostWindow", {100, 50, 1200, 700}, nullptr, nullptr});
    plug = new EqTestProduct(mBandEq);
    editor = new IGraphicsWin(plug, 872, 450, 25);
    editor->hoverHandling = true;
    editor->AddBackgroundPanel(IArgbColour(255, 16, 18, 21));
    scope = plug->MakeScope(editor, IBounds(0, 0, 872, 450));
    plug->ConnectGraphics(editor);
    window = editor->OpenWindow(host);
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    delete plug;
    platform::DestroyWindow(host);
    for (int key : {platform::kKeyShift, platform::kKeyControl}) platform::InjectKey(key, false);
    platform::SetWindowBackend(nullptr);
  }

  // Handle centres of the default bands (type peak, 0 dB): 100 Hz, 200 Hz, 400 Hz, 800 Hz, ...
  int BandX(int b) const { return scope->handleX[b]; }
  int BandY(int b) const { return scope->handleY[b]; }
  void Click(int x, int y, platform::MouseButton button = platform::MouseButton::Left) {
    platform::InjectButton(*window, button, true, x, y);
    platform::InjectButton(*window, button, false, x, y);
  }
  void Wheel(int x, int y, int notches) { platform::InjectWheel(*window, x, y, notches * 120); }
  void Ticks(int count) { platform::AdvanceClock(40 * count); }
  // The whole editor painted afresh.
  const platform::RasterBitmap& Repaint() {
    editor->GetControl(0)->needsRedraw = true;
    scope->needsRedraw = true;
    Ticks(1);
    return *editor->DrawBitmap();
  }
  uint32_t DrawnAt(int x, int y) { return editor->DrawBitmap()->Pixel(x, y) & 0xffffff; }
  // The row of column x that differs most from the panel.
  static int StrongestRow(const platform::RasterBitmap& bitmap, int x, int top, int bottom) {
    int best = -1, bestDifference = 0;
    for (int y = top; y < bottom; ++y) {
      const uint32_t p = bitmap.Pixel(x, y);
      const int d = std::abs(int((p >> 16) & 255) - 0x10) + std::abs(int((p >> 8) & 255) - 0x12) +
                    std::abs(int(p & 255) - 0x15);
      if (d > bestDifference) best = y, bestDifference = d;
    }
    return best;
  }
  platform::HeadlessBackend& Backend() { return *platform::Headless(); }
  const P::Event& Last() const {
    static const P::Event kNone{"none", -9, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    return plug->events.empty() ? kNone : plug->events.back();
  }
  // Normalised values the host received for a parameter, in order.
  std::vector<double> Sent(int index) const {
    std::vector<double> values;
    for (const HostCall& call : plug->CallsOf(HostCallKind::SendValue))
      if (call.index == index) values.push_back(call.value);
    return values;
  }
  // The menu's notification; the release the menu took reaches the display before it.
  const P::Event& MenuEvent() const {
    for (const P::Event& e : plug->events)
      if (e.kind == "menu") return e;
    return Last();
  }
  std::vector<std::string> Labels(const std::vector<platform::PopupMenuItem>& items) const {
    std::vector<std::string> labels;
    for (const platform::PopupMenuItem& item : items) labels.push_back(item.separator ? "-" : item.label);
    return labels;
  }

  platform::Window* host = nullptr;
  platform::Window* window = nullptr;
  EqTestProduct* plug = nullptr;
  IGraphicsWin* editor = nullptr;
  IScope* scope = nullptr;

 private:
  bool mBandEq;
};
