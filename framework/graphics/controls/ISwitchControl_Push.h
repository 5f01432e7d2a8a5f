#pragma once
// A momentary two-frame image button bound to a parameter: 1 while held, back to 0 when released
// (also when the release happens outside it), each sent to the plug-in.
#include "framework/graphics/controls/IBitmapControl.h"

class ISwitchControl_Push : public IBitmapControl {
 public:
  using IBitmapControl::IBitmapControl;

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleRelease(int x, int y, const IMouseKeys& keys) override;
};
