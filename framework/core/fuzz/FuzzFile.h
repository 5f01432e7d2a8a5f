#pragma once
// The one file a fuzz target's process hands to readers that take a path: made on first use in the
// temporary folder, its bytes replaced for each input, removed as the process exits.
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

class FuzzFile {
 public:
  static const FuzzFile& Get() {
    static const FuzzFile file;
    return file;
  }
  ~FuzzFile() { unlink(mPath.c_str()); }
  FuzzFile(const FuzzFile&) = delete;
  FuzzFile& operator=(const FuzzFile&) = delete;

  const char* Path() const { return mPath.c_str(); }
  void Write(const void* data, size_t size) const {
    std::FILE* f = std::fopen(Path(), "wb");
    if (!f || std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
  }
  std::string Read() const {
    std::string bytes;
    std::FILE* f = std::fopen(Path(), "rb");
    if (!f) std::abort();
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
    std::fclose(f);
    return bytes;
  }

 private:
  FuzzFile() : mPath((std::filesystem::temp_directory_path() / "qf-fuzz-XXXXXX").string()) {
    const int fd = mkstemp(mPath.data());
    if (fd < 0) std::abort();
    close(fd);
  }

  std::string mPath;
};
