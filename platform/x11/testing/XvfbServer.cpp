/*
 * Runs Xvfb as a child process and learns its display number through a pipe. The constructor
 * blocks until the number arrives or the wait fails; without a number mDisplay stays empty and
 * Running() is false.
 */
#include "platform/x11/testing/XvfbServer.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

extern char** environ;

namespace platform::testing {

XvfbServer::XvfbServer(int width, int height) {
  int ready[2];
  if (pipe(ready) != 0) return;
  // Xvfb picks a free display and writes its number to the descriptor once it listens.
  std::vector<std::string> args{"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0",
                                std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp",
                                "-noreset"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child keeps only the write end, under the same descriptor number that its arguments name.
  posix_spawn_file_actions_addclose(&actions, ready[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 1, 0);
  const int spawned = posix_spawnp(&mPid, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's copy closed, an Xvfb that exits early ends the read at once instead of
  // running into the timeout.
  close(ready[1]);
  if (spawned != 0) {
    mPid = -1;
    close(ready[0]);
    return;
  }
  std::string number;
  for (;;) {
    pollfd p{ready[0], POLLIN, 0};
    // The ten seconds apply to each byte, not the whole number.
    if (poll(&p, 1, 10000) <= 0) break;
    char c = 0;
    const ssize_t n = read(ready[0], &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || c == '\n') break;
    number += c;
  }
  close(ready[0]);
  if (!number.empty()) mDisplay = ":" + number;
}

XvfbServer::~XvfbServer() {
  if (mPid <= 0) return;
  kill(mPid, SIGTERM);
  int status = 0;
  // Waiting reaps the child, so no zombie remains.
  while (waitpid(mPid, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace platform::testing
