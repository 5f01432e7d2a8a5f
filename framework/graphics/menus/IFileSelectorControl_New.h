#pragma once
// A file selector drawn from a two-frame image: the second frame while the dialog is open.
// Placed at a position with the size of one frame; a save dialog unless told otherwise.
#include "framework/graphics/core/ISkinImage.h"
#include "framework/graphics/menus/IFileSelectorBase.h"

class IFileSelectorControl_New : public IFileSelectorBase {
 public:
  IFileSelectorControl_New(IFxBase* plug, int x, int y, int32_t notifyAfter, int32_t notifyBefore,
                           const ISkinImage& image, const char* folder, const char* extension);

  void SetScale(double scaleX, double scaleY) override;
  bool Paint(IGraphics* graphics) override;

  ISkinImage image;        // the drawn one, resampled for the GUI scale
  ISkinImage sourceImage;  // unscaled
};
