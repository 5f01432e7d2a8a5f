#pragma once
// A momentary two-frame image button bound to a parameter: 1 while held, back to 0 when released
// (also when the release happens outside it), each sent to the plug-in within the press's one
// edit. Frame 1 shows it released, frame 2 held; it follows the GUI scale as IBitmapControlExt.
#include "framework/graphics/controls/IBitmapControlExt.h"

class ISwitchControl_Push : public IBitmapControlExt {
 public:
  using IBitmapControlExt::IBitmapControlExt;

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleRelease(int x, int y, const IMouseKeys& keys) override;
};
