#pragma once
// A draggable marker line over the height of an image (the image itself is not drawn). It
// tells the plug-in through its command code: while the dragging flag is set the drag position
// ((y - top) / image height, not clamped) is new; while the wheel flag is set the wheel step
// (notches, positive towards the user) is. The plug-in moves the marker by setting the value.
#include <cstdint>

#include "framework/graphics/controls/IBitmapControlExt.h"
#include "framework/graphics/core/IArgbColour.h"

class IBitmapControlSlider2 : public IBitmapControlExt {
 public:
  IBitmapControlSlider2(IFxBase* plug, int x, int y, const ISkinImage& image, int32_t commandCode,
                        const IArgbColour& markerColour, int blendMode = 0);

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleDrag(int x, int y, int dx, int dy, const IMouseKeys& keys) override;
  void HandleDoubleClick(int x, int y, const IMouseKeys& keys) override;
  void HandleWheel(int x, int y, const IMouseKeys& keys, int delta) override;
  bool Paint(IGraphics* graphics) override;

  int32_t commandCode;
  int32_t wheelStep = 0;
  double dragPosition = 0.0;
  uint8_t dragging = 0;
  uint8_t wheeling = 0;
  IArgbColour markerColour;
};
