#pragma once
// The program's main window: the product's editor as its only child, and the menu with
// Preferences..., Quit and About. Its destruction ends the message loop.
#include "platform/graphics/PopupMenu.h"

class StandaloneApp;

namespace platform {
class Window;
struct WindowMessage;
}

class MainDialog {
 public:
  // The window system has no screen to measure; windows are centred on one of this size.
  static constexpr int kScreenWidth = 1920, kScreenHeight = 1080;

  explicit MainDialog(StandaloneApp& app) noexcept : mApp(app) {}
  ~MainDialog();

  // Makes the window, attaches the editor, sizes, centres and shows it.
  bool Create();
  void Command(int id);
  // The menu at a screen position; the chosen command runs. There is no menu bar here.
  void ShowMenu(int screenX, int screenY);
  // The close box or the system: the window goes.
  void Close();
  platform::Window* Window() const noexcept { return mWindow; }
  bool QuitPosted() const noexcept { return mQuitPosted; }
  const platform::PopupMenu& Menu() const noexcept { return mMenu; }
  bool EditorAttached() const noexcept { return mEditorAttached; }

 private:
  static intptr_t Proc(platform::Window& window, const platform::WindowMessage& message);
  void ShowAbout();
  void RunPreferences();

  StandaloneApp& mApp;
  platform::Window* mWindow = nullptr;
  platform::PopupMenu mMenu;
  bool mQuitPosted = false;
  bool mEditorAttached = false;
};

// Moves the window to the middle of the screen with a client area of width x height.
void CenterAndSizeWindow(platform::Window& window, int width, int height);
