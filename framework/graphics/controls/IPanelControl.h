#pragma once
// A rectangle filled with one colour; the editor's plain background.
#include "framework/graphics/core/IArgbColour.h"
#include "framework/graphics/core/IControl.h"

class IPanelControl : public IControl {
 public:
  IPanelControl(IFxBase* plug, const IBounds& bounds, const IArgbColour& colour,
                const IBlendSpec& blend = IBlendSpec());
  bool Paint(IGraphics* graphics) override;

  IArgbColour colour;
};
