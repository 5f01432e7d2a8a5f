// The main of every test program: the program runs in an application-data folder of its own
// (XDG_DATA_HOME), made afresh and removed when it ends, so that no test reads what a user, an
// earlier run or a program running beside it left there, or writes into the user's folder. Run
// by hand as under CTest, one case a process or all of them, and also for CTest's discovery run.
// Under CTest the folder lies in the run's own (XDG_DATA_HOME as the run sets it), which the run
// removes after its last test should a program not get to.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

class TestDataHome {
 public:
  explicit TestDataHome(const char* program) {
    const char* run = std::getenv("XDG_DATA_HOME");
    std::error_code error;
    std::filesystem::path base = run && *run && std::filesystem::is_directory(run, error)
                                     ? std::filesystem::path(run)
                                     : std::filesystem::temp_directory_path(error);
    std::string pattern = (base / (std::filesystem::path(program).filename().string() + "-data-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) return;
    mFolder = pattern;
    setenv("XDG_DATA_HOME", mFolder.c_str(), 1);
  }
  ~TestDataHome() {
    if (mFolder.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(mFolder, ignored);
  }
  TestDataHome(const TestDataHome&) = delete;
  TestDataHome& operator=(const TestDataHome&) = delete;

 private:
  std::string mFolder;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const TestDataHome home(argc > 0 ? argv[0] : "test");
  return RUN_ALL_TESTS();
}
