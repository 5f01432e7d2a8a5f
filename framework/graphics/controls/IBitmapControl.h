#pragma once
// An image whose frame follows the value (frame 1 at 0, the last frame at 1), placed by bounds
// of one frame at (x, y). It keeps its place and image on a GUI rescale.
#include "framework/graphics/core/IControl.h"
#include "framework/graphics/core/ISkinImage.h"

class IBitmapControl : public IControl {
 public:
  IBitmapControl(IFxBase* plug, int x, int y, int paramIndex, const ISkinImage& image, int blendMode = 0);
  IBitmapControl(IFxBase* plug, int x, int y, const ISkinImage& image, int blendMode = 0);

  bool Paint(IGraphics* graphics) override;

  ISkinImage image;

 protected:
  // For the extended image controls: placed by the layout of one frame at (x, y).
  IBitmapControl(IFxBase* plug, const IResizeLayout& layout, int paramIndex, const ISkinImage& image, int blendMode);
};
