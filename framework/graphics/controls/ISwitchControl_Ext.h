#pragma once
// The switch of editors that rescale: each press moves one frame on, past the last frame back
// to the first; double clicks change nothing.
#include "framework/graphics/controls/IBitmapControlExt.h"

class ISwitchControl_Ext : public IBitmapControlExt {
 public:
  ISwitchControl_Ext(IFxBase* plug, int x, int y, int paramIndex, const ISkinImage& image, int blendMode = 0);

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleDoubleClick(int x, int y, const IMouseKeys& keys) override;
};
