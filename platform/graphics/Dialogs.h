#pragma once
// Modal dialogs, message boxes and the other shell services the editor window asks of the
// window system. Each call goes to the installed back end (WindowBackend.h).
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/graphics/PopupMenu.h"

namespace platform {

class Window;

struct FileDialogRequest {
  bool save = false;
  bool chooseFolder = false;     // a folder, not a file, is chosen (fileName and filter unused)
  std::string fileName;          // initial name
  std::string folder;            // starting folder
  std::string filter;            // e.g. "*.tps;*.fxp", empty for all files
  std::string defaultExtension;  // e.g. "tps"
  bool overwritePrompt = false;
  bool pathMustExist = false;
  bool fileMustExist = false;
};

struct ColourDialogRequest {
  uint32_t rgb = 0;  // 0xRRGGBB shown first
  std::array<uint32_t, 16>* customColours = nullptr;  // kept by the caller between calls
  std::string title;
};

// Message box types and answers, in the Windows numbering that callers compare against.
inline constexpr int kMessageBoxOk = 0;
inline constexpr int kMessageBoxYesNo = 4;
inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerCancel = 2;
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;

// The command id of the chosen item, or none. The menu opens at a screen position.
std::optional<int> TrackPopupMenu(Window& owner, const PopupMenu& menu, int screenX, int screenY);
// The chosen file's (or folder's) full path, or none on cancel.
std::optional<std::string> ShowFileDialog(Window& owner, const FileDialogRequest& request);
// The chosen colour (0xRRGGBB), or none on cancel.
std::optional<uint32_t> ShowColourDialog(Window& owner, const ColourDialogRequest& request);
int ShowMessageBox(Window* owner, const std::string& text, const std::string& caption, int type);

bool IsOnline();
// Opens an http or https address with the desktop's opener; false when the address is
// refused or the opener fails.
bool OpenWebAddress(const std::string& address);

// Text on the clipboard (UTF-8); false and empty when it holds none.
bool GetClipboardText(std::string& text);
void SetClipboardText(const std::string& text);

}  // namespace platform
