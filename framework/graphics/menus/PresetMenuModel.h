#pragma once
// What the preset menus share: the menu of the program slots and the reading of slot 0. Slot 0
// is the working slot, slots 1 to the factory count hold the factory presets and the slots
// after them the user presets.
#include "framework/core/HeapString.h"
#include "framework/core/SplitPath.h"
#include "framework/graphics/menus/IMenuList.h"

class IFxBase;

// A text of the same length in which every byte that is no ASCII letter or digit is a blank.
HeapString ReplaceNonAlphanumeric(const char* text);

// A path in its folder, name and extension.
struct PresetPathParts {
  char folder[kSplitPathOutputSize] = {};
  char name[kSplitPathOutputSize] = {};
  char extension[kSplitPathOutputSize] = {};
  explicit PresetPathParts(const char* path) noexcept { SplitPath(path, folder, name, extension); }
};

struct PresetMenuModel {
  // Fixed places of the main menu.
  enum { kLoad = 0, kReset = 1, kSave = 3, kSaveDefault = 4, kFactory = 6 };

  // "Load Preset...", "Reset to Default", a separator, "Save Preset...", "Save as Default", a
  // separator, the "Factory" submenu and, when there are user presets, the "User" one (after a
  // separator of its own when asked). The last chosen slot carries the check mark.
  void Build(const IFxBase& plug, int factoryCount, int lastChosen, bool separatedUser) noexcept;
  // The slot of a chosen submenu entry, -1 when the chosen menu is no preset list.
  int ChosenSlot(const IMenuList* chosen, int factoryCount) const noexcept;

  IMenuList main, factory, user;
};

// Reads slot 0 back (all parameters, or only those stored with presets) as a host's state is
// loaded (IFxBase::LoadWholeState), keeping its name, and tells the host.
void ReloadSlotZero(IFxBase& plug, bool selective);
