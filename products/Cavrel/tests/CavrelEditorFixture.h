#pragma once
// Cavrel's editor in a headless window, opened as a host's view opens it, with a tone played
// through the instance for the needles to show.
#include <cmath>
#include <vector>

#include "framework/graphics/testing/ProductEditorTest.h"
#include "products/Cavrel/CavrelEditorLayout.h"
#include "products/Cavrel/tests/CavrelTesting.h"

class CavrelEditorTest : public ProductEditorTest<CavrelTest> {
 public:
  CavrelEditorTest() : ProductEditorTest({100, 50, 4000, 1400}) {}
  void SetUp() override {
    ProductEditorTest::SetUp();
    if (HasFatalFailure()) return;
    plugin->IFxWrapper::Setup(48000, 512);
    Open();
  }
  // A 1 kHz sine of the amplitude on both channels for seconds of audio, then the editor's tick.
  void PlayTone(double amplitude, double seconds = 1.0, double right = -1) {
    std::vector<double> left(512), other(512), out0(512), out1(512);
    double* inputs[] = {left.data(), other.data()};
    double* outputs[] = {out0.data(), out1.data()};
    const int blocks = int(seconds * 48000 / 512);
    for (int b = 0; b < blocks; ++b) {
      for (int i = 0; i < 512; ++i) {
        const double s = std::sin(2 * 3.141592653589793 * 1000 * double(played + i) / 48000);
        left[size_t(i)] = amplitude * s;
        other[size_t(i)] = (right < 0 ? amplitude : right) * s;
      }
      played += 512;
      plugin->ProcessDoubleBlock(inputs, 2, outputs, 2, 512);
    }
    Ticks(1);
  }
  void PaintAll() { graphics->PaintControls(IBounds(0, 0, graphics->width, graphics->height)); }
  // The controls by the indices the product keeps.
  IControl* Kept(int index) const { return graphics->GetControl(index); }

  long played = 0;
};
