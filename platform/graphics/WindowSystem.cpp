/*
 * Keeps the list of live windows and drives everything that happens to them: creation,
 * destruction, focus, capture, the clock and painting. All of it works on the one WindowState that
 * Get returns, and changes to the display are passed on to its back end. Handlers run inside these
 * functions and may create or destroy windows or move the focus, so state is updated before a
 * message is sent, and lists are copied or searched again around sends. IsWindow, a search of the
 * live list, is how a stored pointer is checked before use.
 */
#include "platform/graphics/WindowSystem.h"

#include <algorithm>
#include <limits>

#include "platform/graphics/HeadlessBackend.h"
#include "platform/graphics/RasterDraw.h"
#include "platform/graphics/RasterPng.h"
#include "platform/graphics/WindowState.h"

namespace platform {

namespace {
WindowState* gJoined = nullptr;  // the host's system, once this copy joined it
}  // namespace

// The joined system wins over this copy's own static state. The own state gets a headless back end
// on first use, so callers can use backend without a null check.
WindowState& WindowState::Get() {
  if (gJoined) return *gJoined;
  static WindowState state;
  if (!state.backend) state.backend = std::make_unique<HeadlessBackend>();
  return state;
}

WindowSystemHandle ThisWindowSystem() { return &WindowState::Get(); }

bool JoinWindowSystem(WindowSystemHandle system) {
  if (!system) return false;
  WindowState& current = WindowState::Get();
  if (&current == system) return true;
  // Windows already made are listed in the old state and would be unknown to the joined one, where
  // IsWindow would deny them.
  if (!current.windows.empty()) return false;
  // The handle is cast straight back, so both copies must be built with the same WindowState
  // layout.
  gJoined = static_cast<WindowState*>(system);
  return true;
}

void WindowState::Attach(Window& w, const WindowSpec& spec) {
  w.mParent = spec.parent;
  w.mClassName = spec.className;
  w.mControlId = spec.controlId;
  w.mRect = spec.rect;
  w.mProc = spec.proc;
  w.mUserData = spec.userData;
  // Appending puts the new window above its siblings: WindowAt searches from the back and
  // SnapshotWindow draws from the front.
  if (w.mParent) w.mParent->mChildren.push_back(&w);
}

void WindowState::Detach(Window& w) {
  if (!w.mParent) return;
  auto& siblings = w.mParent->mChildren;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), &w), siblings.end());
  w.mParent = nullptr;
}

bool WindowState::SetBitmap(Window& w, int width, int height) {
  w.mBitmap = RasterMemBitmap::Create(width, height);
  return w.mBitmap != nullptr;
}

// Rewrites x and y as it descends: point (50, 40) over a child at left 30, top 10 becomes (20,
// 30). A hidden child is skipped with its whole subtree. When no child contains the point, the
// window itself is the answer, even if the point lies outside it.
Window* WindowState::WindowAt(Window& window, int& x, int& y) {
  for (auto it = window.mChildren.rbegin(); it != window.mChildren.rend(); ++it) {
    Window* child = *it;
    if (child->mVisible && child->mRect.Contains(x, y)) {
      x -= child->mRect.left;
      y -= child->mRect.top;
      return WindowAt(*child, x, y);
    }
  }
  return &window;
}

// Drops every reference the state holds to the window, so none dangles after the delete. A lost
// focus is simply cleared; no FocusOut is sent.
void WindowState::Forget(Window* w) {
  windows.erase(std::remove(windows.begin(), windows.end(), w), windows.end());
  if (focus == w) focus = nullptr;
  if (capture == w) capture = nullptr;
  if (trackLeave == w) trackLeave = nullptr;
  if (trackHover == w) trackHover = nullptr;
}

Window* CreateWindow(const WindowSpec& spec) {
  WindowState& s = WindowState::Get();
  // The child flag only makes a missing parent an error. A window given a parent is attached to it
  // with or without the flag.
  if (spec.child && !spec.parent) return nullptr;
  if (spec.parent && !IsWindow(spec.parent)) return nullptr;
  Window* w = WindowState::Make();
  // Made before the window is attached or listed, so a failure needs only the delete and no one
  // has heard of the window.
  if (!WindowState::SetBitmap(*w, spec.rect.Width(), spec.rect.Height())) {
    delete w;
    return nullptr;
  }
  WindowState::Attach(*w, spec);
  // Listed before the back end and the Create handler run, so IsWindow already holds for it there.
  s.windows.push_back(w);
  s.backend->WindowCreated(*w);
  WindowMessage create;
  create.type = WindowMsg::Create;
  w->Send(create);
  return w;
}

