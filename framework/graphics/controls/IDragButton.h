#pragma once
// An unbound two-frame image button that drives the product by a command code: held it shows
// its second frame; each drag and wheel step calls the plug-in's parameter-change operation with
// the code while the dragging or wheeling flag is set and the movement is stored for the product
// to read.
#include <cstdint>

#include "framework/graphics/controls/IBitmapControlExt.h"

class IDragButton : public IBitmapControlExt {
 public:
  IDragButton(IFxBase* plug, int x, int y, int32_t commandCode, const ISkinImage& image, int blendMode = 0);

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleRelease(int x, int y, const IMouseKeys& keys) override;
  void HandleDrag(int x, int y, int dx, int dy, const IMouseKeys& keys) override;
  void HandleWheel(int x, int y, const IMouseKeys& keys, int delta) override;

  // The release of the momentary buttons: the value returns to 0 and is sent.
  static void ReleaseMomentary(IControl& control);

  int32_t commandCode;
  int32_t movement = 0;  // the last drag's vertical movement, or the last wheel's notches
  bool dragging = false;
  bool wheeling = false;
};
