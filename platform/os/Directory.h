#pragma once
// A POSIX-style directory reader, as the preset manager lists its folders. "." and ".." are
// listed like any other entry. Accepts paths with either separator.
#include <dirent.h>
#include <string>

namespace platform {

inline constexpr size_t kMaxEntryName = 260;

struct DirectoryEntry {
  std::string name;  // at most kMaxEntryName characters
  bool isRegular = false;
};

class DirectoryReader {
public:
  DirectoryReader() = default;
  ~DirectoryReader() { Close(); }
  DirectoryReader(const DirectoryReader&) = delete;
  DirectoryReader& operator=(const DirectoryReader&) = delete;

  // False for an empty path, a path that is not a folder, or any failure.
  bool Open(const std::string& folder) noexcept;
  // False at the end of the listing or when the reader is not open.
  bool Read(DirectoryEntry& entry);
  void Close() noexcept;
  bool IsOpen() const noexcept { return mDir != nullptr; }

private:
  DIR* mDir = nullptr;
  std::string mFolder;
};

}  // namespace platform
