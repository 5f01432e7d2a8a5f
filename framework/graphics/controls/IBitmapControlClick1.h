#pragma once
// A level bar: the background image, and over it as much of the foreground as the value covers,
// from the top edge down or, with fill-from-bottom, from the bottom edge up. A press reports the
// command code to the plug-in, whatever its sign.
#include <cstdint>

#include "framework/graphics/controls/IBitmapControlExt.h"

class IBitmapControlClick1 : public IBitmapControlExt {
 public:
  IBitmapControlClick1(IFxBase* plug, int x, int y, int32_t commandCode, const ISkinImage& foreground,
                       const ISkinImage& background, bool fillFromBottom, int blendMode = 0);

  void SetScale(double scaleX, double scaleY) override;
  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  bool Paint(IGraphics* graphics) override;

  int32_t commandCode;
  IBounds paintBounds;  // of the foreground, from the last paint
  ISkinImage background;
  uint8_t fillFromBottom;
  ISkinImage unscaledBackground;
};
