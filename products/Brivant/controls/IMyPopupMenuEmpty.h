#pragma once
// An invisible hotspot over artwork of the background that opens the menu of its parameter's
// value texts; the chosen entry becomes the value, the wheel steps one entry (one notch away
// from the user selects the previous one). With rightClickOnly the menu opens only for a right
// press or a left one with Shift.
#include "framework/graphics/core/IControl.h"
#include "framework/graphics/menus/IMenuList.h"

class IMyPopupMenuEmpty : public IControl {
 public:
  IMyPopupMenuEmpty(IFxBase* plug, const IBounds& bounds, int paramIndex, bool rightClickOnly);

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleWheel(int x, int y, const IMouseKeys& keys, int delta) override;
  bool Paint(IGraphics*) override { return true; }

  void ShowMenu();

  int itemCount = 0;
  IMenuList menu;
  bool rightClickOnly;
};