void DestroyWindow(Window* window) {
  if (!IsWindow(window)) return;
  WindowState& s = WindowState::Get();
  // A copy, because each destroyed child removes itself from the parent's list. A child that
  // another child's handler has already destroyed is caught by the IsWindow test at the top.
  const std::vector<Window*> children = window->Children();
  for (Window* child : children) DestroyWindow(child);
  WindowMessage destroy;
  destroy.type = WindowMsg::Destroy;
  // Sent while the window is still attached and listed, so its handler can still reach the parent
  // and use the window.
  window->Send(destroy);
  WindowState::Detach(*window);
  s.Forget(window);
  s.backend->WindowDestroyed(*window);
  delete window;
}

bool IsWindow(const Window* window) {
  if (!window) return false;
  const auto& all = WindowState::Get().windows;
  return std::find(all.begin(), all.end(), window) != all.end();
}

size_t WindowCount() { return WindowState::Get().windows.size(); }

// The list is in creation order, so the oldest match is returned, or null when there is none.
Window* FindTopLevelWindow(const std::string& className) {
  for (Window* w : WindowState::Get().windows)
    if (!w->Parent() && w->ClassName() == className) return w;
  return nullptr;
}

Window* GetFocus() { return WindowState::Get().focus; }

void SetFocus(Window* window) {
  WindowState& s = WindowState::Get();
  if (window && !IsWindow(window)) return;
  Window* old = s.focus;
  if (old == window) return;
  // Set before either message, so the FocusOut handler already sees the new focus.
  s.focus = window;
  WindowMessage m;
  if (old) {
    m.type = WindowMsg::FocusOut;
    old->Send(m);
  }
  // The FocusOut handler may have moved the focus or destroyed the new window, which clears the
  // focus through Forget; FocusIn is then left out.
  if (window && s.focus == window) {
    m.type = WindowMsg::FocusIn;
    window->Send(m);
  }
}

Window* GetCapture() { return WindowState::Get().capture; }
// Null or a window that no longer lives releases the capture.
void SetCapture(Window* window) { WindowState::Get().capture = IsWindow(window) ? window : nullptr; }
void ReleaseCapture() { WindowState::Get().capture = nullptr; }

// There is one leave and one hover slot for the whole system, so a request from another window
// replaces the earlier one. Passing false leaves an existing request in place.
void TrackMouse(Window& window, bool leave, bool hover) {
  WindowState& s = WindowState::Get();
  if (leave) s.trackLeave = &window;
  if (hover) {
    s.trackHover = &window;
    // The rest time counts from the request, not from an earlier move.
    s.lastMove = s.clock;
  }
}

uint64_t WindowClock() { return WindowState::Get().clock; }

// Delivers one event per round, earliest first, and searches again each time because a handler can
// change timers and windows. A step of 0 ms still delivers what is already due and runs the
// paints.
void AdvanceClock(unsigned ms, MissedPeriods missed) {
  WindowState& s = WindowState::Get();
  const uint64_t end = s.clock + ms;
  for (;;) {
    // The next event due: a timer, or the hover message.
    uint64_t due = std::numeric_limits<uint64_t>::max();
    Window* target = nullptr;
    int timerId = 0;
    // The strict comparison settles ties: the window created first goes first, then the lower
    // timer id.
    for (Window* w : s.windows)
      for (const auto& [id, timer] : WindowState::Timers(*w))
        if (timer.due < due) {
          due = timer.due;
          target = w;
          timerId = id;
        }
    // At equal times the hover message goes before the timer.
    const bool hoverFirst = s.trackHover && s.lastMove + kHoverTimeMs <= due;
    if (hoverFirst) due = s.lastMove + kHoverTimeMs;
    if (due > end) break;
    // Handlers see the time their event fell due, not the end of the step; max keeps an overdue
    // event from turning the clock back.
    s.clock = std::max(s.clock, due);
    WindowMessage m;
    if (hoverFirst) {
      Window* hovered = s.trackHover;
      s.trackHover = nullptr;  // one message per request
      const Rect r = hovered->ScreenRect();
      m.type = WindowMsg::MouseHover;
      m.x = s.lastScreenX - r.left;
      m.y = s.lastScreenY - r.top;
      hovered->Send(m);
      continue;
    }
    // The next due time is set before the send, as the handler may kill the timer or destroy the
    // window and leave this reference invalid.
    auto& timer = WindowState::Timers(*target)[timerId];
    timer.due += timer.period;
    // Skips to the first due time after end, in phase. With period 10, due 10 and end 35, due
    // becomes 20, then 20 + 10 + 10 = 40: one message instead of three.
    if (missed == MissedPeriods::kDrop && timer.due <= end)
      timer.due += (end - timer.due) / timer.period * timer.period + timer.period;
    m.type = WindowMsg::Timer;
    m.timerId = timerId;
    target->Send(m);
  }
  s.clock = end;
  RunPendingMessages();
}

