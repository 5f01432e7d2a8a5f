#pragma once
// A program a test runs as a process of its own, for what only a whole process shows (signals
// that end it, a second start, limits a shell sets): its standard output and error go to a log
// file, SIGINT, SIGTERM and SIGHUP start at their default actions whatever the test was started
// with, and it is killed with the test object if it still runs.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/os/testing/WaitFor.h"

extern char** environ;

namespace platform {

class ChildProcess {
 public:
  // args[0] is looked for on PATH when it holds no slash; the log is written anew.
  ChildProcess(std::vector<std::string> args, const std::string& log) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&defaults, signal);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    if (posix_spawnp(&mPid, argv[0], &actions, &attributes, argv.data(), environ) != 0) mPid = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
  }
  ~ChildProcess() {
    if (mPid <= 0) return;
    kill(mPid, SIGKILL);
    waitpid(mPid, nullptr, 0);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return mPid > 0; }
  pid_t Pid() const { return mPid; }  // -1 once waited for
  void Signal(int signal) const {
    if (mPid > 0) kill(mPid, signal);
  }
  // The wait status (WIFEXITED and the rest read it) once the program ended within ms, else
  // nothing; 0 looks once.
  std::optional<int> Wait(unsigned ms = kTestWaitMs) {
    int status = 0;
    if (mPid <= 0 || !WaitFor([&] { return waitpid(mPid, &status, WNOHANG) == mPid; }, ms)) return std::nullopt;
    mPid = -1;
    return status;
  }
  // The exit code once it ended within ms (128 + the signal when a signal ended it), else -1.
  int ExitCode(unsigned ms = kTestWaitMs) {
    const std::optional<int> status = Wait(ms);
    if (!status) return -1;
    return WIFEXITED(*status) ? WEXITSTATUS(*status) : 128 + WTERMSIG(*status);
  }

 private:
  pid_t mPid = -1;
};

}  // namespace platform
