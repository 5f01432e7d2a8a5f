#pragma once
// A multi-position image switch that steps both ways: a left click moves one frame on (past the
// last back to the first), a right click one frame back (before the first on to the last).
#include "framework/graphics/controls/IBitmapControl.h"

class ISwitchControl2 : public IBitmapControl {
 public:
  using IBitmapControl::IBitmapControl;

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
};
