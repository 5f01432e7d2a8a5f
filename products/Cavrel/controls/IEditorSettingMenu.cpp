/*
 * Answers a press with ChooseAndSend(true), ignoring its position and keys.
 */
#include "products/Cavrel/controls/IEditorSettingMenu.h"

void IEditorSettingMenu::HandlePress(int, int, const IMouseKeys&) { ChooseAndSend(true); }
