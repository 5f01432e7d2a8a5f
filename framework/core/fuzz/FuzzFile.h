#pragma once
// The one file a fuzz target's process hands to readers that take a path: made on first use in the
// temporary folder, its bytes replaced for each input, removed as the process exits. Readers that
// go by the extension get a file of their own that ends in it.
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

class FuzzFile {
 public:
  static const FuzzFile& Get() {
    static const FuzzFile file;
    return file;
  }
  // A file whose name ends in the extension (".tps"), removed with the object.
  explicit FuzzFile(const char* extension)
      : mPath((std::filesystem::temp_directory_path() / "qf-fuzz-XXXXXX").string() + extension) {
    const int fd = mkstemps(mPath.data(), static_cast<int>(std::strlen(extension)));
    if (fd < 0) std::abort();
    close(fd);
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
  FuzzFile() : FuzzFile("") {}

  std::string mPath;
};
