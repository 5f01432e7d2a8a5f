#pragma once
// A product editor's test in a host's X window on an X server of the test's own: the host window,
// the editor's one window inside it once it shows, whether it shows the skin at its size, and a
// host's loop turned until something holds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "platform/os/Clock.h"
#include "platform/os/Thread.h"
#include "platform/x11/testing/X11TestSession.h"

namespace platform::testing {

class X11EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session.Ready()) << "no Xvfb: scripts/setup installs it";
    // The plug-in file reaches the server through $DISPLAY, as it would in a host.
    setenv("DISPLAY", session.Server().Display().c_str(), 1);
    host = session.MakeHostWindow(0, 0, 1800, 1300);
  }
  void TearDown() override { unsetenv("DISPLAY"); }

  XWindowId EmbeddedWindow() {
    const auto children = session.MappedChildren(host);
    return children.size() == 1 ? children[0] : 0;
  }
  // The window is of the size and more than half of it is drawn (not a black window).
  bool ShowsTheSkin(XWindowId window, int width, int height) {
    auto* g = xcb_get_geometry_reply(session.Host(), xcb_get_geometry(session.Host(), window), nullptr);
    if (!g) return false;
    const int w = g->width, h = g->height;
    std::free(g);
    if (w != width || h != height) return false;
    int lit = 0;
    for (uint32_t pixel : session.ReadImage(window, w, h)) lit += (pixel & 0xffffffu) != 0;
    return lit > w * h / 2;
  }
  // Turns the host's loop until the condition holds, as long as a slow machine needs.
  static bool TurnUntil(const std::function<void()>& turn, const std::function<bool()>& condition) {
    for (const uint64_t end = MillisecondClock() + 30000; MillisecondClock() < end;) {
      turn();
      if (condition()) return true;
      SleepMs(10);
    }
    return false;
  }

  X11TestSession session;
  XWindowId host = 0;
};

}  // namespace platform::testing
