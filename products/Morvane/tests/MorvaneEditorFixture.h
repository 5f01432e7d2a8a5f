#pragma once
// Morvane's editor in a headless window, opened as a host's editor view opens it, with the
// pointer's hovering handled.
#include <vector>

#include "framework/graphics/scope/IScope.h"
#include "framework/graphics/testing/ProductEditorTest.h"
#include "products/Morvane/tests/MorvaneTesting.h"

class MorvaneEditorTest : public ProductEditorTest<MorvaneTest> {
 public:
  MorvaneEditorTest() : ProductEditorTest({100, 50, 2000, 1000}) {}

  void SetUp() override {
    ProductEditorTest::SetUp();
    if (HasFatalFailure()) return;
    graphics->hoverHandling = true;
    Open();
  }

  // True when the record is one or more whole edits, each with at least one value.
  static bool WholeEdits(const std::vector<HostCallKind>& kinds) {
    if (kinds.empty()) return false;
    bool open = false, valued = false;
    for (HostCallKind kind : kinds) {
      if (kind == HostCallKind::BeginEdit) {
        if (open) return false;
        open = true, valued = false;
      } else if (kind == HostCallKind::SendValue) {
        if (!open) return false;
        valued = true;
      } else {
        if (!open || !valued) return false;
        open = false;
      }
    }
    return !open;
  }
};
