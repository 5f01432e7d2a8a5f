#pragma once
// The selectors that change the editor itself (its GUI scale, its theme), built and drawn as
// IMyPopupMenu. Any mouse button opens the menu, whatever the left-button-only flag says, and
// the value goes to the plug-in as the user's choice, held while it is carried out
// (RunSelectorMenu, as IHeldChoice holds a menu's choice), so the product answers it as an edit
// made in the editor: with a rescale or a rebuild that it leaves for its refresh tick, since the
// control handling the press must outlive it. The wheel changes nothing.
#include "framework/graphics/menus/IMyPopupMenu.h"

class IEditorSettingMenu : public IMyPopupMenu {
 public:
  using IMyPopupMenu::IMyPopupMenu;

  void HandlePress(int x, int y, const IMouseKeys& keys) override;
  void HandleWheel(int, int, const IMouseKeys&, int) override {}
};
