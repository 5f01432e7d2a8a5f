#pragma once
// For Nyssar's editor tests: an instance set up at 48 kHz with its editor open in a headless host
// window, the controls by their place in the list, and the phase meter's picture.
#include "framework/graphics/testing/ProductEditorTest.h"
#include "products/Nyssar/meter/IPhaseMeter.h"
#include "products/Nyssar/tests/NyssarTesting.h"

// The controls by their index in the editor's list.
enum NyssarControl : int {
  kCtlMono2StereoKnob = 5,
  kCtlPanKnob = 9,
  kCtlFirstPanButton = 10,  // the commands' order
  kCtlSpectralPanSlider = 25,
  kCtlPhaseMeter = 28,
  kCtlCorrelationBar = 30,
  kCtlCorrelationText = 31,
  kCtlDisplayCover = 32,
  kCtlDisplaySwitch = 33,
  kControlCount = 34,
};

class NyssarEditorTest : public ProductEditorTest<NyssarTest> {
 public:
  NyssarEditorTest() : ProductEditorTest({100, 50, 400, 760}) {}
  void SetUp() override {
    ProductEditorTest::SetUp();
    if (HasFatalFailure()) return;
    plugin->IFxWrapper::Setup(48000, 512);
    Open();
  }
  IPhaseMeter& Meter() const { return *static_cast<IPhaseMeter*>(Control(kCtlPhaseMeter)); }
  void PaintAll() { graphics->PaintControls(IBounds(0, 0, graphics->width, graphics->height)); }
  // Points handed over as the audio thread hands them, then one paint of the meter.
  void PaintPoints(const std::vector<std::pair<double, double>>& frames) {
    int position = plugin->phasePoints.BeginAppend();
    const int start = position;
    for (const auto& [left, right] : frames) plugin->phasePoints.Append(position, left, right);
    plugin->phasePoints.EndAppend(start, position);
    graphics->PaintControls(Meter().drawBounds);
  }
  // The picture's pixel nearest to a place in display pixels.
  uint32_t PictureAt(double x, double y) const { return Meter().picture->Pixel(int(x + 0.5), int(y + 0.5)); }
};
