#pragma once
// A momentary button: while held it shows its last frame (value 1) and a press reports its
// command code to the plug-in; a negative code reports nothing.
#include <cstdint>

#include "framework/graphics/controls/IBitmapControlExt.h"

class IClickControl : public IBitmapControlExt {
 public:
  IClickControl(IFxBase* plug, int x, int y, int32_t commandCode, const ISkinImage& image);

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleRelease(int x, int y, const IMouseKeys& keys) override;
  void HandleDoubleClick(int x, int y, const IMouseKeys& keys) override;

  int32_t commandCode;
};
