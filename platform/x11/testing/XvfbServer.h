#pragma once
// An X server of its own for a test: Xvfb on a display number it picks itself, started on
// construction and stopped on destruction.
#include <sys/types.h>

#include <string>

namespace platform::testing {

class XvfbServer {
public:
  // Starts Xvfb with one 24-bit screen and waits until it takes connections.
  explicit XvfbServer(int width = 1920, int height = 1200);
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  bool Running() const noexcept { return mPid > 0 && !mDisplay.empty(); }
  // ":N", for xcb_connect or $DISPLAY.
  const std::string& Display() const noexcept { return mDisplay; }

private:
  pid_t mPid = -1;
  std::string mDisplay;
};

}  // namespace platform::testing
