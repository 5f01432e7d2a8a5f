/*
 * Runs WriteFileReplacing and ReadFileBytes on real files. The fixture gives each test a new
 * folder and removes it afterwards, so the number of entries in root shows whether a write left
 * something beside its target. One test follows a write, a replacement and the read back; the
 * other goes through calls that must return false.
 */
#include "framework/core/FileBytes.h"

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

struct FileBytesTest : ::testing::Test {
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place, so it needs a writable string, and root
    // can be taken from pattern only after the call.
    std::string pattern = (fs::temp_directory_path() / "qf-filebytes-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  std::string Path(const char* name) const { return (root / name).string(); }
  fs::path root;
};

TEST_F(FileBytesTest, WritesReplacesAndReadsWholeFiles) {
  // The explicit length keeps the NUL inside the data; from the literal alone the string would end
  // after "a".
  const std::string bytes("a\0b\xff", 4);
  ASSERT_TRUE(WriteFileReplacing(Path("x.tps").c_str(), bytes));
  ASSERT_TRUE(WriteFileReplacing(Path("x.tps").c_str(), bytes + bytes));
  std::string read;
  ASSERT_TRUE(ReadFileBytes(Path("x.tps").c_str(), read));
  EXPECT_EQ(read, bytes + bytes);
  EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);  // no temporaries left
}

TEST_F(FileBytesTest, FailsCleanly) {
  // Filled beforehand to show that a failed read empties its output instead of leaving old bytes
  // in it.
  std::string read = "stale";
  EXPECT_FALSE(ReadFileBytes(Path("missing").c_str(), read));
  EXPECT_TRUE(read.empty());
  EXPECT_FALSE(ReadFileBytes(root.string().c_str(), read));  // a folder
  EXPECT_FALSE(ReadFileBytes("", read));
  EXPECT_FALSE(WriteFileReplacing(Path("no/such/folder/x").c_str(), "x"));

  // A write that cannot take the place of its target leaves the target and no temporary behind.
  fs::create_directory(Path("taken"));
  EXPECT_FALSE(WriteFileReplacing(Path("taken").c_str(), "new"));
  EXPECT_TRUE(fs::is_directory(Path("taken")));
  EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);
}

}  // namespace
