#include "app/standalone/MainDialog.h"

#include <cstdio>
#include <string>

#include "app/standalone/PreferencesDialog.h"
#include "app/standalone/StandaloneApp.h"
#include "app/standalone/StandaloneResources.h"
#include "framework/core/IFxBase.h"
#include "framework/graphics/core/IGraphics.h"
#include "platform/graphics/Dialogs.h"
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

}  // namespace

void CenterAndSizeWindow(platform::Window& window, int width, int height) {
  window.Move(MainDialog::kScreenWidth / 2 - width / 2, MainDialog::kScreenHeight / 2 - height / 2);
  window.SetSize(width, height);  // top-level windows here have no frame around the client area
}

MainDialog::~MainDialog() {
  if (mWindow) Close();
}

bool MainDialog::Create() {
  mMenu.items = {Popup("&File", {Item("Preferences...", kCommandPreferences), Item("&Quit", kCommandQuit)}),
                 Popup("&Help", {Item("&About", kCommandAbout)})};
  platform::WindowSpec spec;
  spec.className = mApp.Build().productName;
  spec.rect = {0, 0, mApp.Build().clientWidth, mApp.Build().clientHeight};
  spec.proc = &MainDialog::Proc;
  spec.userData = this;
  mWindow = platform::CreateWindow(spec);
  if (!mWindow) return false;
  mWindow->SetVisible(false);
  IFxBase* plugin = mApp.Plugin();
  IGraphics* editor = plugin ? plugin->editor : nullptr;
  if (editor && editor->OpenWindow(mWindow)) {
    mEditorAttached = true;
    plugin->GuiOpened();
  } else {
    std::printf("couldn't attach gui\n");
  }
  const int width = editor ? editor->width : mApp.Build().clientWidth;
  const int height = editor ? editor->height : mApp.Build().clientHeight;
  CenterAndSizeWindow(*mWindow, width, height);
  mWindow->SetVisible(true);
  return true;
}

intptr_t MainDialog::Proc(platform::Window& window, const platform::WindowMessage& message) {
  auto* self = static_cast<MainDialog*>(window.UserData());
  if (!self) return 0;
  switch (message.type) {
    case platform::WindowMsg::Close:
      self->Close();
      return 0;
    case platform::WindowMsg::Destroy:
      self->mWindow = nullptr;
      self->mQuitPosted = true;
      return 0;
    default:
      return 0;
  }
}

void MainDialog::Close() {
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

void MainDialog::ShowMenu(int screenX, int screenY) {
  if (!mWindow) return;
  if (std::optional<int> command = platform::TrackPopupMenu(*mWindow, mMenu, screenX, screenY)) Command(*command);
}

void MainDialog::ShowAbout() {
  IFxBase* plugin = mApp.Plugin();
  if (plugin && plugin->ShowAboutBox()) return;
  char text[256];
  std::snprintf(text, sizeof text, "%s\nBuild: %s\nVersion: %s", kMakerName, __DATE__, mApp.Build().versionText);
  platform::ShowMessageBox(mWindow, text, mApp.Build().productName, platform::kMessageBoxOk);
}

void MainDialog::RunPreferences() {
  PreferencesDialog dialog(mApp.Settings(), mApp.Audio(), mApp.Midi(), mApp.Build().productName, mWindow);
  dialog.Init();
  if (mApp.preferencesScript) mApp.preferencesScript(dialog);
  if (!dialog.Model().EndCode()) dialog.Click(kCancel);
  if (dialog.Model().EndCode() == kOk) mApp.Settings().Save();
}
