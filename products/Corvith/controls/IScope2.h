#pragma once
// The step-response scope: over its image, the compressor's output for its test burst (full
// scale at the top, silence at the bottom) against time in ms, labelled at the start, the middle
// and the end of the test. It draws the last curve the plug-in finished; the plug-in computes the
// curves away from the editor (a long test is seconds of audio). Unbound.
#include "framework/graphics/controls/IBitmapControl.h"
#include "framework/graphics/core/IArgbColour.h"
#include "products/Corvith/dsp/CorvithScopeCurves.h"

class IScope2 : public IBitmapControl {
 public:
  // response (owned by the plug-in) holds what is drawn.
  IScope2(IFxBase* plug, int x, int y, const ISkinImage& image, const ScopeCurve* response);

  bool Paint(IGraphics* graphics) override;

  int PlotBottom() const noexcept { return plotTop + 2 * (plotHeight / 2); }

  int fontSize = 11;
  int plotLeft, plotTop, plotWidth, plotHeight;
  IArgbColour textColour{255, 255, 255, 255}, responseColour{191, 223, 223, 223};
  const ScopeCurve* response;
};
