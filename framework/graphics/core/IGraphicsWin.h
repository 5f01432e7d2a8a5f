#pragma once
// The editor on a child window of the window the host (or the standalone program) provides: the
// message procedure that turns window messages into the IGraphics handlers, the redraw timer,
// the text-entry field, popup menus, dialogs, message boxes, tooltips, the cursor, web
// addresses and the known folders. Everything here runs on the thread that owns the window.
#include <array>
#include <cstdint>
#include <memory>

#include "framework/graphics/core/IGraphics.h"
#include "platform/graphics/Tooltip.h"
#include "platform/graphics/Window.h"
#include "platform/os/Module.h"

namespace platform {
class TextEntry;
}

class IGraphicsWin : public IGraphics {
 public:
  static constexpr const char* kWindowClass = "IFxWndClass";
  static constexpr int kRedrawTimerId = 2;
  static constexpr int kEntryControlId = 99;

  // States of the text-entry field; the redraw timer applies or drops the text.
  enum EntryState { kEntryIdle = 0, kEntryFocused = 1, kEntryPaintedAround = 2, kEntryCancel = 3, kEntryCommit = 4 };

  IGraphicsWin(IFxBase* plug, int width, int height, int frameRate);
  ~IGraphicsWin() override;

  bool PresentToScreen(std::span<const platform::Rect> areas) override;
  void CancelTextEntry() override;
  bool Resize(int width, int height, int keepControls) override;
  bool IsWindowOpen() override;
  const char* GetBackendName() override;
  int ShowMessageBox(const char* text, const char* caption, int type) override;
  IMenuList* ShowPopupMenu(IMenuList* menu, const IBounds& bounds) override;
  void OpenTextEntry(IControl* control, const IFontStyle* style, const IBounds& bounds, const char* text,
                     IParamValue* param) override;
  void GetHostPath(HeapString* path) override;
  void GetPluginPath(HeapString* path) override;
  void GetDesktopPath(HeapString* path) override;
  void GetAppDataPath(HeapString* path, bool common) override;
  void ShowFileDialog(HeapString* fileName, int action, HeapString* folder, const char* extensions) override;
  bool ShowColourChooser(IArgbColour* colour, const char* title) override;
  bool OpenUrl(const char* address, const char* caption = nullptr, const char* question = nullptr,
               const char* offlineText = nullptr) override;
  platform::Window* OpenWindow(platform::Window* parent) override;
  void CloseWindow() override;
  platform::Window* GetWindowHandle() override;
  bool GetClipboardText(HeapString* text) override;
  void SetFrameRate(int framesPerSecond) override;
  void SetCursorShape(int shape) override;
  void SetWindowOpacity(int alpha) override;
  void HideCursor() override;
  void ShowCursor() override;
  platform::RasterBitmap* LoadImageResource(int resourceId, const char* name) override;

  // The ancestor at the top of the editor's window tree; found again by its class name while the
  // editor window is closed. May be null.
  platform::Window* GetTopLevelWindow();
  void ShowHoverTooltip();
  void HideTooltip();
  void UpdateTipText(const char* text);

  EntryState GetEntryState() const noexcept { return mEntryState; }
  platform::TextEntry* EntryField() const noexcept { return mEntry; }
  int TooltipControlIndex() const noexcept { return mTooltipControl; }

  platform::ModuleHandle moduleHandle = nullptr;  // the plug-in file's, for resources and its folder
  bool tooltipShown = false;

 private:
  static intptr_t WndProc(platform::Window& window, const platform::WindowMessage& message);
  intptr_t HandleMessage(platform::Window& window, const platform::WindowMessage& message);
  void HandleEntryNotify(const platform::WindowMessage& message);
  void HandleMouseMove(platform::Window& window, const platform::WindowMessage& message);
  void HandleButtonDown(platform::Window& window, const platform::WindowMessage& message);
  void HandleKeyDown(platform::Window& window, const platform::WindowMessage& message);
  void TimerTick();
  void CommitEntry();
  void DestroyEntry();
  void SizeWindowChain(int newWidth, int newHeight);
  IMouseKeys KeysOf(const platform::WindowMessage& message) const;

  platform::Window* mWindow = nullptr;
  platform::TextEntry* mEntry = nullptr;  // belongs to its window
  std::unique_ptr<platform::Tooltip> mTooltip;
  IControl* mEntryControl = nullptr;
  IParamValue* mEntryParam = nullptr;
  EntryState mEntryState = kEntryIdle;
  int mTooltipControl = -1;
  std::unique_ptr<std::array<uint32_t, 16>> mCustomColours;
  platform::Window* mParent = nullptr;
  platform::Window* mTopLevel = nullptr;
  HeapString mTopLevelClass;
};
