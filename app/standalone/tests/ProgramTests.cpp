#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "app/standalone/tests/AppEnvironment.h"
#include "platform/os/testing/ChildProcess.h"
#include "platform/os/testing/WaitFor.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The pass-through product's program, started with the test's folders, its diagnostics in a file.
TEST(StandaloneProgram, SecondStartBringsTheFirstToTheFrontAndEnds) {
  AppEnvironment env;
  const std::string log = env.Path() + "first.log";
  platform::ChildProcess first({QF_PASSTHROUGH_PROGRAM}, log);
  ASSERT_TRUE(first.Started());
  // Its settings are written once it holds the lock and listens: a request from now on waits in
  // the socket for its message loop.
  const std::string settings = env.Folder() + "settings.ini";
  auto settingsWritten = [&] { return ReadFile(settings).find("outchan=") != std::string::npos; };
  ASSERT_TRUE(platform::WaitFor(settingsWritten));
  platform::ChildProcess second({QF_PASSTHROUGH_PROGRAM}, env.Path() + "second.log");
  EXPECT_EQ(second.ExitCode(), 0);
  EXPECT_TRUE(platform::WaitFor([&] { return ReadFile(log).find("brought to the front") != std::string::npos; }))
      << ReadFile(log);
  EXPECT_EQ(first.ExitCode(0), -1);  // still running
  first.Signal(SIGTERM);         // as the system at log-off
  EXPECT_EQ(first.ExitCode(), 0);
  // The lock was released: the third start takes it and writes its settings (a start that found
  // the lock taken would end without), and runs on.
  ASSERT_EQ(std::remove(settings.c_str()), 0);
  platform::ChildProcess third({QF_PASSTHROUGH_PROGRAM}, env.Path() + "third.log");
  int thirdEnded = -1;
  EXPECT_TRUE(platform::WaitFor([&] { return settingsWritten() || (thirdEnded = third.ExitCode(0)) != -1; }))
      << ReadFile(env.Path() + "third.log");
  EXPECT_EQ(thirdEnded, -1) << ReadFile(env.Path() + "third.log");
  EXPECT_EQ(third.ExitCode(0), -1);
  third.Signal(SIGTERM);
  EXPECT_EQ(third.ExitCode(), 0);
}

TEST(StandaloneProgram, ExportsTheDecoderByName) {
  AppEnvironment env;
  const std::string out = env.Path() + "symbols.txt";
  platform::ChildProcess nm({"nm", "-D", "--defined-only", QF_PASSTHROUGH_PROGRAM}, out);
  ASSERT_EQ(nm.ExitCode(), 0);
  EXPECT_NE(ReadFile(out).find(" T CbMpegAudioDecoder\n"), std::string::npos);
}

}  // namespace
