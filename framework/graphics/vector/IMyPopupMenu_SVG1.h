#pragma once
// A vector-drawn selector: the picture with the current value text as its label; a press opens the menu
// of the parameter's value texts (built once, at construction) and the chosen entry becomes the
// value. The wheel steps one entry, away from the user to earlier entries.
#include <cstdint>

#include "framework/graphics/core/IControl.h"
#include "framework/graphics/menus/IMenuList.h"
#include "framework/graphics/vector/VectorArt.h"

class IParamValue;

class IMyPopupMenu_SVG1 : public IControl {
 public:
  static constexpr int kMaxEntryText = 20;

  IMyPopupMenu_SVG1(IFxBase* plug, const IBounds& bounds, int paramIndex, VectorArt* shape);
  IMyPopupMenu_SVG1(IFxBase* plug, const IResizeLayout& layout, int paramIndex, VectorArt* shape);

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleRelease(int, int, const IMouseKeys&) override {}
  void HandleDrag(int, int, int, int, const IMouseKeys&) override {}
  void HandleWheel(int x, int y, const IMouseKeys& keys, int delta) override;
  bool Paint(IGraphics* graphics) override;

  VectorArt* shape;  // not owned
  IParamValue* param;  // the bound parameter, null when there is none
  int32_t entryCount = 0;
  IMenuList menu;

 protected:
  // Shows the menu and takes the chosen entry as the value; true when one was chosen.
  bool ShowMenu();
  int CurrentEntry() const noexcept;
};

// The GUI-scale selector: bound to parameter 0, its choice handed straight to the plug-in;
// no wheel.
class IMyPopupMenuGUIScale_SVG1 : public IMyPopupMenu_SVG1 {
 public:
  IMyPopupMenuGUIScale_SVG1(IFxBase* plug, const IBounds& bounds, VectorArt* shape);

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleWheel(int, int, const IMouseKeys&, int) override {}
};
