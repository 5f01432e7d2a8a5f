#pragma once
// For Gantrel's editor cases: an instance set up at 48 kHz in blocks of 512, its editor open in
// a host's window of its size and ticked once.
#include "framework/graphics/testing/ProductEditorTest.h"
#include "products/Gantrel/tests/GantrelTesting.h"

class GantrelEditorTest : public ProductEditorTest<GantrelTest> {
 public:
  GantrelEditorTest() : ProductEditorTest({100, 50, 100 + Gantrel::kEditorWidth, 50 + Gantrel::kEditorHeight}) {}
  void SetUp() override {
    ProductEditorTest::SetUp();
    if (HasFatalFailure()) return;
    plugin->IFxWrapper::Setup(48000, 512);
    Open();
    Ticks(1);
  }
};
