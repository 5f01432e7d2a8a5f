#pragma once
// Brivant's editor in a headless window, opened at 48 kHz as a host's editor view opens it.
#include "framework/graphics/testing/ProductEditorTest.h"
#include "products/Brivant/tests/BrivantTesting.h"

class BrivantEditorTest : public ProductEditorTest<BrivantTest> {
 public:
  BrivantEditorTest() : ProductEditorTest({100, 50, 2000, 1600}) {}

  void SetUp() override {
    ProductEditorTest::SetUp();
    if (HasFatalFailure()) return;
    plugin->IFxWrapper::Setup(48000, 512);
    Open();
  }

  // A click in the middle of a control, with shift held as asked, and the ticks that show it.
  void ClickShown(int index, platform::MouseButton button = platform::MouseButton::Left, bool shift = false) {
    ClickOn(index, button, shift);
    Ticks(2);
  }
  // A host's value, and the ticks that show it.
  void HostSets(int param, double plain) {
    SetFromHost(param, plain);
    Ticks(2);
  }
};
