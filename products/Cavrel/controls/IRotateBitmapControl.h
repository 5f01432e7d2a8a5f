#pragma once
// A meter needle: one image turned about the middle of its bottom edge by its value, 0 tilting
// it 45 degrees left of upright, 0.5 upright and 1 45 degrees right. Bound to no parameter: the
// plug-in sets the value (ReceiveValue, or IGraphics::SetControlValue from another thread).
// Placed and rescaled as IBitmapControlExt, so its image is resampled for each GUI scale.
//
// A needle image is mostly transparent; only the part that holds pixels (and a thin margin) is
// turned and drawn, cut from the image once for each image it draws: the columns symmetric about
// the centre and the rows down to the bottom edge, so that the pivot stays where it is on the
// whole image and what lands is what the whole image gives.
#include <cstdint>
#include <memory>

#include "framework/graphics/controls/IBitmapControlExt.h"

class IRotateBitmapControl : public IBitmapControlExt {
 public:
  IRotateBitmapControl(IFxBase* plug, int x, int y, const ISkinImage& image, int blendMode = 0);
  ~IRotateBitmapControl() override;

  void SetScale(double scaleX, double scaleY) override;
  bool Paint(IGraphics* graphics) override;

  // The pivot below the image's centre: half the drawn height, taken at each paint.
  int32_t pivotOffset = 0;

 private:
  void TrimImage();

  std::unique_ptr<platform::RasterMemBitmap> mTrimmed;  // null: nothing to draw
  const platform::RasterBitmap* mTrimmedFrom = nullptr;
  int mTrimLeft = 0;
  int mTrimTop = 0;  // even, so the pivot's offset stays whole
};
