#pragma once
// The process's window system: making and destroying windows, focus, mouse capture and
// tracking, the clock that drives timers, the queue of paints and the cursor. GUI thread only.
#include <cstdint>
#include <string>

#include "platform/graphics/Window.h"
#include "platform/graphics/WindowBackend.h"

namespace platform {

struct WindowSpec {
  Window* parent = nullptr;  // null makes a top-level window
  bool child = false;        // a child window needs a parent: without one creation fails
  std::string className;
  Rect rect;                 // in the parent (on the screen for a top-level window)
  MessageProc proc = nullptr;
  void* userData = nullptr;  // set before the Create message
  int controlId = 0;
};

// The window system is the process's, as one display serves every program: a plug-in file links
// its own copy of this layer and joins its host's system with the handle the host gives it, so
// that its editor becomes a child of the host's window and runs on the host's clock, queue and
// back end. Joining is refused (false) while this copy has windows of its own; joining the
// system already in use is true.
using WindowSystemHandle = void*;
WindowSystemHandle ThisWindowSystem();
bool JoinWindowSystem(WindowSystemHandle system);

// Null when a child has no parent or the size is negative or too large.
Window* CreateWindow(const WindowSpec& spec);
// Destroys the window and its children (each gets Destroy, children first).
void DestroyWindow(Window* window);
bool IsWindow(const Window* window);
// How many windows live, the system's whole tree.
size_t WindowCount();
// The first top-level window of the process with that class name.
Window* FindTopLevelWindow(const std::string& className);

Window* GetFocus();
void SetFocus(Window* window);  // FocusOut to the old, FocusIn to the new window
Window* GetCapture();
void SetCapture(Window* window);
void ReleaseCapture();

// Asks for one MouseLeave when the pointer leaves the window and, with hover, one MouseHover
// once the pointer rests on it for kHoverTimeMs.
void TrackMouse(Window& window, bool leave, bool hover);
inline constexpr unsigned kHoverTimeMs = 400;

// Milliseconds of the window-system clock. The headless system's clock moves only when
// AdvanceClock is called; timers and hover tracking follow it.
uint64_t WindowClock();
// What a timer whose periods fell behind the clock gets: every period (the headless clock, whose
// steps a test scripts), or one message for all of them (a back end on real time, whose window
// thread was away for as long: replaying each missed period with its repaint would only fall
// further behind). A dropped period is not made up; the timer keeps its phase.
enum class MissedPeriods { kDeliverEach, kDrop };
// Moves the clock on, delivering each timer and hover message as it falls due, then runs
// the pending paints.
void AdvanceClock(unsigned ms, MissedPeriods missed = MissedPeriods::kDeliverEach);
// Sends Paint to every visible window that has an invalid area.
void RunPendingMessages();

bool IsKeyDown(int virtualKey);
void SetCursorShape(CursorShape shape);
void ShowCursor(bool visible);
struct ScreenPoint {
  int x = 0, y = 0;
};
ScreenPoint GetCursorPos();
void SetCursorPos(int screenX, int screenY);

// Puts a top-level window on the display (WindowBackend::ShowTopLevel).
bool ShowTopLevel(Window& window, const std::string& title, Window* owner = nullptr);
// Raises a window's top-level window above the others on the display.
void BringToFront(Window& window);
// The screen top-level windows are placed on: its size, as the back end knows it.
Rect ScreenArea();

// Thickness of a dialog frame's vertical edge, in pixels.
inline constexpr int kDialogFrameWidth = 3;

// The window as shown, its visible children drawn over it, as a bitmap or a PNG file.
std::unique_ptr<RasterMemBitmap> SnapshotWindow(const Window& window);
bool SaveWindowPng(const Window& window, const std::string& path);

}  // namespace platform
