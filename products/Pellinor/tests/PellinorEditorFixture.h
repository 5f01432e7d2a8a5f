#pragma once
// Pellinor's editor in a headless window; each test opens it (Open) as a host's editor view does.
#include "framework/graphics/testing/ProductEditorTest.h"
#include "products/Pellinor/tests/PellinorTesting.h"

class PellinorEditorTest : public ProductEditorTest<PellinorTest> {
 public:
  PellinorEditorTest() : ProductEditorTest({100, 50, 2000, 1400}) {}
};
