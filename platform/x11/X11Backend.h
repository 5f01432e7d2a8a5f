#pragma once
// The window system's back end on an X server (through xcb). Each top-level window of ours that
// is shown gets one X window, a top-level one or a child of a host's window; what the window and
// its children show is composed from their bitmaps and put on the server (through MIT-SHM where
// the server offers it). Server events become the window system's input (WindowInput.h). Popup
// menus, tooltips and message boxes are drawn with the raster kit in windows of their own; file
// and colour dialogs run the desktop's dialog program (zenity or kdialog) when one is installed.
//
// Nothing runs by itself: the owner of the event loop calls DispatchEvents when the connection's
// descriptor is readable (or polls it), and Tick to move timers on to real time.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <xcb/xcb.h>

#include "platform/graphics/RasterBitmap.h"
#include "platform/graphics/WindowBackend.h"

namespace platform {

using XWindowId = uint32_t;

class X11Backend : public WindowBackend {
public:
  // Null when no X server answers (display null: $DISPLAY).
  static std::unique_ptr<X11Backend> Connect(const char* display = nullptr);
  ~X11Backend() override;

  // Shows a top-level window of ours: inside the host's X window parent when one is given, else as
  // a top-level X window with the title, of a fixed size, kept above the X window transientFor when
  // one is given (a dialog's owner). False for a child window or when the server refuses.
  bool Show(Window& window, XWindowId parent = 0, const std::string& title = {}, XWindowId transientFor = 0);
  // The X window that shows a window of ours (its top-level one's), 0 when it is not shown.
  XWindowId XWindowOf(const Window& window) const;
  int ConnectionFd() const;
  bool HasShm() const noexcept { return mShm; }
  xcb_connection_t* Connection() const noexcept { return mConn; }
  // Server errors seen so far (a request on a window gone, say).
  int ErrorCount() const noexcept { return mErrors; }
  // The server has gone (it ended, or the session did): nothing more can be shown.
  bool ConnectionLost() const;

  // Handles every event the server has sent.
  void DispatchEvents();
  // DispatchEvents, then moves the window-system clock on to real time (timers, paints).
  void Tick();
  // Waits up to ms for an event, then Tick.
  void Wait(int ms);
  // Sends what is queued and waits until the server has handled it.
  void Sync();

  void WindowDestroyed(Window&) override;
  void Presented(Window&, std::span<const Rect>) override;
  void WindowResized(Window&) override;
  void TooltipChanged(Tooltip&) override;
  void CursorChanged(CursorShape, bool visible) override;
  void CursorMoved(int screenX, int screenY) override;
  bool ShowTopLevel(Window& window, const std::string& title, Window* owner) override;
  void BringToFront(Window& window) override;
  Rect ScreenArea() override;
  std::optional<int> TrackPopupMenu(Window& owner, const PopupMenu& menu, int screenX, int screenY) override;
  std::optional<std::string> ShowFileDialog(Window& owner, const FileDialogRequest& request) override;
  std::optional<uint32_t> ShowColourDialog(Window& owner, const ColourDialogRequest& request) override;
  int ShowMessageBox(Window* owner, const std::string& text, const std::string& caption, int type) override;
  bool IsOnline() override { return true; }
  bool OpenWebAddress(const std::string& address) override;
  bool GetClipboardText(std::string& text) override;
  void SetClipboardText(const std::string& text) override;

  // A window of the back end's own (menu, tooltip, box): an X window with a bitmap it shows.
  struct Popup;

private:
  struct Surface;
  struct Atoms;
  X11Backend() = default;

  Surface* SurfaceOf(const Window& root) const;
  Surface* SurfaceOfX(XWindowId id) const;
  void Compose(Surface& s, const Rect& area);
  void Put(XWindowId target, uint32_t gc, const RasterBitmap& bitmap, const Rect& area, Surface* shm);
  void WaitForPut(Surface& s);
  bool MakeBuffer(Surface& s);
  void FreeBuffer(Surface& s);
  void Handle(xcb_generic_event_t* event);
  void HandleKey(bool down, uint8_t keycode, uint16_t state);
  void HandleSelectionRequest(xcb_generic_event_t* event);
  void HandleDnd(xcb_generic_event_t* event);
  // The next event, waiting at most ms (negative: not at all); null when none came.
  xcb_generic_event_t* NextEvent(int ms);
  XWindowId ScreenOrigin(XWindowId id, int& x, int& y) const;
  std::optional<std::string> ReadSelection(uint32_t selection, uint32_t target, int timeoutMs);
  std::optional<int> RunMenu(const PopupMenu& menu, int rootX, int rootY);

  friend struct Popup;
  xcb_connection_t* mConn = nullptr;
  xcb_screen_t* mScreen = nullptr;
  std::unique_ptr<Atoms> mAtoms;
  bool mShm = false;
  int mErrors = 0;
  std::map<const Window*, std::unique_ptr<Surface>> mSurfaces;
  std::vector<uint32_t> mKeysyms;  // per keycode, mKeysymsPerCode each
  int mKeysymsPerCode = 0;
  uint8_t mMinKeycode = 0;
  uint32_t mCursors[3] = {0, 0, 0};  // arrow, resize, invisible
  CursorShape mCursorShape = CursorShape::Arrow;
  bool mCursorVisible = true;
  XWindowId mHelper = 0;  // unmapped: owns the clipboard, receives selections
  std::string mClipboard;
  bool mOwnsClipboard = false;
  uint64_t mLastTick = 0;
  uint64_t mLastClickTime = 0;
  int mLastClickX = -100, mLastClickY = -100;
  Window* mPointerRoot = nullptr;  // the shown window the pointer was last over
  std::unique_ptr<Popup> mTooltip;
  // A drag of files from another program, while it is over one of our windows.
  XWindowId mDndSource = 0, mDndTarget = 0;
  int mDndX = 0, mDndY = 0;
  std::vector<xcb_generic_event_t*> mDeferred;  // events read while waiting for a reply
};

// The installed back end when it is the X11 one, else null.
X11Backend* X11();
// Installs an X11 back end when $DISPLAY names a server that answers and the window system has no
// window yet (or keeps the one installed); null when headless it stays.
X11Backend* UseX11Backend();
// A top-level window of ours (class name, size) shown inside a host's X window, on the X11 back end
// UseX11Backend gives; null without a server or when the host's window is no window. Destroy it
// with DestroyWindow.
Window* OpenEmbeddedWindow(XWindowId parent, int width, int height, const std::string& className);

}  // namespace platform
