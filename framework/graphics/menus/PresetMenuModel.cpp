/*
 * Fills the preset menus from the program slots, translates a submenu position back into a slot,
 * and reloads the working slot. Build and ChosenSlot must be given the same factoryCount, or the
 * user positions lead to wrong slots.
 */
#include "framework/graphics/menus/PresetMenuModel.h"

#include <string>

#include "framework/core/IFxBase.h"

namespace {

bool IsAsciiAlphanumeric(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

HeapString ReplaceNonAlphanumeric(const char* text) {
  std::string replaced(text ? text : "");
  for (char& c : replaced)
    if (!IsAsciiAlphanumeric(static_cast<unsigned char>(c))) c = ' ';
  return HeapString(replaced.c_str());
}

void PresetMenuModel::Build(const IFxBase& plug, int factoryCount, int lastChosen, bool separatedUser) noexcept {
  main.DeleteItems();
  factory.DeleteItems();
  user.DeleteItems();
  main.AddItem("Load Preset...");
  main.AddItem("Reset to Default");
  main.AddSeparator();
  main.AddItem("Save Preset...");
  main.AddItem("Save as Default");
  const int n = plug.NumPresets();
  // Slot 0 is left out, so submenu positions start at slot 1.
  for (int i = 1; i < n; ++i)
    (i <= factoryCount ? factory : user).AddItem(plug.PresetName(i), -1, i == lastChosen ? IMenuItem::kChecked : 0);
  main.AddSeparator();
  main.AddSubmenuItem("Factory", &factory);
  // Slots 1 to n - 1 hold presets, so user presets exist only if the factory ones do not fill
  // them.
  if (factoryCount < n - 1) {
    if (separatedUser) main.AddSeparator();
    main.AddSubmenuItem("User", &user);
  }
}

int PresetMenuModel::ChosenSlot(const IMenuList* chosen, int factoryCount) const noexcept {
  if (chosen == &factory) return chosen->GetChosenIndex() + 1;
  // With 20 factory presets, user position 0 is slot 21.
  if (chosen == &user) return chosen->GetChosenIndex() + factoryCount + 1;
  return -1;
}

void ReloadSlotZero(IFxBase& plug, bool selective) {
  // Saved before the load and put back after it, so the load cannot leave another name in the
  // slot.
  const HeapString name(plug.PresetName(0));
  plug.LoadWholeState([&] { return plug.SelectPreset(0, selective); });
  plug.SetPresetName(0, name.Get());
  plug.RequestHostRefresh();
  plug.ReportAllValuesToHost();
}
