#pragma once
// Internal: the state the window system shares between its files. Not for callers.
#include <memory>
#include <set>
#include <vector>

#include "platform/graphics/Window.h"
#include "platform/graphics/WindowBackend.h"

namespace platform {

struct WindowState {
  std::vector<Window*> windows;  // every live window, in creation order
  Window* focus = nullptr;
  Window* capture = nullptr;
  Window* trackLeave = nullptr;
  Window* trackHover = nullptr;
  uint64_t lastMove = 0;
  int lastScreenX = 0, lastScreenY = 0;
  uint64_t clock = 0;
  int cursorX = 0, cursorY = 0;
  bool cursorVisible = true;
  CursorShape cursor = CursorShape::Arrow;
  std::set<int> keysDown;
  bool buttons[3] = {false, false, false};
  std::unique_ptr<WindowBackend> backend;

  static WindowState& Get();

  // Window internals the system edits.
  static Window* Make() { return new Window; }
  static void Attach(Window& w, const struct WindowSpec& spec);
  static void Detach(Window& w);
  static std::map<int, Window::Timer>& Timers(Window& w) { return w.mTimers; }
  static bool SetBitmap(Window& w, int width, int height);

  // The deepest visible window under a point of window's client area, and that point in it.
  static Window* WindowAt(Window& window, int& x, int& y);
  void Forget(Window* w);
};

}  // namespace platform
