#pragma once
// What differs between displays: the back end shows windows and their modal parts, owns the
// clipboard and opens web addresses. The window tree, message routing, timers and painting are
// the same for every back end (WindowSystem.h). The headless back end (HeadlessBackend.h) is
// installed until another is set; a display back end feeds its events through WindowInput.h.
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/graphics/Dialogs.h"
#include "platform/graphics/Rect.h"

namespace platform {

class Window;
class Tooltip;

enum class CursorShape { Arrow, ResizeNwSe };

class WindowBackend {
public:
  virtual ~WindowBackend() = default;

  virtual void WindowCreated(Window&) {}
  virtual void WindowDestroyed(Window&) {}
  // Areas of the window's bitmap changed and may be shown.
  virtual void Presented(Window&, std::span<const Rect>) {}
  // The window's size changed (its bitmap is new and cleared).
  virtual void WindowResized(Window&) {}
  virtual void OpacityChanged(Window&) {}
  virtual void TooltipChanged(Tooltip&) {}
  virtual void CursorChanged(CursorShape, bool visible) { (void)visible; }
  virtual void CursorMoved(int screenX, int screenY) { (void)screenX, (void)screenY; }
  // A top-level window goes on the display with its title, kept above its owner when it has one
  // (a dialog above the program's main window); false when the display refuses.
  virtual bool ShowTopLevel(Window&, const std::string& /*title*/, Window* /*owner*/) { return true; }
  // Raises a shown top-level window above the others and gives it the keyboard (another start of a
  // program that runs once).
  virtual void BringToFront(Window&) {}
  // The screen the top-level windows are placed on.
  virtual Rect ScreenArea() { return {0, 0, 1920, 1080}; }

  virtual std::optional<int> TrackPopupMenu(Window& owner, const PopupMenu& menu, int screenX, int screenY) = 0;
  virtual std::optional<std::string> ShowFileDialog(Window& owner, const FileDialogRequest& request) = 0;
  virtual std::optional<uint32_t> ShowColourDialog(Window& owner, const ColourDialogRequest& request) = 0;
  virtual int ShowMessageBox(Window* owner, const std::string& text, const std::string& caption, int type) = 0;

  virtual bool IsOnline() = 0;
  virtual bool OpenWebAddress(const std::string& address) = 0;
  virtual bool GetClipboardText(std::string& text) = 0;
  virtual void SetClipboardText(const std::string& text) = 0;
};

// The installed back end; the headless one until another is set.
WindowBackend& CurrentWindowBackend();
// Installs a back end (null puts a fresh headless one back). Windows must all be destroyed.
void SetWindowBackend(std::unique_ptr<WindowBackend> backend);

}  // namespace platform
