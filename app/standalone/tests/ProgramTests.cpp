#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>

#include <string>
#include <vector>

#include "app/standalone/tests/AppEnvironment.h"
#include "platform/os/Thread.h"
#include "platform/os/testing/WaitFor.h"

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

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(StandaloneProgram, SecondStartBringsTheFirstToTheFrontAndEnds) {
  AppEnvironment env;
  const std::string log = env.Path() + "first.log";
  Program first(log);
  ASSERT_TRUE(first.Started());
  // Its settings are written once it holds the lock and listens: a request from now on waits in
  // the socket for its message loop.
  const std::string settings = env.Folder() + "settings.ini";
  auto settingsWritten = [&] { return ReadFile(settings).find("outchan=") != std::string::npos; };
  ASSERT_TRUE(platform::WaitFor(settingsWritten));
  Program second(env.Path() + "second.log");
  EXPECT_EQ(second.Wait(10000), 0);
  EXPECT_TRUE(platform::WaitFor([&] { return ReadFile(log).find("brought to the front") != std::string::npos; }))
      << ReadFile(log);
  EXPECT_EQ(first.Wait(0), -1);  // still running
  first.Signal(SIGTERM);         // as the system at log-off
  EXPECT_EQ(first.Wait(10000), 0);
  // The lock was released: the third start takes it and writes its settings (a start that found
  // the lock taken would end without), and runs on.
  ASSERT_EQ(std::remove(settings.c_str()), 0);
  Program third(env.Path() + "third.log");
  int thirdEnded = -1;
  EXPECT_TRUE(platform::WaitFor([&] { return settingsWritten() || (thirdEnded = third.Wait(0)) != -1; }))
      << ReadFile(env.Path() + "third.log");
  EXPECT_EQ(thirdEnded, -1) << ReadFile(env.Path() + "third.log");
  EXPECT_EQ(third.Wait(0), -1);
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
