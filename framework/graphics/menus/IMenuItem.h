/*
 * Holds what a menu needs to know about one entry. The flags are bits of one integer, so an entry
 * can be greyed and checked at once. A submenu is a plain pointer and has to outlive its use by
 * the menu.
 */
#pragma once
// One entry of a popup menu: its text, an optional submenu (not owned) and its flags.
#include "framework/core/HeapString.h"

class IMenuList;

class IMenuItem {
public:
  enum Flags { kGreyed = 1, kDisabled = 2, kChecked = 4, kSeparator = 8 };

  explicit IMenuItem(const char* text = nullptr, IMenuList* submenu = nullptr, int flags = 0) noexcept
      : mText(text), mSubmenu(submenu), mFlags(flags) {}
  IMenuItem(const IMenuItem&) = delete;
  IMenuItem& operator=(const IMenuItem&) = delete;

  const char* GetText() const noexcept { return mText.Get(); }
  bool SetText(const char* text) noexcept { return mText.Set(text); }
  IMenuList* GetSubmenu() const noexcept { return mSubmenu; }
  void SetSubmenu(IMenuList* submenu) noexcept { mSubmenu = submenu; }
  int GetFlags() const noexcept { return mFlags; }
  // Replaces all flags together, so a check mark missing from the new value is lost.
  void SetFlags(int flags) noexcept { mFlags = flags; }
  bool IsChecked() const noexcept { return (mFlags & kChecked) != 0; }
  // Touches the check bit alone: unchecking flags of 5 (greyed and checked) leaves 1.
  void SetChecked(bool checked) noexcept { mFlags = checked ? mFlags | kChecked : mFlags & ~kChecked; }
  bool IsSeparator() const noexcept { return (mFlags & kSeparator) != 0; }

private:
  HeapString mText;
  IMenuList* mSubmenu;
  int mFlags;
};
