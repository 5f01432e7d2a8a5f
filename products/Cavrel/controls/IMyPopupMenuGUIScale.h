#pragma once
// The GUI-scale selector: an IEditorSettingMenu of the product's scale parameter.
#include "products/Cavrel/controls/IEditorSettingMenu.h"

class IMyPopupMenuGUIScale final : public IEditorSettingMenu {
 public:
  using IEditorSettingMenu::IEditorSettingMenu;
};
