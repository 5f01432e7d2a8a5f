/*
 * Checks three helpers: reading numbers with a k multiplier, splitting a path into folder, name
 * and extension, and a scoped lock over a re-entrant mutex. The first two run tables of inputs and
 * expected results. The lock test asks from a second thread, because TryEnter on the owning thread
 * would succeed while the lock is held.
 */
#include <atomic>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "framework/core/IScopedLock.h"
#include "framework/core/ParseKiloNumber.h"
#include "framework/core/SplitPath.h"

namespace {

// A k may stand for the decimal point and scales by 1000: "1k5" is 1.5 * 1000 = 1500. "1e308k" is
// refused because the scaling takes it past the range of a double.
TEST(ParseKiloNumber, Cases) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"1k5", 1500}, {"2k", 2000},    {"2K", 2000},   {"k5", 500},    {"1.5k", 1500}, {"440", 440},
      {"abc", 0},    {"-3k2", -3200}, {"12.5", 12.5}, {"1K5k", 1000}, {nullptr, 0},
      // Not a finite number, though the C library reads each: no value.
      {"nan", 0},    {"-inf", 0},     {"infinity", 0}, {"1e308k", 0},  {"1e999", 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(ParseKiloNumber(c.text), c.value) << (c.text ? c.text : "null");
}

// The last slash of either kind ends the folder and stays with it; the last dot after that starts
// the extension. The dot in "C:\a\b.c\file" belongs to a folder, so ext is empty.
TEST(SplitPath, Cases) {
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
    const char* ext;
  } cases[] = {
      {"C:\\a\\b.c\\file", "C:\\a\\b.c\\", "file", ""},
      {"name.tar.gz", "", "name.tar", ".gz"},
      {"/home/u/presets/Warm.tps", "/home/u/presets/", "Warm", ".tps"},
      {"mixed/dir\\x.y", "mixed/dir\\", "x", ".y"},
      {"folder/", "folder/", "", ""},
      {".hidden", "", "", ".hidden"},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    char folder[kSplitPathOutputSize], name[kSplitPathOutputSize], ext[kSplitPathOutputSize];
    SplitPath(c.path, folder, name, ext);
    EXPECT_STREQ(folder, c.folder) << c.path;
    EXPECT_STREQ(name, c.name) << c.path;
    EXPECT_STREQ(ext, c.ext) << c.path;
  }
  char name[kSplitPathOutputSize];
  SplitPath("only/the/name.x", nullptr, name, nullptr);
  EXPECT_STREQ(name, "name");
  // A name too long for its output is cut to 259 characters and still terminated.
  const std::string longName(400, 'n');
  SplitPath(longName.c_str(), nullptr, name, nullptr);
  EXPECT_EQ(std::string(name), longName.substr(0, 259));
}

TEST(IScopedLock, ReentersOnTheOwnerAndExcludesOthers) {
  IMutex mutex;
  // Starts as true, so the false expected later can come only from a refused TryEnter.
  std::atomic<bool> otherGotIt{true};
  {
    IScopedLock outer(&mutex);
    IScopedLock inner(&mutex);  // would deadlock if not re-entrant
    IScopedLock none(nullptr);
    std::thread([&] {
      otherGotIt = mutex.TryEnter();
      if (otherGotIt) mutex.Leave();
    }).join();
  }
  EXPECT_FALSE(otherGotIt);
  std::thread([&] {
    otherGotIt = mutex.TryEnter();
    if (otherGotIt) mutex.Leave();
  }).join();
  EXPECT_TRUE(otherGotIt) << "both guards left";
}

}  // namespace
