#pragma once
// A test's X session: its own Xvfb, the X11 back end installed on it for the test's lifetime,
// and a second connection playing the host and the user: host windows, input injected with
// XTest, what the server shows read back.
#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/os/testing/WaitFor.h"
#include "platform/x11/X11Backend.h"
#include "platform/x11/testing/XvfbServer.h"

namespace platform::testing {

class X11TestSession {
public:
  X11TestSession();
  ~X11TestSession();  // puts the headless back end back
  bool Ready() const noexcept { return mBackend && mHost; }
  X11Backend& Backend() const noexcept { return *mBackend; }
  xcb_connection_t* Host() const noexcept { return mHost; }
  const XvfbServer& Server() const noexcept { return mServer; }

  // A mapped top-level window of the host at (x, y) on the screen.
  XWindowId MakeHostWindow(int x, int y, int width, int height);
  // The pixels the server shows of a window, 0x00RRGGBB, row by row; empty when unreadable.
  std::vector<uint32_t> ReadImage(XWindowId window, int width, int height);
  // Where the window's top left is on the screen.
  void ScreenPositionOf(XWindowId window, int& x, int& y);
  // Mapped children of a window (the root: null).
  std::vector<XWindowId> MappedChildren(XWindowId parent = 0);

  // Input as a user makes it, at screen positions.
  void MovePointer(int x, int y);
  void Click(int x, int y, int button = 1);
  void Button(int button, bool down);
  // A key by its keysym (letters in lower case), with Shift held for the shifted symbol.
  void Key(uint32_t keysym, bool down);
  void Type(uint32_t keysym);

  // Runs the back end's loop until the condition holds or the time is up.
  bool RunUntil(const std::function<bool()>& condition, int timeoutMs = int(kTestWaitMs));

private:
  XvfbServer mServer;
  X11Backend* mBackend = nullptr;
  xcb_connection_t* mHost = nullptr;
  xcb_window_t mRoot = 0;
  std::vector<uint32_t> mKeysyms;
  int mPerCode = 0;
  uint8_t mMinKeycode = 0;
};

}  // namespace platform::testing
