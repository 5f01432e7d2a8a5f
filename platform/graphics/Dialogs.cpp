/*
 * Forwards each function to whichever back end CurrentWindowBackend() returns at the time of the
 * call. No state is kept here, so a back end's answer, cancel included, reaches the caller
 * unchanged.
 */
#include "platform/graphics/Dialogs.h"

#include "platform/graphics/UrlOpener.h"
#include "platform/graphics/WindowBackend.h"

namespace platform {

std::optional<int> TrackPopupMenu(Window& owner, const PopupMenu& menu, int screenX, int screenY) {
  return CurrentWindowBackend().TrackPopupMenu(owner, menu, screenX, screenY);
}

std::optional<std::string> ShowFileDialog(Window& owner, const FileDialogRequest& request) {
  return CurrentWindowBackend().ShowFileDialog(owner, request);
}

std::optional<uint32_t> ShowColourDialog(Window& owner, const ColourDialogRequest& request) {
  return CurrentWindowBackend().ShowColourDialog(owner, request);
}

int ShowMessageBox(Window* owner, const std::string& text, const std::string& caption, int type) {
  return CurrentWindowBackend().ShowMessageBox(owner, text, caption, type);
}

bool IsOnline() { return CurrentWindowBackend().IsOnline(); }

// The address is tested first and && stops there: one that IsWebAddress refuses gives false and
// never reaches the back end, so the headless one has no record of it.
bool OpenWebAddress(const std::string& address) {
  return IsWebAddress(address) && CurrentWindowBackend().OpenWebAddress(address);
}

bool GetClipboardText(std::string& text) { return CurrentWindowBackend().GetClipboardText(text); }
void SetClipboardText(const std::string& text) { CurrentWindowBackend().SetClipboardText(text); }

}  // namespace platform
