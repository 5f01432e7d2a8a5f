// The back end's own windows: popup menus, the tooltip and the message box, drawn with the raster
// kit; they run modal loops of their own while the window-system clock keeps going.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/graphics/RasterCachedFont.h"
#include "platform/graphics/RasterDraw.h"
#include "platform/graphics/SystemLook.h"
#include "platform/graphics/Tooltip.h"
#include "platform/graphics/UrlOpener.h"
#include "platform/graphics/Window.h"
#include "platform/graphics/WindowSystem.h"
#include "platform/os/Clock.h"
#include "platform/x11/X11Internal.h"

namespace platform {
namespace {

// Selected on every popup window. Key presses matter for the framed box, which takes them without
// a grab, and exposures tell the modal loops when to put the picture again.
constexpr uint32_t kPopupEvents = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS |
                                  XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION |
                                  XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
constexpr int kItemHeight = 20;
constexpr int kSeparatorHeight = 7;
// The same numbers that VirtualKeyOf gives for the arrow keys.
constexpr unsigned kKeyUp = 38, kKeyDown = 40, kKeyLeft = 37, kKeyRight = 39;

using look::DrawLabel;
using look::TextWidth;

// One open level of a menu: its items, their rows and the highlighted one.
struct MenuLevel {
  // Points into the caller's menu tree, which must outlive the level.
  const std::vector<PopupMenuItem>* items;
  // In the popup's own coordinates, one per item with separators included, so an index serves both
  // rows and items.
  std::vector<Rect> rows;
  // -1 while no row is highlighted.
  int highlight = -1;
  // Owned here: removing a level from the stack destroys its window.
  std::unique_ptr<X11Backend::Popup> popup;

  // Takes root coordinates and shifts them by the popup's position. The border around the rows
  // belongs to no row and gives -1.
  int RowAt(int rootX, int rootY) const {
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].Contains(rootX - popup->x, rootY - popup->y)) return int(i);
    return -1;
  }
  // A greyed or disabled row passes too: it can hold the highlight index, but Paint does not light
  // it.
  bool Selectable(int i) const { return i >= 0 && !(*items)[size_t(i)].separator; }
};

// Stacks the rows and finds the popup's size. Item, separator, item give rows at 2 to 22, 22 to 29
// and 29 to 49, and a height of 51.
void Layout(MenuLevel& level, int minWidth, int& width, int& height) {
  width = std::max(80, minWidth);
  int y = 2;
  for (const PopupMenuItem& item : *level.items) {
    const int h = item.separator ? kSeparatorHeight : kItemHeight;
    level.rows.push_back({2, y, 0, y + h});
    y += h;
    // Paint leaves a label width - 44: 2 of margin and 22 for the check mark on the left, 18 for
    // the arrow and 2 of margin on the right. The 48 adds 4 to spare.
    if (!item.separator) width = std::max(width, TextWidth(look::MenuText(item.label)) + 48);
  }
  // The right edges wait for this second pass because the widest label is known only after all
  // items are measured.
  for (Rect& r : level.rows) r.right = width - 2;
  height = y + 2;
}

