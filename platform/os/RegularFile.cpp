/*
 * Opens the path first and then checks the type on the descriptor, so the file checked is the one
 * returned even if the path is replaced meanwhile. On a later failure the reason is taken before
 * close, which may change errno.
 */
#include "platform/os/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

int OpenRegularFileForReading(const std::string& path, std::string* reason, int64_t* size) {
  // Without O_NONBLOCK the open of a FIFO waits for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    *reason = std::strerror(errno);
    return -1;
  }
  struct stat status {};
  const bool known = ::fstat(fd, &status) == 0;
  if (!known || !S_ISREG(status.st_mode)) {
    *reason = !known ? std::strerror(errno) : S_ISDIR(status.st_mode) ? std::strerror(EISDIR) : "not a regular file";
    ::close(fd);
    return -1;
  }
  // Non-blocking mode was wanted only for the open. Clearing that one bit keeps the other status
  // flags.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    *reason = std::strerror(errno);
    ::close(fd);
    return -1;
  }
  if (size) *size = status.st_size;
  return fd;
}

}  // namespace platform
