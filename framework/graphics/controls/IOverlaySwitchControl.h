#pragma once
// A switch that, while off, draws nothing and takes clicks in its target area, and, while on,
// draws its frame and takes clicks on it: an overlay that a click elsewhere opens and a click on
// it closes. Presses step it as ISwitchControl does.
#include "framework/graphics/controls/ISwitchControl.h"

class IOverlaySwitchControl : public ISwitchControl {
 public:
  IOverlaySwitchControl(IFxBase* plug, int x, int y, int paramIndex, const ISkinImage& image, const IBounds& targetArea,
                        int blendMode = 0);

  // Also moves the hit bounds to where clicks belong for the value.
  bool Paint(IGraphics* graphics) override;

  IBounds targetArea;
};
