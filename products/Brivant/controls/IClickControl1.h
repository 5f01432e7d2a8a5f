#pragma once
// A button of the routing column: a press hands its click code to the plug-in and leaves the
// value alone; the plug-in sets the value (0 frame 1, 1 frame 2) to show the module's state.
#include <cstdint>

#include "framework/graphics/controls/IBitmapControlExt.h"

class IClickControl1 : public IBitmapControlExt {
 public:
  IClickControl1(IFxBase* plug, int x, int y, int32_t clickCode, const ISkinImage& image);

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleRelease(int x, int y, const IMouseKeys& keys) override;

  int32_t clickCode;  // below 0 nothing is passed on
};
