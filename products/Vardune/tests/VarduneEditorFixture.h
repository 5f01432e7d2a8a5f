#pragma once
// Vardune's editor in a headless window, with the pointer's hovering handled; each test opens it
// (Open) as a host's editor view does.
#include "framework/graphics/testing/ProductEditorTest.h"
#include "products/Vardune/tests/VarduneTesting.h"

class VarduneEditorTest : public ProductEditorTest<VarduneTest> {
 public:
  VarduneEditorTest() : ProductEditorTest({100, 50, 2400, 1500}) {}

  void SetUp() override {
    ProductEditorTest::SetUp();
    if (HasFatalFailure()) return;
    graphics->hoverHandling = true;
  }
};
