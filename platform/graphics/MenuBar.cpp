/*
 * Lays out a row of titles once, then draws them, finds them by point or key, and runs their
 * popups. mTitles and mMenu.items share one index, which the lookups return and Track takes. Track
 * blocks while the popup is open and hands the chosen command back without running it.
 */
#include "platform/graphics/MenuBar.h"

#include <cctype>

#include "platform/graphics/Dialogs.h"
#include "platform/graphics/RasterDraw.h"
#include "platform/graphics/SystemLook.h"
#include "platform/graphics/Window.h"
#include "platform/graphics/WindowMessage.h"

namespace platform {
namespace {

constexpr int kTitlePadding = 9;
constexpr int kBarPadding = 4;

}  // namespace

// Measures from mMenu because menu has been moved from. With a line height of 13 the bar is 13 + 8
// + 1 = 22 high: titles span 1 to 20 and row 21 holds the bottom line.
MenuBar::MenuBar(PopupMenu menu) : mMenu(std::move(menu)), mHeight(look::Font().LineHeight() + 2 * kBarPadding + 1) {
  int x = 2;
  for (const PopupMenuItem& item : mMenu.items) {
    const int width = look::TextWidth(look::MenuText(item.label)) + 2 * kTitlePadding;
    mTitles.push_back({x, 1, x + width, mHeight - 2});
    x += width;
  }
}

Rect MenuBar::TitleRect(int index) const {
  return index >= 0 && index < int(mTitles.size()) ? mTitles[size_t(index)] : Rect{};
}

int MenuBar::TitleAt(int x, int y) const {
  for (size_t i = 0; i < mTitles.size(); ++i)
    if (mTitles[i].Contains(x, y)) return int(i);
  return -1;
}

int MenuBar::TitleWithMnemonic(int virtualKey) const {
  for (size_t i = 0; i < mMenu.items.size(); ++i) {
    const std::string& label = mMenu.items[i].label;
    // Stopping one short keeps k + 1 in range, so an empty label or a trailing "&" has no
    // mnemonic. "R&&D &Tools" skips the pair and answers to 'T'.
    for (size_t k = 0; k + 1 < label.size(); ++k) {
      if (label[k] != '&') continue;
      if (label[k + 1] == '&') {
        ++k;  // "&&" is an ampersand shown
        continue;
      }
      if (std::toupper(static_cast<unsigned char>(label[k + 1])) == virtualKey) return int(i);
      // Only the first single "&" of a label counts.
      break;
    }
  }
  return -1;
}

// True means the key named a title, even if its popup was dismissed or could not open; *command is
// then none. On false *command is left untouched, as with F10 on a bar without titles.
bool MenuBar::TrackMenuKey(Window& window, int virtualKey, std::optional<int>* command) const {
  const int title = virtualKey == kKeyF10 ? 0 : TitleWithMnemonic(virtualKey);
  if (title < 0 || title >= int(mTitles.size())) return false;
  *command = Track(window, title);
  return true;
}

void MenuBar::Show(Window& window, int lit) const {
  const int width = window.ClientRect().Width();
  auto drawing = RasterMemBitmap::Create(std::max(1, width), mHeight);
  if (!drawing) return;
  RasterFillRect(drawing.get(), 0, 0, width, mHeight, look::kFace, 1.0f, kRasterCopy);
  RasterFillRect(drawing.get(), 0, mHeight - 1, width, 1, look::kGroupFrame, 1.0f, kRasterCopy);
  for (size_t i = 0; i < mTitles.size(); ++i) {
    const PopupMenuItem& item = mMenu.items[i];
    const Rect r = mTitles[i];
    const bool on = int(i) == lit;
    if (on) RasterFillRect(drawing.get(), r.left, r.top, r.Width(), r.Height(), look::kHighlight, 1.0f, kRasterCopy);
    const uint32_t colour = item.greyed || item.disabled ? look::kGreyText : on ? look::kHighlightText : look::kText;
    look::DrawLabel(*drawing, look::MenuText(item.label), r, colour, kTextCentre);
  }
  window.Present(*drawing, {0, 0, width, mHeight});
}

std::optional<int> MenuBar::Track(Window& window, int index) const {
  if (index < 0 || index >= int(mTitles.size())) return std::nullopt;
  const PopupMenuItem& title = mMenu.items[size_t(index)];
  if (!title.isSubmenu || title.submenu.empty() || title.greyed || title.disabled) return std::nullopt;
  PopupMenu popup;
  popup.items = title.submenu;
  const Rect r = mTitles[size_t(index)];
  const Rect screen = window.ScreenRect();
  Show(window, index);
  // The popup covers the bar's bottom line: a window at (100, 50) with a 22-pixel bar opens its
  // first title, at x 2, at (102, 71).
  const std::optional<int> command = TrackPopupMenu(window, popup, screen.left + r.left, screen.top + mHeight - 1);
  Show(window);  // the caller runs the command once the title is plain again
  return command;
}

}  // namespace platform
