#pragma once
// Turns an IMenuList into the window system's popup menu and finds the list a chosen command
// belongs to. Command ids are handed out list by list, depth first: a list's items take the
// ids first, first + 1, ... by position (separators and submenu items count), and the counter
// moves past the whole list before any of its submenus is numbered.
#include "framework/graphics/menus/IMenuList.h"
#include "platform/graphics/PopupMenu.h"

// Appends the items of list to menu, counter holding the list's first id (and afterwards the
// next free id). False for a menu whose submenus nest deeper than kMaxMenuDepth (a list that
// holds itself, for one).
inline constexpr int kMaxMenuDepth = 16;
bool BuildPopupMenu(const IMenuList& list, int& counter, platform::PopupMenu& menu);

// The list, main list or submenu, that holds the item with that command id, and its position;
// null when no item has it.
IMenuList* FindMenuForCommand(IMenuList& list, int commandId, int& counter, int& position);
