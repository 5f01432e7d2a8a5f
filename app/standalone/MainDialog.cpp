/*
 * Runs the top-level window from creation to teardown. Create opens it with this object as user
 * data, and the static Proc uses that pointer to route paint, mouse, key and close messages back
 * to the instance. Menu picks from the mouse or the keyboard meet in Command, which opens the
 * about box, runs the modal preferences or closes. A null mWindow marks the window as gone, and
 * mQuitPosted is set with it for the owner to read.
 */
#include "app/standalone/MainDialog.h"

#include <cstdio>
#include <string>

#include "app/standalone/PreferencesDialog.h"
#include "app/standalone/StandaloneApp.h"
#include "app/standalone/StandaloneResources.h"
#include "framework/core/IFxBase.h"
#include "framework/graphics/core/IGraphics.h"
#include "platform/graphics/Dialogs.h"
#include "platform/graphics/RasterDraw.h"
#include "platform/graphics/SystemLook.h"
#include "platform/graphics/WindowSystem.h"

using namespace standalone;

namespace {

platform::PopupMenuItem Item(const char* label, int id) {
  platform::PopupMenuItem item;
  item.label = label;
  item.id = id;
  return item;
}

platform::PopupMenuItem Popup(const char* label, std::vector<platform::PopupMenuItem> items) {
  platform::PopupMenuItem popup;
  popup.label = label;
  popup.isSubmenu = true;
  popup.submenu = std::move(items);
  return popup;
}

// The ids given here are the ones Track and TrackMenuKey hand back to Proc, so each new item also
// needs a case in Command.
platform::PopupMenu MainMenu() {
  platform::PopupMenu menu;
  menu.items = {Popup("&File", {Item("Preferences...", kCommandPreferences), Item("&Quit", kCommandQuit)}),
                Popup("&Help", {Item("&About", kCommandAbout)})};
  return menu;
}

}  // namespace

void CenterAndSizeWindow(platform::Window& window, int width, int height) {
  const platform::Rect screen = platform::ScreenArea();
  // On a screen spanning 0 to 1920, a width of 600 gives a left edge of 960 - 300 = 660.
  window.Move(screen.left + screen.Width() / 2 - width / 2, screen.top + screen.Height() / 2 - height / 2);
  window.SetSize(width, height);  // top-level windows here have no frame around the client area
}

MainDialog::MainDialog(StandaloneApp& app) : mApp(app), mMenuBar(MainMenu()) {}

MainDialog::~MainDialog() { Destroy(); }

// Only a failed window creation returns false; without an editor the program still runs, with an
// empty area under the menu bar.
bool MainDialog::Create() {
  const StandaloneBuild& build = mApp.Build();
  platform::WindowSpec spec;
  spec.className = build.productName;
  spec.rect = {0, 0, build.clientWidth, build.clientHeight + mMenuBar.Height()};
  spec.proc = &MainDialog::Proc;
  spec.userData = this;
  mWindow = platform::CreateWindow(spec);
  if (!mWindow) return false;
  // Kept hidden until the editor is attached and the final size is known.
  mWindow->SetVisible(false);
  IFxBase* plugin = mApp.Plugin();
  IGraphics* editor = plugin ? plugin->editor : nullptr;
  if (editor && editor->OpenWindow(mWindow)) {
    mEditorAttached = true;
    editor->GetWindowHandle()->Move(0, mMenuBar.Height());  // below the menu bar
    plugin->GuiOpened();
  } else {
    std::printf("couldn't attach gui\n");
  }
  // The editor's own size wins over the build's default, and the menu bar's height is added on top
  // of either.
  const int width = editor ? editor->width : build.clientWidth;
  const int height = editor ? editor->height : build.clientHeight;
  CenterAndSizeWindow(*mWindow, width, height + mMenuBar.Height());
  mWindow->SetVisible(true);
  Paint();
  platform::ShowTopLevel(*mWindow, build.productName);
  // The keyboard comes to the window, so that its menu keys work before anything is clicked.
  if (!platform::GetFocus()) platform::SetFocus(mWindow);
  return true;
}

