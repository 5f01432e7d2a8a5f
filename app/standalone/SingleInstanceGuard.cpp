/*
 * Uses an exclusive lock on a file to find out whether this process is the first of its name, and
 * a Unix socket to reach the one that is. Acquire settles the folder, tries the lock, and then
 * either listens on the socket or connects to it. PollFrontRequest empties the queue of
 * connections, and Release gives up socket and lock. The lock alone decides between First and
 * Other; a socket that cannot be set up only loses the requests.
 */
#include "app/standalone/SingleInstanceGuard.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

constexpr char kFrontRequest = 'F';

// A folder only this user may enter: owned by us, no access for group or others, no link.
bool PrivateFolder(const std::string& path) {
  struct stat info;
  // lstat looks at a link itself, so a link to a folder fails the S_ISDIR test. Mode 0700 passes
  // the mask, 0750 does not.
  return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
         (info.st_mode & 077) == 0;
}

bool SocketAddress(const std::string& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  // The array must also hold the closing zero, so a path of exactly its size is refused.
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

}  // namespace

SingleInstanceGuard::SingleInstanceGuard(const std::string& productName) {
  for (char c : productName)
    mName += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
  if (mName.empty()) mName = "_";
}

SingleInstanceGuard::~SingleInstanceGuard() { Release(); }

bool SingleInstanceGuard::MakeFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/' && PrivateFolder(runtime)) {
    mFolder = runtime;
    return true;
  }
  mFolder = "/tmp/quenfield-" + std::to_string(geteuid());
  // Anyone can create names in /tmp, so a folder that already exists is accepted here only to be
  // checked for owner and mode below.
  if (mkdir(mFolder.c_str(), 0700) != 0 && errno != EEXIST) {
    mError = "cannot create " + mFolder + ": " + std::strerror(errno);
    return false;
  }
  if (!PrivateFolder(mFolder)) {
    mError = mFolder + " is not a folder private to this user";
    return false;
  }
  return true;
}

SingleInstanceGuard::State SingleInstanceGuard::Acquire() {
  if (mLock >= 0) return State::First;
  if (!MakeFolder()) return State::Failed;
  const std::string lockPath = mFolder + "/" + mName + ".lock";
  const std::string socketPath = mFolder + "/" + mName + ".sock";
  // O_CLOEXEC keeps the descriptor out of programs started from this one, which would otherwise go
  // on holding the lock after it ends.
  mLock = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (mLock < 0) {
    mError = "cannot open " + lockPath + ": " + std::strerror(errno);
    return State::Failed;
  }
  sockaddr_un address;
  const bool addressFits = SocketAddress(socketPath, address);
  if (flock(mLock, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, because close may change errno.
    const int error = errno;
    close(mLock);
    mLock = -1;
    if (error != EWOULDBLOCK) {
      mError = "cannot lock " + lockPath + ": " + std::strerror(error);
      return State::Failed;
    }
    // Another instance runs: ask it to come to the front. Without an answer nothing comes.
    int client = addressFits ? socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0) : -1;
    if (client >= 0) {
      if (connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
        (void)!write(client, &kFrontRequest, 1);
      close(client);
    }
    return State::Other;
  }
  // A socket left by an instance that ended without cleaning up is replaced.
  if (addressFits) {
    // With the lock held no running instance serves this path, and bind would fail while the old
    // file exists.
    unlink(socketPath.c_str());
    mListener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (mListener >= 0 &&
        (bind(mListener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(mListener, 4) != 0)) {
      close(mListener);
      mListener = -1;
    }
  }
  return State::First;
}

bool SingleInstanceGuard::PollFrontRequest() {
  if (mListener < 0) return false;
  bool requested = false;
  for (;;) {
    // The listener does not block, so this fails as soon as no connection waits. Several waiting
    // requests give a single true.
    int client = accept4(mListener, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) break;
    // The request byte may lag behind the connection; the connection alone counts.
    requested = true;
    close(client);
  }
  return requested;
}

void SingleInstanceGuard::Release() {
  if (mListener >= 0) {
    close(mListener);
    mListener = -1;
    // Removed while the lock is still held: once it is free, a new instance may bind the same
    // path, and this would delete its socket.
    unlink((mFolder + "/" + mName + ".sock").c_str());
  }
  if (mLock >= 0) {
    close(mLock);
    mLock = -1;
  }
}
