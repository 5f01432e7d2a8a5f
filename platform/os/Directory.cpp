/*
 * Lists a folder one entry per Read from a single directory stream, which Close or the next Open
 * ends. The folder's path is kept because some entries need a stat of their full path.
 */
#include "platform/os/Directory.h"

#include <sys/stat.h>

#include "platform/os/Path.h"

namespace platform {

bool DirectoryReader::Open(const std::string& folder) noexcept {
  Close();
  if (folder.empty()) return false;
  mFolder = NativePath(folder);
  mDir = opendir(mFolder.c_str());
  return mDir != nullptr;
}

bool DirectoryReader::Read(DirectoryEntry& entry) {
  if (!mDir) return false;
  const dirent* raw = readdir(mDir);
  if (!raw) return false;
  entry.name.assign(raw->d_name);
  if (entry.name.size() > kMaxEntryName) entry.name.resize(kMaxEntryName);
  // For these types d_type does not settle the matter. stat follows a link, so a link to a regular
  // file counts as regular and a dangling one does not.
  if (raw->d_type == DT_UNKNOWN || raw->d_type == DT_LNK) {
    struct stat info {};
    entry.isRegular = stat(JoinPath(mFolder, raw->d_name).c_str(), &info) == 0 && S_ISREG(info.st_mode);
  } else {
    entry.isRegular = raw->d_type == DT_REG;
  }
  return true;
}

void DirectoryReader::Close() noexcept {
  if (mDir) closedir(mDir);
  mDir = nullptr;
}

}  // namespace platform
