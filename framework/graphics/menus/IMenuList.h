#pragma once
// A popup menu: its numbering mode, the index chosen in it (-1 until a popup reports a choice
// here) and its items, which it owns. Submenus hung on items belong to whoever made them.
#include "framework/core/PointerList.h"
#include "framework/graphics/menus/IMenuItem.h"

class IMenuList {
public:
  // 0 shows texts as they are; 1, 2 and 3 prefix the 1-based position as "%1d: ", "%02d: ", "%03d: ".
  enum Numbering { kPlain = 0, kNumbered = 1, kNumbered2 = 2, kNumbered3 = 3 };

  IMenuList() noexcept = default;
  ~IMenuList();
  IMenuList(const IMenuList&) = delete;
  IMenuList& operator=(const IMenuList&) = delete;

  // Position -1 appends; another position inserts there (clamped to the list), the later items
  // moving up. Each returns the item, or null (nothing added) when the list cannot grow.
  // The list takes the item in every case: one it could not add is deleted.
  IMenuItem* AddItem(IMenuItem* item, int position = -1) noexcept;
  IMenuItem* AddItem(const char* text, int position = -1, int flags = 0) noexcept;
  // An item of the text with flags 0 and the submenu (or none).
  IMenuItem* AddTextItem(const char* text, int position = -1, IMenuList* submenu = nullptr) noexcept;
  IMenuItem* AddSubmenuItem(const char* text, IMenuList* submenu) noexcept { return AddTextItem(text, -1, submenu); }
  IMenuItem* AddSeparator(int position = -1) noexcept;

  IMenuItem* ItemAt(int index) const noexcept { return mItems.At<IMenuItem>(index); }
  int ItemCount() const noexcept { return mItems.Count(); }
  // The item's text; "" for an item without one and for an index that names no item.
  const char* ItemText(int index) const noexcept;
  bool SetItemChecked(int index, bool checked) noexcept;
  // Checks the item at index and unchecks every other one; an index outside unchecks all.
  void CheckOnly(int index) noexcept;
  bool IsItemChecked(int index) const noexcept;
  void DeleteItems() noexcept { mItems.DeleteAll<IMenuItem>(); }

  int GetNumbering() const noexcept { return mNumbering; }
  // Modes other than the four leave the mode as it is.
  void SetNumberingMode(int numbering) noexcept {
    if (numbering >= kPlain && numbering <= kNumbered3) mNumbering = numbering;
  }
  int GetChosenIndex() const noexcept { return mChosen; }
  void SetChosenIndex(int index) noexcept { mChosen = index; }

private:
  int mNumbering = kPlain;
  int mChosen = -1;
  [[maybe_unused]] int mReserved = 0;  // kept in the record; the menu code does not use it
  PointerList mItems;
};
