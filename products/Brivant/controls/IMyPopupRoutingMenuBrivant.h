#pragma once
// The module selector of one routing position: its face shows the module there (one frame per
// module). A press first hands its click code to the plug-in (which shows the module's page),
// then opens the list of modules (with rightClickMenu only for a right press); the chosen one
// becomes the position's value. The wheel steps through the modules without a menu.
#include <cstdint>

#include "framework/graphics/core/IControl.h"
#include "framework/graphics/core/ISkinImage.h"
#include "framework/graphics/menus/IMenuList.h"

class IMyPopupRoutingMenuBrivant : public IControl {
 public:
  IMyPopupRoutingMenuBrivant(IFxBase* plug, int x, int y, int paramIndex, int32_t clickCode, const ISkinImage& image,
                             bool drawn, bool openFrameMode, bool rightClickMenu);

  void SetScale(double scaleX, double scaleY) override;
  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleWheel(int x, int y, const IMouseKeys& keys, int delta) override;
  bool Paint(IGraphics* graphics) override;

  void ShowMenu();

  ISkinImage image, imageUnscaled;
  int32_t clickCode;
  int itemCount = 0;
  IMenuList menu;
  bool drawn;
  bool openFrameMode;  // frame 2 while the menu is open, frame 1 otherwise
  bool menuOpen = false;
  bool rightClickMenu;
};
