/*
 * Gives a test its own directory under the system's temporary folder and deletes it with
 * everything inside when the object goes. Files are written and read as raw bytes, so comparisons
 * are exact.
 */
#pragma once
// A fresh folder per test, removed afterwards; Path() ends in a separator like the data folders.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class TempFolder {
public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qf-state-XXXXXX").string();
    if (mkdtemp(pattern.data())) mRoot = pattern;
  }
  ~TempFolder() {
    // The overload with an error code reports a failed removal there instead of throwing out of
    // the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(mRoot, ignored);
  }
  // A copy would delete the folder while the other object still uses it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string Path() const { return mRoot.string() + "/"; }
  void Write(const std::string& name, const std::string& bytes) const { WriteAt((mRoot / name).string(), bytes); }
  static void WriteAt(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(mRoot / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

private:
  std::filesystem::path mRoot;
};
