/*
 * Builds and changes the item list of a popup menu. The text and separator calls create an item
 * and pass it to the first AddItem, the one place that inserts and settles ownership. Checks go
 * through ItemAt and tolerate an index without an item.
 */
#include "framework/graphics/menus/IMenuList.h"

#include <new>

IMenuList::~IMenuList() { DeleteItems(); }

IMenuItem* IMenuList::AddItem(IMenuItem* item, int position) noexcept {
  // Also catches a failed allocation in the calls below, which use the non-throwing new.
  if (!item) return nullptr;
  void* added = position < 0 ? mItems.Append(item) : mItems.InsertAt(position, item);
  if (!added) {
    // The caller has given the item away, so a failed insert must free it here.
    delete item;
    return nullptr;
  }
  return item;
}

IMenuItem* IMenuList::AddItem(const char* text, int position, int flags) noexcept {
  return AddItem(new (std::nothrow) IMenuItem(text, nullptr, flags), position);
}

IMenuItem* IMenuList::AddTextItem(const char* text, int position, IMenuList* submenu) noexcept {
  return AddItem(new (std::nothrow) IMenuItem(text, submenu, 0), position);
}

const char* IMenuList::ItemText(int index) const noexcept {
  const IMenuItem* item = ItemAt(index);
  return item ? item->GetText() : "";
}

IMenuItem* IMenuList::AddSeparator(int position) noexcept {
  return AddItem(new (std::nothrow) IMenuItem(nullptr, nullptr, IMenuItem::kSeparator), position);
}

bool IMenuList::SetItemChecked(int index, bool checked) noexcept {
  IMenuItem* item = ItemAt(index);
  if (!item) return false;
  item->SetChecked(checked);
  return true;
}

void IMenuList::CheckOnly(int index) noexcept {
  // No index matches -1, so that value clears every check mark.
  for (int i = 0; i < ItemCount(); ++i) ItemAt(i)->SetChecked(i == index);
}

bool IMenuList::IsItemChecked(int index) const noexcept {
  const IMenuItem* item = ItemAt(index);
  return item && item->IsChecked();
}
