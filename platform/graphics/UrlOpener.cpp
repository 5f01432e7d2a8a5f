/*
 * Checks that an address is an http or https one, then starts the opener program on it directly
 * and blocks until that program ends, judging success by its exit code.
 */
#include "platform/graphics/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <strings.h>

extern char** environ;

namespace platform {

bool IsWebAddress(const std::string& address) {
  const bool http = address.size() > 7 && strncasecmp(address.c_str(), "http://", 7) == 0;
  const bool https = address.size() > 8 && strncasecmp(address.c_str(), "https://", 8) == 0;
  if (!http && !https) return false;
  for (unsigned char c : address)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

bool SpawnUrlOpener(const std::string& address, const std::string& opener) {
  if (!IsWebAddress(address) || opener.empty()) return false;
  std::string program = opener, argument = address;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  int status = 0;
  // A signal can interrupt the wait, and only then is it tried again.
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace platform
