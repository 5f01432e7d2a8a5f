#pragma once
// The image control of editors that rescale: placed by the anchored layout of one frame at
// (x, y), so a GUI rescale moves and sizes it, and drawn from a copy of its unscaled image
// resampled for each scale. The inherited image is the drawn one.
#include "framework/graphics/controls/IBitmapControl.h"

class IBitmapControlExt : public IBitmapControl {
 public:
  IBitmapControlExt(IFxBase* plug, int x, int y, int paramIndex, const ISkinImage& image, int blendMode = 0);
  IBitmapControlExt(IFxBase* plug, int x, int y, const ISkinImage& image, int blendMode = 0);

  void SetScale(double scaleX, double scaleY) override;

  ISkinImage unscaledImage;
};
