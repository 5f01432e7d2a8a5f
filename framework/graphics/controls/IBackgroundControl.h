#pragma once
// The editor's background image: unbound, it ignores presses and double clicks.
#include "framework/graphics/controls/IBitmapControlExt.h"

class IBackgroundControl : public IBitmapControlExt {
 public:
  IBackgroundControl(IFxBase* plug, int x, int y, const ISkinImage& image, int blendMode = 0);

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleDoubleClick(int x, int y, const IMouseKeys& keys) override;
};