// Redraws the whole level into its bitmap and puts it on screen, so it must be called after each
// change of highlight.
void Paint(MenuLevel& level) {
  RasterBitmap& b = *level.popup->bitmap;
  RasterFillRect(&b, 0, 0, b.Width(), b.Height(), look::kFace, 1.0f, kRasterCopy);
  RasterRoundedRect(&b, 0, 0, b.Width(), b.Height(), 0, look::kFrame, 1.0f, kRasterCopy, false);
  for (size_t i = 0; i < level.rows.size(); ++i) {
    const PopupMenuItem& item = (*level.items)[i];
    const Rect r = level.rows[i];
    if (item.separator) {
      RasterFillRect(&b, r.left + 4, r.top + 3, r.Width() - 8, 1, look::kFrame, 1.0f, kRasterCopy);
      continue;
    }
    const bool lit = int(i) == level.highlight && !item.greyed && !item.disabled;
    if (lit) RasterFillRect(&b, r.left, r.top, r.Width(), r.Height(), look::kHighlight, 1.0f, kRasterCopy);
    const uint32_t colour = item.greyed || item.disabled ? look::kGreyText : lit ? look::kHighlightText : look::kText;
    if (item.checked) DrawLabel(b, "\xe2\x9c\x93", {r.left + 4, r.top, r.left + 20, r.bottom}, colour, 0);
    DrawLabel(b, look::MenuText(item.label), {r.left + 22, r.top, r.right - 18, r.bottom}, colour, 0);
    if (item.isSubmenu) DrawLabel(b, "\xe2\x96\xb8", {r.right - 16, r.top, r.right - 4, r.bottom}, colour, 0);
  }
  level.popup->Show();
}

}  // namespace

X11Backend::Popup::Popup(X11Backend& b, int rootX, int rootY, int width, int height, bool framed,
                         const std::string& title)
    : backend(b), x(rootX), y(rootY) {
  xcb_connection_t* c = b.mConn;
  // The server refuses a window with a zero side, so the size is at least 1 by 1.
  bitmap = RasterMemBitmap::Create(std::max(1, width), std::max(1, height));
  id = xcb_generate_id(c);
  // The values must stand in the order of their mask bits: back pixel, override-redirect, event
  // mask. Override-redirect keeps the window manager away from menus and the tooltip.
  const uint32_t values[] = {b.mScreen->black_pixel, framed ? 0u : 1u, kPopupEvents};
  xcb_create_window(c, b.mScreen->root_depth, id, b.mScreen->root, int16_t(rootX), int16_t(rootY),
                    uint16_t(bitmap->Width()), uint16_t(bitmap->Height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    b.mScreen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
  // These properties are set before the window is mapped, so the window manager finds them when it
  // first frames it.
  if (framed) {
    SetPlacementHints(c, id, {rootX, rootY, rootX + bitmap->Width(), rootY + bitmap->Height()});
    // Announces that the close button is to arrive as a client message, which the message box loop
    // answers as a cancel.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, b.mAtoms->wmProtocols, XCB_ATOM_ATOM, 32, 1,
                        &b.mAtoms->wmDelete);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, b.mAtoms->netWmName, b.mAtoms->utf8, 8, uint32_t(title.size()),
                        title.data());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, uint32_t(title.size()),
                        title.data());
  }
  gc = xcb_generate_id(c);
  xcb_create_gc(c, gc, id, 0, nullptr);
  xcb_map_window(c, id);
}

X11Backend::Popup::~Popup() {
  xcb_free_gc(backend.mConn, gc);
  xcb_destroy_window(backend.mConn, id);
  // Sends the requests now, so the window disappears without waiting for a later flush.
  xcb_flush(backend.mConn);
}

// The bitmap keeps the finished picture, so an exposure needs just this call and no redrawing.
void X11Backend::Popup::Show() {
  if (bitmap) backend.Put(id, gc, *bitmap, bitmap->Bounds(), nullptr);
  xcb_flush(backend.mConn);
}

// Tests against the position given at creation, which holds for menus because the window manager
// does not move them.
bool X11Backend::Popup::Contains(int rootX, int rootY) const {
  return bitmap && Rect{x, y, x + bitmap->Width(), y + bitmap->Height()}.Contains(rootX, rootY);
}

