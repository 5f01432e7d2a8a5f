#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <fstream>
#include <functional>
#include <iterator>

#include <string>
#include <vector>

#include "app/standalone/tests/AppEnvironment.h"
#include "platform/os/Thread.h"

extern char** environ;

namespace {

// The pass-through product's program, started with the test's folders, its diagnostics in a file.
class Program {
 public:
  Program(const std::string& log) {
    std::vector<std::string> args = {QF_PASSTHROUGH_PROGRAM};
    Start(args, log);
  }
  Program(std::vector<std::string> args, const std::string& log) { Start(args, log); }
  ~Program() {
    if (mPid > 0) {
      kill(mPid, SIGKILL);
      Wait(5000);
    }
  }
  // The exit code, or -1 when it did not end within the time.
  int Wait(int ms) {
    for (int waited = 0; mPid > 0 && waited <= ms; waited += 10) {
      int status = 0;
      if (waitpid(mPid, &status, WNOHANG) == mPid) {
        mPid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      platform::SleepMs(10);
    }
    return -1;
  }
  void Signal(int signal) { kill(mPid, signal); }
  bool Started() const { return mPid > 0; }

 private:
  void Start(std::vector<std::string>& args, const std::string& log) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (posix_spawnp(&mPid, argv[0], &actions, nullptr, argv.data(), environ) != 0) mPid = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  pid_t mPid = -1;
};

bool WaitFor(const std::function<bool()>& condition, int ms = 10000) {
  for (int waited = 0; waited < ms; waited += 10) {
    if (condition()) return true;
    platform::SleepMs(10);
  }
  return condition();
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(StandaloneProgram, SecondStartBringsTheFirstToTheFrontAndEnds) {
  AppEnvironment env;
  const std::string log = env.Path() + "first.log";
  Program first(log);
  ASSERT_TRUE(first.Started());
  // Running once its settings are written and its window waits for requests.
  ASSERT_TRUE(WaitFor([&] { return ReadFile(env.Folder() + "settings.ini").find("outchan=") != std::string::npos; }));
  platform::SleepMs(100);
  Program second(env.Path() + "second.log");
  EXPECT_EQ(second.Wait(10000), 0);
  EXPECT_TRUE(WaitFor([&] { return ReadFile(log).find("brought to the front") != std::string::npos; }))
      << ReadFile(log);
  EXPECT_EQ(first.Wait(0), -1);  // still running
  first.Signal(SIGTERM);         // as the system at log-off
  EXPECT_EQ(first.Wait(10000), 0);
  Program third(env.Path() + "third.log");
  platform::SleepMs(300);
  EXPECT_EQ(third.Wait(0), -1) << ReadFile(env.Path() + "third.log");  // the lock was released
  third.Signal(SIGTERM);
  EXPECT_EQ(third.Wait(10000), 0);
}

TEST(StandaloneProgram, ExportsTheDecoderByName) {
  AppEnvironment env;
  const std::string out = env.Path() + "symbols.txt";
  Program nm({"nm", "-D", "--defined-only", QF_PASSTHROUGH_PROGRAM}, out);
  ASSERT_EQ(nm.Wait(10000), 0);
  EXPECT_NE(ReadFile(out).find(" T CbMpegAudioDecoder\n"), std::string::npos);
}

}  // namespace
