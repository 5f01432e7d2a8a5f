#pragma once
// The program's main window: its menu bar (File: Preferences..., Quit; Help: About) across the
// top and the product's editor below it as its only child. Preferences runs the modal dialog;
// the window's destruction ends the message loop.
#include <memory>
#include <string>

#include "platform/graphics/MenuBar.h"

class StandaloneApp;
class PreferencesDialog;

namespace platform {
class Window;
struct WindowMessage;
}

class MainDialog {
 public:
  explicit MainDialog(StandaloneApp& app);
  ~MainDialog();

  // Makes the window with its menu bar, attaches the editor, sizes, centres and shows it.
  bool Create();
  void Command(int id);
  // The close box, the Quit command or the system: the window goes. Refused while the modal
  // dialog is open, as the owner of a modal dialog takes no input.
  void Close();
  platform::Window* Window() const noexcept { return mWindow; }
  bool QuitPosted() const noexcept { return mQuitPosted; }
  const platform::MenuBar& MenuBar() const noexcept { return mMenuBar; }
  bool EditorAttached() const noexcept { return mEditorAttached; }
  // The Preferences dialog while it is open, else null.
  PreferencesDialog* Preferences() const noexcept { return mPreferences; }
  // Tells the user why the stream did not start: a message box over the window, as at start-up.
  void ReportAudioError(const std::string& reason);

 private:
  static intptr_t Proc(platform::Window& window, const platform::WindowMessage& message);
  void Paint();
  void ShowAbout();
  void RunPreferences();
  void Destroy();

  StandaloneApp& mApp;
  platform::Window* mWindow = nullptr;
  platform::MenuBar mMenuBar;
  PreferencesDialog* mPreferences = nullptr;
  bool mQuitPosted = false;
  bool mEditorAttached = false;
};

// Moves the window to the middle of the screen with a client area of width x height.
void CenterAndSizeWindow(platform::Window& window, int width, int height);
