#pragma once
// Files a render has begun and not yet completed, removed when SIGINT, SIGTERM or SIGHUP ends the
// program, so that an interrupted render leaves nothing behind. The handler does nothing but what
// a signal handler may: it unlinks the names listed and lets the signal end the program as it
// would have without it.
#include <string>

namespace render {

// Installs the handler for the three signals, but for one the program was started ignoring (as
// under nohup). The program calls it once, before it renders.
void RemoveUnfinishedFilesOnSignals();

// One file's place in the list while it is written.
class UnfinishedFile {
 public:
  UnfinishedFile() = default;
  UnfinishedFile(const UnfinishedFile&) = delete;
  UnfinishedFile& operator=(const UnfinishedFile&) = delete;
  ~UnfinishedFile() { Release(); }

  // Lists path, before it is created; false when the list is full or the path too long (the file
  // is then not removed on a signal).
  bool Hold(const std::string& path);
  // Takes the file off the list, once it is complete under its name or removed.
  void Release();

 private:
  int mSlot = -1;
};

}  // namespace render
