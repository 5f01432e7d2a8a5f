#pragma once
// An on/off or multi-position switch placed by bounds: each press (and each double click) moves
// one frame on, past the last frame back to the first.
#include "framework/graphics/controls/IBitmapControl.h"

class ISwitchControl : public IBitmapControl {
 public:
  ISwitchControl(IFxBase* plug, int x, int y, int paramIndex, const ISkinImage& image, int blendMode = 0);

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
};
