#pragma once
// A popup menu as the window system shows it: labels as shown, command ids chosen by the
// caller, and the item states. A submenu item opens its own items and has no command.
#include <string>
#include <vector>

namespace platform {

struct PopupMenuItem {
  std::string label;
  int id = -1;  // command id of a plain item
  bool separator = false;
  bool greyed = false;
  bool disabled = false;
  bool checked = false;
  bool isSubmenu = false;
  std::vector<PopupMenuItem> submenu;

  // A plain item whose command can be chosen.
  bool Choosable() const noexcept { return !separator && !isSubmenu && !greyed && !disabled; }
};

struct PopupMenu {
  std::vector<PopupMenuItem> items;
  int minWidth = 0;  // pixels: a drop-down list's popup is as wide as the list at least
};

}  // namespace platform
