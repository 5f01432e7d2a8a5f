#pragma once
// A window of the in-process window system: a node of the window tree with a rectangle, a
// class name, user data, a message procedure, timers, an update region and the bitmap that
// holds what it shows. Windows are made and destroyed through the functions of
// WindowSystem.h and are used on one thread (the GUI thread). A Window* stays valid until
// DestroyWindow; IsWindow tells whether a pointer still names a window.
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/graphics/RasterBitmap.h"
#include "platform/graphics/WindowMessage.h"

namespace platform {

class Window {
public:
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  Window* Parent() const noexcept { return mParent; }
  Window* Root() noexcept;  // the last ancestor; the window itself when it has no parent
  const std::vector<Window*>& Children() const noexcept { return mChildren; }
  const std::string& ClassName() const noexcept { return mClassName; }
  int ControlId() const noexcept { return mControlId; }

  // Position in the parent (on the screen for a top-level window) and size.
  Rect RectInParent() const noexcept { return mRect; }
  Rect ClientRect() const noexcept { return {0, 0, mRect.Width(), mRect.Height()}; }
  Rect ScreenRect() const noexcept;
  void Move(int x, int y) noexcept;
  // Changes the size only; the bitmap is made anew (cleared) when the size changes.
  bool SetSize(int width, int height) noexcept;
  bool Visible() const noexcept { return mVisible; }
  void SetVisible(bool visible) noexcept { mVisible = visible; }
  // A disabled window, and every window inside it, gets no mouse or key input (the owner of a
  // modal dialog while the dialog is open).
  bool Enabled() const noexcept { return mEnabled; }
  void SetEnabled(bool enabled) noexcept { mEnabled = enabled; }
  bool TakesInput() const noexcept;

  void SetUserData(void* data) noexcept { mUserData = data; }
  void* UserData() const noexcept { return mUserData; }
  MessageProc Proc() const noexcept { return mProc; }
  void SetProc(MessageProc proc) noexcept { mProc = proc; }
  intptr_t Send(const WindowMessage& message);

  // Timers: Timer messages every period (at least 1 ms) of the window-system clock. Setting
  // an id again re-arms it with the new period.
  void SetTimer(int id, unsigned periodMs);
  void KillTimer(int id) noexcept;
  bool HasTimer(int id) const noexcept { return mTimers.count(id) != 0; }
  unsigned TimerPeriod(int id) const noexcept;

  // Update region. Update sends Paint at once when any of it is invalid, with its parts apart
  // (DirtyRects); otherwise the system paints invalid windows when it runs its queue (see
  // RunPendingMessages).
  void Invalidate(const Rect& area);
  void InvalidateAll() { Invalidate(ClientRect()); }
  void Validate(const Rect& area);
  Rect UpdateRect() const;  // bounding box of the invalid area; empty when all valid
  void Update();

  // What the window shows. Present copies areas of a drawing into it at the same place, then the
  // back end shows them together; false when none lay in the window.
  RasterBitmap& Bitmap() noexcept { return *mBitmap; }
  const RasterBitmap& Bitmap() const noexcept { return *mBitmap; }
  bool Present(const RasterBitmap& drawing, std::span<const Rect> areas);
  bool Present(const RasterBitmap& drawing, const Rect& area) { return Present(drawing, std::span(&area, 1)); }

  void AcceptFiles(bool accept) noexcept { mAcceptsFiles = accept; }
  bool AcceptsFiles() const noexcept { return mAcceptsFiles; }
  // Whole-window opacity 0..255 (a layered window); 255 at creation.
  void SetOpacity(int alpha) noexcept;
  int Opacity() const noexcept { return mOpacity; }

private:
  friend struct WindowState;
  struct Timer {
    unsigned period;
    uint64_t due;
  };
  struct Region;
  Window();

  Window* mParent = nullptr;
  std::vector<Window*> mChildren;
  std::string mClassName;
  int mControlId = 0;
  Rect mRect;
  bool mVisible = true;
  bool mEnabled = true;
  void* mUserData = nullptr;
  MessageProc mProc = nullptr;
  std::map<int, Timer> mTimers;
  std::unique_ptr<Region> mInvalid;
  std::vector<Rect> mShown;  // Present's, kept between calls
  std::unique_ptr<RasterMemBitmap> mBitmap;
  bool mAcceptsFiles = false;
  int mOpacity = 255;
};

}  // namespace platform
