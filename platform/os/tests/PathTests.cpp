/*
 * Checks how paths in Windows and POSIX form are split, converted and joined.
 */
#include <gtest/gtest.h>

#include "platform/os/Path.h"

namespace {

TEST(Path, BothSeparatorsSplitAndTheNativeOneIsWritten) {
  struct Case {
    const char* path;
    // Zero-based index of the last separator of either kind: in mixed/dir\a.tps the slash is at 5
    // and the backslash at 9, so 9.
    size_t last;
  } cases[] = {{"C:\\Presets\\a.tps", 10}, {"/home/u/a.tps", 7}, {"mixed/dir\\a.tps", 9}, {"a.tps", std::string::npos}, {"", std::string::npos}};
  for (const Case& c : cases) EXPECT_EQ(platform::LastPathSeparator(c.path), c.last) << c.path;

  EXPECT_EQ(platform::NativePath("C:\\Presets\\a.tps"), "C:/Presets/a.tps");
  EXPECT_EQ(platform::JoinPath("/data\\Morvane", "x.tps"), "/data/Morvane/x.tps");
  EXPECT_EQ(platform::JoinPath("/data/", "x.tps"), "/data/x.tps");
  EXPECT_EQ(platform::JoinPath("", "x.tps"), "x.tps");
}

}  // namespace
