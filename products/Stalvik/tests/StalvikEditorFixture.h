/*
 * Opens the editor before each test and looks up values sent to the host.
 */
#pragma once
// Stalvik's editor in a headless window, opened as a host's editor view opens it.
#include <vector>

#include "framework/graphics/testing/ProductEditorTest.h"
#include "products/Stalvik/tests/StalvikTesting.h"

class StalvikEditorTest : public ProductEditorTest<StalvikTest> {
 public:
  StalvikEditorTest() : ProductEditorTest({100, 50, 1000, 900}) {}

  void SetUp() override {
    ProductEditorTest::SetUp();
    // A fatal failure in the base returns only from there, so stop here too.
    if (HasFatalFailure()) return;
    Open();
  }

  bool HostHeard(int index, double plain) const {
    // Sent values are normalised, so compare in that form.
    const double normalised = plugin->ParameterAt(index)->PlainToNormalized(plain);
    for (const HostCall& call : plugin->Calls())
      if (call.kind == HostCallKind::SendValue && call.index == index && call.value == normalised) return true;
    return false;
  }
};
