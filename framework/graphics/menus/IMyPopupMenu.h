#pragma once
// A selector for an enumerated parameter: a press opens a menu of the parameter's value texts
// with the current one checked, and the chosen position becomes the value. The wheel steps one
// entry (away from the user to earlier entries). The image shows the value's frame, or with the
// menu look frame 2 while the menu is open and frame 1 otherwise.
#include <cstdint>

#include "framework/graphics/controls/IBitmapControlExt.h"
#include "framework/graphics/menus/IMenuList.h"

class IParamValue;

class IMyPopupMenu : public IBitmapControlExt {
 public:
  IMyPopupMenu(IFxBase* plug, int x, int y, int paramIndex, const ISkinImage& image, bool showImage = true,
               bool menuLook = false, bool leftButtonOnly = false);

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleWheel(int x, int y, const IMouseKeys& keys, int delta) override;
  bool Paint(IGraphics* graphics) override;

  int32_t selectorParamIndex;
  int32_t entryCount = 0;
  IMenuList menu;
  uint8_t showImage;
  uint8_t menuLook;
  uint8_t menuOpen = 0;
  uint8_t leftButtonOnly;

 protected:
  // Used by selectors that fill their menu on every opening.
  struct EmptyMenu {};
  IMyPopupMenu(IFxBase* plug, int x, int y, int paramIndex, const ISkinImage& image, bool showImage, bool menuLook,
               bool leftButtonOnly, EmptyMenu);
  // Called before the menu opens.
  virtual void RebuildMenu() {}
  // Where a menu with lines that are no entries (separators) shows entry k, and which entry its
  // item i is (-1 for none); without such lines the two are the same.
  virtual int ItemOfEntry(int k) const { return k; }
  virtual int EntryOfItem(int i) const { return i; }
  IParamValue* Parameter() const noexcept;
  int CurrentEntry() const noexcept;
  // The press's work: the menu when asked, then the value sent, the choice seen as held while it
  // is carried out and the button released afterwards (the menu took the release).
  void ChooseAndSend(bool showMenu);

 private:
  void ShowSelectorMenu();
};
