#pragma once
// Corvith's editor in a headless window, set up at 48 kHz: its controls as the layout places
// them, audio played through the instance with the editor ticking after it, and the scopes'
// curves waited for.
#include <chrono>
#include <thread>
#include <vector>

#include "framework/graphics/controls/IClickControl.h"
#include "framework/graphics/controls/ITextControl.h"
#include "framework/graphics/testing/ProductEditorTest.h"
#include "products/Corvith/tests/CorvithTesting.h"

class CorvithEditorTest : public ProductEditorTest<CorvithTest> {
 public:
  CorvithEditorTest() : ProductEditorTest({100, 50, 764, 512}) {}

  void SetUp() override {
    ProductEditorTest::SetUp();
    if (HasFatalFailure()) return;
    plugin->IFxWrapper::Setup(48000, 512);
    Open();
    for (int i = 0; i < graphics->ControlCount(); ++i)
      if (auto* click = dynamic_cast<IClickControl*>(Control(i)))
        if (click->commandCode == corvith::kCommandMakeUpFromPeak) makeUpButton = i;
    meterButton = plugin->meterControls.bar[kGainReductionMeter];
  }

  const char* Text(int index) const { return static_cast<ITextControl*>(Control(index))->text.Get(); }
  // Blocks of the signal on both main inputs, then the editor's ticks that show what they left.
  product_signals::Channels Play(const std::vector<double>& x) {
    const product_signals::Channels out = product_signals::RunBlocks(*plugin, {x, x}, 2, 512);
    Ticks(2);
    return out;
  }
  // Ticks until the background tick has finished a step response whose test ends at endMs;
  // false when none came.
  bool AwaitStepResponse(double endMs) {
    for (int i = 0; i < 3000; ++i) {
      Ticks(1);
      const ScopeCurve& c = plugin->stepResponse;
      if (c.count == ScopeCurve::kPoints && c.x[c.count - 1] > endMs - 5 && c.x[c.count - 1] <= endMs) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  void PaintAll() { graphics->PaintControls(IBounds(0, 0, graphics->width, graphics->height)); }

  int makeUpButton = -1, meterButton = -1;
};
