#pragma once
// Drevik's editor in a headless window, opened as a host's editor view opens it.
#include "framework/graphics/testing/ProductEditorTest.h"
#include "products/Drevik/tests/DrevikTesting.h"

class DrevikEditorTest : public ProductEditorTest<DrevikTest> {
 public:
  DrevikEditorTest() : ProductEditorTest({100, 50, 1200, 400}) {}

  void SetUp() override {
    ProductEditorTest::SetUp();
    if (HasFatalFailure()) return;
    plugin->IFxWrapper::Setup(48000, 480);
    Open();
  }
  // Seconds of a constant on both channels, then two editor ticks: the meters show what the
  // audio thread published last.
  void Play(double seconds, double level) {
    RunBlocks(*plugin, Channels(2, std::vector<double>(size_t(seconds * 48000), level)), 2, 480);
    Ticks(2);
  }
};
