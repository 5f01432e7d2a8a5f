#pragma once
// One running program per product and user: a lock file in the user's private runtime folder
// ($XDG_RUNTIME_DIR, or a folder of our own under /tmp that only the user may enter) in place of
// a named mutex. The first instance holds the lock and listens on a socket beside it; a second
// start finds the lock taken, asks the first to come to the front through the socket, and ends.
// The lock goes with the process, so a crashed instance never blocks the next start.
#include <string>

class SingleInstanceGuard {
 public:
  enum class State { First, Other, Failed };

  explicit SingleInstanceGuard(const std::string& productName);
  ~SingleInstanceGuard();
  SingleInstanceGuard(const SingleInstanceGuard&) = delete;
  SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

  // First: this process holds the lock. Other: another one does and was asked to come to the
  // front. Failed: the runtime folder or the lock could not be had (Error says why).
  State Acquire();
  // In the first instance: true once for each front request that arrived since the last poll.
  bool PollFrontRequest();
  void Release();
  const std::string& Error() const noexcept { return mError; }
  const std::string& Folder() const noexcept { return mFolder; }

 private:
  bool MakeFolder();

  std::string mName;  // the product name, with anything but letters, digits, '-' and '_' as '_'
  std::string mFolder;
  std::string mError;
  int mLock = -1;
  int mListener = -1;
};
