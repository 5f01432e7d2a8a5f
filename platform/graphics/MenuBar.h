#pragma once
// The menu bar of a top-level window, as a Windows dialog carries its menu resource: the titles
// of the menu's popups in a row across the top of the window, each opening its popup below it.
// Top-level windows here have no frame to hold a bar, so it is the top strip of the window's
// client area: the window has the bar drawn in its paint and hands it the clicks that land on it.
#include <optional>
#include <vector>

#include "platform/graphics/PopupMenu.h"
#include "platform/graphics/Rect.h"

namespace platform {

class Window;

class MenuBar {
 public:
  // Each item of the menu is a title with its popup (a submenu item).
  explicit MenuBar(PopupMenu menu);

  const PopupMenu& Menu() const noexcept { return mMenu; }
  int Height() const noexcept { return mHeight; }
  // Where a title stands in the window (empty for no such title), and the title at a point or -1.
  Rect TitleRect(int index) const;
  int TitleAt(int x, int y) const;
  // The title whose mnemonic (the letter after its "&") is the key, or -1: Alt with the key opens it.
  int TitleWithMnemonic(int virtualKey) const;

  // Draws the bar across the top of the window, one title lit (-1: none).
  void Show(Window& window, int lit = -1) const;
  // Opens a title's popup below it, the title lit while it is open: the chosen command, or none.
  std::optional<int> Track(Window& window, int index) const;
  // A menu key (WindowMsg::MenuKey) the bar's window heard: F10 opens the first title's popup,
  // Alt and a mnemonic that title's. False when the key names no title; else *command is the one
  // chosen, if any.
  bool TrackMenuKey(Window& window, int virtualKey, std::optional<int>* command) const;

 private:
  PopupMenu mMenu;
  std::vector<Rect> mTitles;
  int mHeight = 0;
};

}  // namespace platform
