#pragma once
// The user's folders, in place of the Windows shell folders. Each result ends in a separator,
// is at most kMaxFolderPath characters long, and is empty when the folder cannot be had.
// On Linux: local application data is $XDG_DATA_HOME (or ~/.local/share), common application
// data the first entry of $XDG_DATA_DIRS (or /usr/local/share), the desktop $XDG_DESKTOP_DIR
// (or ~/Desktop). The local folder is created on demand.
#include <string>

namespace platform {

inline constexpr size_t kMaxFolderPath = 256;

std::string LocalAppDataFolder();
std::string CommonAppDataFolder();
std::string DesktopFolder();

// Creates one folder level; true when it exists afterwards.
bool CreateFolder(const std::string& path) noexcept;
bool FolderExists(const std::string& path) noexcept;

}  // namespace platform
