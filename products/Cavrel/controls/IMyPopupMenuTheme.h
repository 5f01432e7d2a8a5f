#pragma once
// The theme selector: an IEditorSettingMenu of the product's theme parameter.
#include "products/Cavrel/controls/IEditorSettingMenu.h"

class IMyPopupMenuTheme final : public IEditorSettingMenu {
 public:
  using IEditorSettingMenu::IEditorSettingMenu;
};