void RunPendingMessages() {
  // A copy, as Paint handlers may create or destroy windows. Destroyed ones are skipped, and
  // windows made during the pass wait for the next one.
  const std::vector<Window*> windows = WindowState::Get().windows;
  for (Window* w : windows)
    if (IsWindow(w) && w->Visible()) w->Update();
}

bool IsKeyDown(int virtualKey) { return WindowState::Get().keysDown.count(virtualKey) != 0; }

void SetCursorShape(CursorShape shape) {
  WindowState& s = WindowState::Get();
  s.cursor = shape;
  s.backend->CursorChanged(s.cursor, s.cursorVisible);
}

void ShowCursor(bool visible) {
  WindowState& s = WindowState::Get();
  s.cursorVisible = visible;
  s.backend->CursorChanged(s.cursor, s.cursorVisible);
}

ScreenPoint GetCursorPos() {
  const WindowState& s = WindowState::Get();
  return {s.cursorX, s.cursorY};
}

// Moves the cursor without a mouse message; the position hover messages use stays that of the last
// mouse input.
void SetCursorPos(int screenX, int screenY) {
  WindowState& s = WindowState::Get();
  s.cursorX = screenX;
  s.cursorY = screenY;
  s.backend->CursorMoved(screenX, screenY);
}

bool ShowTopLevel(Window& window, const std::string& title, Window* owner) {
  if (window.Parent() || !IsWindow(&window)) return false;
  // An owner that no longer lives is passed on as none.
  return WindowState::Get().backend->ShowTopLevel(window, title, IsWindow(owner) ? owner : nullptr);
}

void BringToFront(Window& window) {
  if (IsWindow(&window)) WindowState::Get().backend->BringToFront(*window.Root());
}

Rect ScreenArea() { return WindowState::Get().backend->ScreenArea(); }

// Works recursively, each child bringing its own children already drawn. Later siblings cover
// earlier ones, matching WindowAt. A child whose bitmap cannot be made is left out; only a failure
// for the window itself gives null.
std::unique_ptr<RasterMemBitmap> SnapshotWindow(const Window& window) {
  auto shot = RasterMemBitmap::Create(window.Bitmap().Width(), window.Bitmap().Height());
  if (!shot) return nullptr;
  RasterBlit(shot.get(), &window.Bitmap(), 0, 0, 0, 0, shot->Width(), shot->Height(), 1.0f, kRasterCopy | kRasterUseAlpha);
  for (const Window* child : window.Children()) {
    if (!child->Visible()) continue;
    auto part = SnapshotWindow(*child);
    const Rect r = child->RectInParent();
    if (part) RasterBlit(shot.get(), part.get(), r.left, r.top, 0, 0, r.Width(), r.Height(), 1.0f, kRasterCopy | kRasterUseAlpha);
  }
  return shot;
}

bool SaveWindowPng(const Window& window, const std::string& path) {
  auto shot = SnapshotWindow(window);
  return shot && RasterSavePng(*shot, path);
}

WindowBackend& CurrentWindowBackend() { return *WindowState::Get().backend; }

// Null is replaced by a headless back end, which keeps the pointer set for all the calls that use
// it directly.
void SetWindowBackend(std::unique_ptr<WindowBackend> backend) {
  WindowState::Get().backend = backend ? std::move(backend) : std::make_unique<HeadlessBackend>();
}

// Null when the installed back end is not the headless one.
HeadlessBackend* Headless() { return dynamic_cast<HeadlessBackend*>(&CurrentWindowBackend()); }

}  // namespace platform
