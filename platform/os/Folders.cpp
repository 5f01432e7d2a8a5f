/*
 * Looks for a folder in an environment variable first and falls back to a fixed default, then lets
 * AsFolder add the closing separator and apply the length limit. An empty string stands for
 * failure and passes through the helpers unchanged, so a caller needs to test only the final
 * result.
 */
#include "platform/os/Folders.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

#include "platform/os/Path.h"

namespace platform {

namespace {
std::string FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? std::string(value) : std::string();
}

std::string HomeRelative(const char* rest) {
  const std::string home = FromEnvironment("HOME");
  return home.empty() ? std::string() : JoinPath(home, rest);
}

std::string AsFolder(std::string path) {
  if (path.empty()) return path;
  if (!IsPathSeparator(path.back())) path += kPathSeparator;
  // The length is taken after the separator is added: 256 characters without one grow to 257 and
  // give an empty result.
  return path.size() <= kMaxFolderPath ? NativePath(path) : std::string();
}
}  // namespace

std::string LocalAppDataFolder() {
  std::string path = FromEnvironment("XDG_DATA_HOME");
  if (path.empty()) {
    path = HomeRelative(".local/share");
    // ~/.local may itself be missing on a fresh account.
    if (!path.empty()) CreateFolder(HomeRelative(".local"));
  }
  path = AsFolder(path);
  if (!path.empty() && !CreateFolder(path)) return {};
  return path;
}

std::string CommonAppDataFolder() {
  std::string dirs = FromEnvironment("XDG_DATA_DIRS");
  // Keeps the text before the first colon: /a:/b becomes /a, and a leading colon leaves nothing,
  // which selects the default.
  const size_t colon = dirs.find(':');
  if (colon != std::string::npos) dirs.resize(colon);
  return AsFolder(dirs.empty() ? std::string("/usr/local/share") : dirs);
}

std::string DesktopFolder() {
  std::string path = FromEnvironment("XDG_DESKTOP_DIR");
  return AsFolder(path.empty() ? HomeRelative("Desktop") : path);
}

bool CreateFolder(const std::string& path) noexcept {
  if (path.empty()) return false;
  if (mkdir(NativePath(path).c_str(), 0755) == 0) return true;
  // EEXIST is also reported when a plain file has the name, so the type is checked too.
  return errno == EEXIST && FolderExists(path);
}

bool FolderExists(const std::string& path) noexcept {
  struct stat info {};
  return !path.empty() && stat(NativePath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace platform
