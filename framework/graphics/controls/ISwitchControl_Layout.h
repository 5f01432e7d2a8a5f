#pragma once
// An image switch that steps through its frames on each press, after the last back to the
// first, and hands the new value straight to the plug-in (the editor's layout choice).
#include "framework/graphics/controls/IBitmapControlExt.h"

class ISwitchControl_Layout : public IBitmapControlExt {
 public:
  ISwitchControl_Layout(IFxBase* plug, int x, int y, int paramIndex, const ISkinImage& image);

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleDoubleClick(int, int, const IMouseKeys&) override {}
};