std::optional<int> X11Backend::TrackPopupMenu(Window& owner, const PopupMenu& menu, int screenX, int screenY) {
  if (menu.items.empty()) return std::nullopt;
  // The window system's screen is our own; the menu opens at the same place on the server's.
  int rootX = screenX, rootY = screenY;
  Window* root = owner.Root();
  // Takes the point relative to our root window and adds that window's origin on the server: with
  // left at 100, origin at 500 and screenX at 150, the menu opens at 550. Without a surface the
  // coordinates are used as they are.
  if (const Surface* s = SurfaceOf(*root)) {
    int ox = 0, oy = 0;
    ScreenOrigin(s->id, ox, oy);
    const Rect r = root->ScreenRect();
    rootX = screenX - r.left + ox;
    rootY = screenY - r.top + oy;
  }
  return RunMenu(menu, rootX, rootY);
}

// Keeps the open levels as a stack, the first menu at the bottom and the deepest submenu last. The
// loop ends on a choice, a press outside, Escape in the first level or a lost connection; all but
// a choice return nullopt.
std::optional<int> X11Backend::RunMenu(const PopupMenu& menu, int rootX, int rootY) {
  std::vector<MenuLevel> levels;
  auto open = [&](const std::vector<PopupMenuItem>& items, int x, int y) {
    MenuLevel level;
    level.items = &items;
    int w = 0, h = 0;
    // The caller's minimum width applies to the first level only, since the stack is empty just
    // for that one.
    Layout(level, levels.empty() ? menu.minWidth : 0, w, h);
    // Moves the popup back onto the screen: at 1800 with a width of 200 on a 1920 screen it opens
    // at 1720. One larger than the screen starts at 0.
    x = std::clamp(x, 0, std::max(0, int(mScreen->width_in_pixels) - w));
    y = std::clamp(y, 0, std::max(0, int(mScreen->height_in_pixels) - h));
    level.popup = std::make_unique<Popup>(*this, x, y, w, h, false);
    Paint(level);
    levels.push_back(std::move(level));
  };
  open(menu.items, rootX, rootY);
  // With the pointer grabbed, presses outside our windows reach this loop too, and that is how a
  // click elsewhere closes the menu. The keyboard is grabbed because the window manager gives an
  // override-redirect window no focus.
  xcb_grab_pointer(mConn, 1, levels[0].popup->id,
                   XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION,
                   XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME);
  xcb_grab_keyboard(mConn, 1, levels[0].popup->id, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
  xcb_flush(mConn);

  // Searches from the deepest level, because a submenu can lie over its parent.
  auto levelAt = [&](int x, int y) {
    for (int i = int(levels.size()) - 1; i >= 0; --i)
      if (levels[size_t(i)].popup->Contains(x, y)) return i;
    return -1;
  };
  // Closes everything deeper than the level, moves its highlight and opens the row's submenu, if
  // it has one. Opening appends to the vector and may move the levels, so the reference must not
  // be used after that call.
  auto highlight = [&](size_t li, int row) {
    MenuLevel& level = levels[li];
    while (levels.size() > li + 1) levels.pop_back();
    if (level.highlight != row) {
      level.highlight = row;
      Paint(level);
    }
    if (row >= 0 && (*level.items)[size_t(row)].isSubmenu && !(*level.items)[size_t(row)].submenu.empty()) {
      const Rect r = level.rows[size_t(row)];
      // The 2 taken off matches the top margin in Layout, so the submenu's first row lines up with
      // the row that opened it.
      open((*level.items)[size_t(row)].submenu, level.popup->x + r.right, level.popup->y + r.top - 2);
    }
  };
  // An empty result means the row cannot be chosen, and the loop then keeps the menu open.
  auto choose = [&](size_t li, int row) -> std::optional<int> {
    if (row < 0) return std::nullopt;
    const PopupMenuItem& item = (*levels[li].items)[size_t(row)];
    return item.Choosable() ? std::optional<int>(item.id) : std::nullopt;
  };

  std::optional<int> result;
  // Set by a press inside the menu. The release of the click that opened the menu has no such
  // press, so it chooses nothing.
  bool done = false, pressedInside = false;
  uint64_t last = MillisecondClock();
  while (!done && !ConnectionLost()) {
    xcb_generic_event_t* e = NextEvent(15);
    const uint64_t now = MillisecondClock();
    // Comes before the check for a null event, so time goes on while no input arrives.
    AdvanceClock(unsigned(now - last), MissedPeriods::kDrop);  // the editor behind keeps drawing
    mLastTick = last = now;
    if (!e) continue;
    // The top bit marks events sent by another client; without the mask those would match no type
    // below.
    const uint8_t type = e->response_type & 0x7f;
    if (type == XCB_MOTION_NOTIFY) {
      auto* m = reinterpret_cast<xcb_motion_notify_event_t*>(e);
      const int li = levelAt(m->root_x, m->root_y);
      if (li >= 0) {
        const int row = levels[size_t(li)].RowAt(m->root_x, m->root_y);
        // Passing over a separator or the border changes nothing, so an open submenu stays open on
        // the way.
        if (levels[size_t(li)].Selectable(row) && row != levels[size_t(li)].highlight) highlight(size_t(li), row);
      }
    } else if (type == XCB_BUTTON_PRESS || type == XCB_BUTTON_RELEASE) {
      auto* m = reinterpret_cast<xcb_button_press_event_t*>(e);
      const int li = levelAt(m->root_x, m->root_y);
      if (type == XCB_BUTTON_PRESS) {
        pressedInside = li >= 0;
        done = li < 0;  // a click elsewhere closes the menu
      } else if (li >= 0 && pressedInside) {
        const int row = levels[size_t(li)].RowAt(m->root_x, m->root_y);
        result = choose(size_t(li), row);
        done = result.has_value();
      }
    } else if (type == XCB_KEY_PRESS) {
      auto* k = reinterpret_cast<xcb_key_press_event_t*>(e);
      // The table holds mKeysymsPerCode entries per keycode, and this is the first of them, so
      // modifiers play no part. With a minimum of 8 and 7 entries per code, keycode 38 is at 210.
      // An index past the end counts as no key.
      const size_t at = size_t(k->detail - mMinKeycode) * size_t(mKeysymsPerCode);
      const int vk = at < mKeysyms.size() ? VirtualKeyOf(mKeysyms[at]) : 0;
      MenuLevel& top = levels.back();
      const int n = int(top.rows.size());
      // Escape closes one level at a time and ends the menu at the first; Left does the same for
      // submenus but leaves the first level open.
      if (vk == kKeyEscape || (vk == int(kKeyLeft) && levels.size() > 1)) {
        if (levels.size() == 1) done = true;
        else levels.pop_back();
      } else if (vk == int(kKeyUp) || vk == int(kKeyDown)) {
        int row = top.highlight;
        // Walks with wrap-around past separators, at most once through all rows. With no
        // highlight, Down starts at row 0 and Up at the last.
        for (int step = 0; step < n; ++step) {
          row = vk == int(kKeyDown) ? (row + 1) % n : (row <= 0 ? n - 1 : row - 1);
          if (top.Selectable(row)) break;
        }
        top.highlight = row;
        Paint(top);
      } else if (vk == int(kKeyRight) && top.highlight >= 0 && (*top.items)[size_t(top.highlight)].isSubmenu) {
        // The row is already highlighted, so this call just opens its submenu; Up and Down do not
        // open one.
        highlight(levels.size() - 1, top.highlight);
      } else if (vk == kKeyEnter) {
        result = choose(levels.size() - 1, top.highlight);
        done = result.has_value();
      }
    } else if (type == XCB_EXPOSE) {
      auto* x = reinterpret_cast<xcb_expose_event_t*>(e);
      bool ours = false;
      for (MenuLevel& level : levels)
        if (level.popup->id == x->window) {
          level.popup->Show();
          ours = true;
        }
      if (!ours) Handle(e);
    } else if (type == 0 || type == XCB_SELECTION_REQUEST || type == XCB_CONFIGURE_NOTIFY) {
      // Errors, other programs' requests for our selection and size changes still reach the normal
      // handler; input not used above is dropped, which keeps the menu modal.
      Handle(e);
    }
    // The xcb library allocates events with malloc, so they are released with free.
    std::free(e);
  }
  xcb_ungrab_pointer(mConn, XCB_CURRENT_TIME);
  xcb_ungrab_keyboard(mConn, XCB_CURRENT_TIME);
  levels.clear();
  xcb_flush(mConn);
  return result;
}

void X11Backend::TooltipChanged(Tooltip& tooltip) {
  // The old popup goes first in every case, so a changed text gets a new window of its own size
  // and a hidden tooltip leaves none.
  mTooltip.reset();
  if (!tooltip.Showing()) return;
  int x = 0, y = 0;
  if (xcb_query_pointer_reply_t* p = xcb_query_pointer_reply(mConn, xcb_query_pointer(mConn, mScreen->root), nullptr)) {
    x = p->root_x;
    y = p->root_y;
    std::free(p);
  }
  Rect text;
  // Only measures: there is no bitmap, and the flag makes the call fill the rectangle.
  look::Font().DrawText(nullptr, tooltip.Text().c_str(), -1, text, kTextCalcRect);
  // The extra 10 and 6 are the insets of 5 at each side and 3 above and below in the text
  // rectangle further down.
  const int w = text.Width() + 10, h = text.Height() + 6;
  // Placed 12 to the right of the pointer and 18 below it, then moved back onto the screen where
  // needed.
  x = std::clamp(x + 12, 0, std::max(0, int(mScreen->width_in_pixels) - w));
  y = std::clamp(y + 18, 0, std::max(0, int(mScreen->height_in_pixels) - h));
  mTooltip = std::make_unique<Popup>(*this, x, y, w, h, false);
  RasterBitmap& b = *mTooltip->bitmap;
  RasterFillRect(&b, 0, 0, w, h, 0xffffffe1u, 1.0f, kRasterCopy);
  RasterRoundedRect(&b, 0, 0, w, h, 0, 0xff000000u, 1.0f, kRasterCopy, false);
  Rect r{5, 3, w - 5, h - 3};
  auto& font = const_cast<RasterCachedFont&>(look::Font());
  // The font object is shared with other drawing, so its colour is set right before use.
  font.SetTextColour(0xff000000u);
  font.DrawText(&b, tooltip.Text().c_str(), -1, r, 0);
  mTooltip->Show();
}

// Draws the box once, then runs its own loop until a button, a key or the close button gives an
// answer.
int X11Backend::ShowMessageBox(Window*, const std::string& text, const std::string& caption, int type) {
  const bool yesNo = type == kMessageBoxYesNo;
  Rect measured;
  look::Font().DrawText(nullptr, text.c_str(), -1, measured, kTextCalcRect);
  constexpr int kButtonW = 80, kButtonH = 26, kMargin = 16;
  // Wide enough for the text or the buttons, whichever needs more: the buttons ask for 2 * 90 + 32
  // = 212 with Yes and No, and 122 with OK alone.
  const int w = std::max(measured.Width() + 2 * kMargin, (yesNo ? 2 : 1) * (kButtonW + 10) + 2 * kMargin);
  // The three margins lie above the text, between text and buttons, and below the buttons.
  const int h = measured.Height() + 3 * kMargin + kButtonH;
  Popup box(*this, std::max(0, (int(mScreen->width_in_pixels) - w) / 2),
            std::max(0, (int(mScreen->height_in_pixels) - h) / 2), w, h, true, caption);
  struct Button {
    Rect r;
    const char* label;
    int answer;
  };
  std::vector<Button> buttons;
  const int by = h - kMargin - kButtonH;
  if (yesNo) {
    // The two buttons stand 5 either side of the middle: at a width of 212, Yes spans 21 to 101
    // and No 111 to 191.
    buttons.push_back({{w / 2 - kButtonW - 5, by, w / 2 - 5, by + kButtonH}, "Yes", kAnswerYes});
    buttons.push_back({{w / 2 + 5, by, w / 2 + 5 + kButtonW, by + kButtonH}, "No", kAnswerNo});
  } else {
    buttons.push_back({{(w - kButtonW) / 2, by, (w + kButtonW) / 2, by + kButtonH}, "OK", kAnswerOk});
  }
  RasterBitmap& b = *box.bitmap;
  RasterFillRect(&b, 0, 0, w, h, look::kFace, 1.0f, kRasterCopy);
  Rect tr{kMargin, kMargin, w - kMargin, kMargin + measured.Height()};
  auto& font = const_cast<RasterCachedFont&>(look::Font());
  font.SetTextColour(look::kText);
  font.DrawText(&b, text.c_str(), -1, tr, 0);
  for (const Button& button : buttons) {
    RasterFillRect(&b, button.r.left, button.r.top, button.r.Width(), button.r.Height(), look::kButton, 1.0f,
                   kRasterCopy);
    RasterRoundedRect(&b, button.r.left, button.r.top, button.r.Width(), button.r.Height(), 3, look::kFrame, 1.0f,
                      kRasterCopy, true);
    DrawLabel(b, button.label, button.r, look::kText, kTextCentre);
  }
  box.Show();
  // The answer for Escape, for closing the window and for a lost connection: No where there is a
  // choice, otherwise OK.
  const int cancel = yesNo ? kAnswerNo : kAnswerOk;
  // Zero means not answered yet and keeps the loop going, so each answer constant must be nonzero.
  int answer = 0;
  uint64_t last = MillisecondClock();
  while (!answer) {
    if (ConnectionLost()) return cancel;
    xcb_generic_event_t* e = NextEvent(15);
    const uint64_t now = MillisecondClock();
    AdvanceClock(unsigned(now - last), MissedPeriods::kDrop);
    mLastTick = last = now;
    if (!e) continue;
    const uint8_t t = e->response_type & 0x7f;
    if (t == XCB_BUTTON_RELEASE) {
      auto* m = reinterpret_cast<xcb_button_release_event_t*>(e);
      // Event coordinates are relative to the window that got the event, and the button rectangles
      // to the box, so the two compare only for the box's own events.
      if (m->event == box.id)
        for (const Button& button : buttons)
          if (button.r.Contains(m->event_x, m->event_y)) answer = button.answer;
    } else if (t == XCB_KEY_PRESS) {
      auto* k = reinterpret_cast<xcb_key_press_event_t*>(e);
      const size_t at = size_t(k->detail - mMinKeycode) * size_t(mKeysymsPerCode);
      const int vk = at < mKeysyms.size() ? VirtualKeyOf(mKeysyms[at]) : 0;
      // Enter takes the first button, which is Yes or the single OK, so the order in which the
      // buttons are added matters.
      if (vk == kKeyEnter) answer = buttons.front().answer;
      else if (vk == kKeyEscape) answer = cancel;
      else if (yesNo && vk == 'Y') answer = kAnswerYes;
      else if (yesNo && vk == 'N') answer = kAnswerNo;
    } else if (t == XCB_CLIENT_MESSAGE &&
               reinterpret_cast<xcb_client_message_event_t*>(e)->window == box.id) {
      answer = cancel;
    } else if (t == XCB_EXPOSE && reinterpret_cast<xcb_expose_event_t*>(e)->window == box.id) {
      // The picture never changes while the box is open, so putting the same bitmap again is
      // enough.
      box.Show();
    } else if (t == XCB_EXPOSE || t == 0 || t == XCB_SELECTION_REQUEST) {
      Handle(e);
    }
    std::free(e);
  }
  return answer;
}

bool X11Backend::OpenWebAddress(const std::string& address) { return SpawnUrlOpener(address); }

}  // namespace platform
