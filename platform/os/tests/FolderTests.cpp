/*
 * Checks the folder helpers, the directory reader and the module paths against the real file
 * system. Each TempRoot case works in a new folder under /tmp that is removed after it, so the
 * cases share no files. The last two cases look at the running test program itself: where it lies,
 * and which data folder it was given before the cases began.
 */
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "platform/os/Directory.h"
#include "platform/os/Folders.h"
#include "platform/os/Module.h"
#include "platform/os/testing/ScopedEnvironment.h"

namespace {

class TempRoot : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/qf-folders-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
  }
  void TearDown() override { std::system(("rm -rf " + root).c_str()); }
  std::string root;
};

TEST_F(TempRoot, LocalAppDataIsCreatedOnDemandAndEndsInASeparator) {
  // Nothing has made this folder yet, so the FolderExists check below holds only if the call
  // created it.
  const std::string wanted = root + "/data";
  const platform::testing::ScopedEnvironment dataHome("XDG_DATA_HOME", wanted.c_str());
  EXPECT_EQ(platform::LocalAppDataFolder(), wanted + "/");
  EXPECT_TRUE(platform::FolderExists(wanted));
}

TEST_F(TempRoot, CreateFolderMakesOneLevelOnly) {
  EXPECT_TRUE(platform::CreateFolder(root + "/a"));
  EXPECT_TRUE(platform::CreateFolder(root + "/a")) << "an existing folder is success";
  // The parent /b is missing, so this would take two levels.
  EXPECT_FALSE(platform::CreateFolder(root + "/b/c"));
  EXPECT_FALSE(platform::CreateFolder(""));
}

TEST_F(TempRoot, DirectoryReaderListsEveryEntryWithItsKind) {
  std::ofstream(root + "/one.tps") << "x";
  platform::CreateFolder(root + "/sub");
  platform::DirectoryReader reader;
  ASSERT_TRUE(reader.Open(root));
  // A map, because a directory is read in no fixed order.
  std::map<std::string, bool> seen;
  platform::DirectoryEntry entry;
  while (reader.Read(entry)) seen[entry.name] = entry.isRegular;
  const std::map<std::string, bool> expected{{".", false}, {"..", false}, {"one.tps", true}, {"sub", false}};
  EXPECT_EQ(seen, expected);
  reader.Close();
  // A closed reader yields no entry instead of going on with the old listing.
  EXPECT_FALSE(reader.Read(entry));
}

TEST_F(TempRoot, DirectoryReaderRefusesEmptyMissingAndFilePaths) {
  std::ofstream(root + "/file") << "x";
  platform::DirectoryReader reader;
  EXPECT_FALSE(reader.Open(""));
  EXPECT_FALSE(reader.Open(root + "/missing"));
  EXPECT_FALSE(reader.Open(root + "/file"));
  EXPECT_TRUE(reader.Open(root + "\\")) << "a Windows-form trailing separator still names the folder";
}

TEST(Module, FolderOfTheTestProgramEndsInASeparator) {
  const std::string folder = platform::ModuleFolder(platform::ThisModule());
  // Fatal, because back() on an empty string is undefined.
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  // The name is that of the test executable, so renaming the program breaks this check and the
  // folder pattern in the TestRun case.
  EXPECT_EQ(platform::ModuleFileName(platform::ThisModule()), "platform_os_tests");
  // The code under test is linked into the program, so module and host program share a folder.
  EXPECT_EQ(platform::HostProgramFolder(), folder);
  EXPECT_TRUE(platform::ModuleFolder(nullptr).empty());
}

// Under ctest or run by hand, the plug-ins and programs a test makes keep their data in a folder
// of the test program's own: the user's presets neither steer a result nor get written, and no
// program running beside it shares its files.
TEST(TestRun, GivesTheTestsADataFolderOfTheirOwn) {
  const char* data = std::getenv("XDG_DATA_HOME");
  ASSERT_TRUE(data && *data) << "the user's own ~/.local/share would be used";
  EXPECT_TRUE(platform::FolderExists(data)) << data;
  EXPECT_NE(std::string(data).find("/platform_os_tests-data-"), std::string::npos) << data;
  const char* home = std::getenv("HOME");
  // Without HOME there is no default user folder to compare with.
  if (home && *home) {
    EXPECT_NE(platform::LocalAppDataFolder(), std::string(home) + "/.local/share/");
  }
}

}  // namespace
