/*
 * Tests the lock that lets one program per product run for a user, and the request by which a
 * later start asks the first to come to the front. AppEnvironment supplies a private runtime
 * folder, which the second test replaces with unsuitable ones.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "app/standalone/SingleInstanceGuard.h"
#include "app/standalone/tests/AppEnvironment.h"

namespace {

// The slash in the name must not be taken as a folder separator when the guard makes its files.
TEST(SingleInstanceGuard, TwoStartsOneLock) {
  AppEnvironment env;
  SingleInstanceGuard first("Prod/uct");
  ASSERT_EQ(first.Acquire(), SingleInstanceGuard::State::First) << first.Error();
  EXPECT_EQ(first.Folder(), env.Path() + "run");
  EXPECT_FALSE(first.PollFrontRequest());
  {
    SingleInstanceGuard second("Prod/uct");
    EXPECT_EQ(second.Acquire(), SingleInstanceGuard::State::Other);
  }
  EXPECT_TRUE(first.PollFrontRequest());
  EXPECT_FALSE(first.PollFrontRequest());  // once per request
  SingleInstanceGuard other("Other");
  EXPECT_EQ(other.Acquire(), SingleInstanceGuard::State::First);  // another product runs alongside
  first.Release();
  SingleInstanceGuard third("Prod/uct");
  EXPECT_EQ(third.Acquire(), SingleInstanceGuard::State::First);
}

TEST(SingleInstanceGuard, ARuntimeFolderOthersMayEnterIsNotUsed) {
  AppEnvironment env;
  const std::string fallback = "/tmp/quenfield-" + std::to_string(geteuid());
  const std::string open = env.Path() + "open";
  mkdir(open.c_str(), 0755);
  struct Case {
    const char* runtime;  // null: unset
    std::string folder;
  } cases[] = {{open.c_str(), fallback}, {"relative/run", fallback}, {nullptr, fallback}};
  for (const Case& c : cases) {
    if (c.runtime) setenv("XDG_RUNTIME_DIR", c.runtime, 1);
    else unsetenv("XDG_RUNTIME_DIR");
    // The fallback folder is shared by the user's processes, so the process id keeps parallel test
    // runs from holding each other's lock.
    SingleInstanceGuard guard("GuardTest" + std::to_string(getpid()));
    ASSERT_EQ(guard.Acquire(), SingleInstanceGuard::State::First) << guard.Error();
    EXPECT_EQ(guard.Folder(), c.folder) << (c.runtime ? c.runtime : "unset");
    struct stat info;
    ASSERT_EQ(stat(guard.Folder().c_str(), &info), 0);
    // Masks the group and other bits: 0755 would leave 055, 0700 leaves 0.
    EXPECT_EQ(info.st_mode & 077, 0u);
  }
}

}  // namespace
