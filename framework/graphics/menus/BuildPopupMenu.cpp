/*
 * Walks a tree of menu lists in two matching passes: Build copies it into popup items with command
 * ids, and Find maps a chosen id back to its list and position. Both must number alike, so a
 * change to the counting in one needs the same change in the other. Find must also start from the
 * counter value Build started from, on an unchanged tree.
 */
#include "framework/graphics/menus/BuildPopupMenu.h"

#include <cstdio>

namespace {

bool Build(const IMenuList& list, int& counter, std::vector<platform::PopupMenuItem>& out, int depth) {
  // The main list is depth 0, so submenus down to depth 16 pass and depth 17 fails.
  if (depth > kMaxMenuDepth) return false;
  const int first = counter;
  // Reserves the whole list's ids before any submenu. A main list of 3 starting at 100 takes 100
  // to 102, and the submenu of its second item starts at 103.
  counter += list.ItemCount();
  for (int p = 0; p < list.ItemCount(); ++p) {
    const IMenuItem* item = list.ItemAt(p);
    platform::PopupMenuItem entry;
    const int flags = item->GetFlags();
    if (flags & IMenuItem::kSeparator) {
      entry.separator = true;
      out.push_back(std::move(entry));
      continue;
    }
    static const char* const kForms[] = {"%1d: %s", "%02d: %s", "%03d: %s"};
    const int mode = list.GetNumbering();
    // The seventh item is prefixed "7: ", "07: " or "007: " in modes 1 to 3; other modes show the
    // bare text.
    if (mode >= 1 && mode <= 3) {
      const char* text = item->GetText();
      // The first call only measures. The second writes into the resized label, its terminator
      // landing on the string's own.
      const int size = std::snprintf(nullptr, 0, kForms[mode - 1], p + 1, text);
      entry.label.resize(size_t(size > 0 ? size : 0));
      std::snprintf(entry.label.data(), entry.label.size() + 1, kForms[mode - 1], p + 1, text);
    } else {
      entry.label = item->GetText();
    }
    entry.checked = (flags & IMenuItem::kChecked) != 0;
    if (const IMenuList* submenu = item->GetSubmenu()) {
      entry.isSubmenu = true;
      // A failure leaves the items appended so far in out, so the caller must heed the result.
      if (!Build(*submenu, counter, entry.submenu, depth + 1)) return false;
    } else {
      entry.id = first + p;
      entry.greyed = (flags & IMenuItem::kGreyed) != 0;
      entry.disabled = (flags & IMenuItem::kDisabled) != 0;
    }
    out.push_back(std::move(entry));
  }
  return true;
}

IMenuList* Find(IMenuList& list, int id, int& counter, int& position, int depth) {
  if (depth > kMaxMenuDepth) return nullptr;
  const int first = counter;
  counter += list.ItemCount();
  if (id >= first && id < counter) {
    position = id - first;
    return &list;
  }
  // The counter is shared by reference, so a second submenu is numbered after the first one's
  // whole subtree, as in Build.
  for (int p = 0; p < list.ItemCount(); ++p)
    if (IMenuList* submenu = list.ItemAt(p)->GetSubmenu())
      if (IMenuList* found = Find(*submenu, id, counter, position, depth + 1)) return found;
  return nullptr;
}

}  // namespace

bool BuildPopupMenu(const IMenuList& list, int& counter, platform::PopupMenu& menu) {
  return Build(list, counter, menu.items, 0);
}

IMenuList* FindMenuForCommand(IMenuList& list, int commandId, int& counter, int& position) {
  return Find(list, commandId, counter, position, 0);
}