intptr_t MainDialog::Proc(platform::Window& window, const platform::WindowMessage& message) {
  auto* self = static_cast<MainDialog*>(window.UserData());
  if (!self) return 0;
  switch (message.type) {
    case platform::WindowMsg::Paint:
      self->Paint();
      return 0;
    case platform::WindowMsg::ButtonDown: {
      if (message.button != platform::MouseButton::Left) return 0;
      const int title = self->mMenuBar.TitleAt(message.x, message.y);
      if (title < 0) return 0;
      if (const std::optional<int> command = self->mMenuBar.Track(window, title)) self->Command(*command);
      return 0;
    }
    case platform::WindowMsg::MenuKey: {
      std::optional<int> command;
      // A key the bar does not take returns 0. One it takes returns 1 even if the user leaves the
      // menu without choosing, in which case command stays empty.
      if (!self->mMenuBar.TrackMenuKey(window, message.virtualKey, &command)) return 0;
      if (command) self->Command(*command);
      return 1;
    }
    case platform::WindowMsg::Close:
      self->Close();
      return 0;
    case platform::WindowMsg::Destroy:
      // Paint, RunPreferences and Destroy test mWindow, so clearing it here keeps them off a
      // window that is already going.
      self->mWindow = nullptr;
      self->mQuitPosted = true;
      return 0;
    default:
      return 0;
  }
}

void MainDialog::Paint() {
  if (!mWindow) return;
  mMenuBar.Show(*mWindow);
  // An attached editor covers the area below the bar, so the plain background is drawn only
  // without one.
  if (mEditorAttached) return;
  const platform::Rect client = mWindow->ClientRect();
  auto drawing = platform::RasterMemBitmap::Create(client.Width(), client.Height());
  if (!drawing) return;
  platform::RasterFillRect(drawing.get(), 0, 0, client.Width(), client.Height(), platform::look::kFace, 1.0f,
                           platform::kRasterCopy);
  mWindow->Present(*drawing, {0, mMenuBar.Height(), client.right, client.bottom});
}

void MainDialog::Close() {
  // mPreferences is set only while RunPreferences is on the stack with a dialog opened over
  // mWindow; destroying the window now would take the owner from under it. The destructor calls
  // Destroy directly and skips this test.
  if (mPreferences) return;
  Destroy();
}

// Undoes Create in reverse: the plugin hears of the closing first, then the editor leaves, and
// only then does its parent window go. A second call finds mWindow null and does nothing, so the
// destructor may follow Close.
void MainDialog::Destroy() {
  if (!mWindow) return;
  IFxBase* plugin = mApp.Plugin();
  if (mEditorAttached && plugin && plugin->editor) {
    plugin->GuiClosing();
    plugin->editor->CloseWindow();
    mEditorAttached = false;
  }
  platform::DestroyWindow(mWindow);
  mWindow = nullptr;
  mQuitPosted = true;
}

void MainDialog::Command(int id) {
  switch (id) {
    case kCommandAbout:
      ShowAbout();
      return;
    case kCommandPreferences:
      RunPreferences();
      return;
    case kCommandQuit:
      Close();
      return;
    default:
      return;
  }
}

void MainDialog::ShowAbout() {
  IFxBase* plugin = mApp.Plugin();
  // A plugin that shows its own box returns true, which suppresses the built-in text.
  if (plugin && plugin->ShowAboutBox()) return;
  char text[256];
  std::snprintf(text, sizeof text, "%s\nBuild: %s\nVersion: %s", kMakerName, __DATE__, mApp.Build().versionText);
  platform::ShowMessageBox(mWindow, text, mApp.Build().productName, platform::kMessageBoxOk);
}

void MainDialog::ReportAudioError(const std::string& reason) {
  const std::string text = std::string(kErrorStartAudio) + "\n" + reason + "\nChoose the devices under File > Preferences...";
  platform::ShowMessageBox(mWindow, text, mApp.Build().productName, platform::kMessageBoxOk);
}

void MainDialog::RunPreferences() {
  // One dialog at a time: a nested call would overwrite mPreferences, which points at a local of
  // the outer call.
  if (mPreferences || !mWindow) return;
  PreferencesDialog dialog(mApp.Settings(), mApp.Audio(), mApp.Midi(), mApp.Build().productName);
  dialog.Init();
  const bool shown = dialog.Open(mWindow);
  mPreferences = &dialog;
  // The script runs before any waiting, so it can answer the dialog itself and leave an end code
  // that already satisfies the loop below.
  if (mApp.preferencesScript) mApp.preferencesScript(dialog);
  // On a display the user answers (or the system ends the program); without one nobody can.
  if (shown && mApp.HasDisplay())
    mApp.RunUntil([&] { return dialog.Model().EndCode().has_value() || StandaloneApp::QuitRequested(); });
  // Without an answer, whether for lack of a display or because a quit was requested, the dialog
  // is ended as if cancelled.
  if (!dialog.Model().EndCode()) dialog.Click(kCancel);
  // Must be cleared before the local dialog goes out of scope, and Close refuses to act until it
  // is.
  mPreferences = nullptr;
  dialog.Close();
  // The model outlives the closed dialog window, so its end code can still be read; only OK writes
  // the settings.
  if (dialog.Model().EndCode() == kOk) mApp.Settings().Save();
}
