/*
 * Reads a whole file into a string, and replaces a file by way of a temporary one. Both functions
 * close what they opened before they return, and a failed write also removes its temporary file.
 */
#include "framework/core/FileBytes.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/os/Path.h"
#include "platform/os/RegularFile.h"

bool ReadFileBytes(const char* path, std::string& out) {
  out.clear();
  if (!path || !*path) return false;
  std::string reason;
  int64_t size = 0;
  const int fd = platform::OpenRegularFileForReading(platform::NativePath(path), &reason, &size);
  if (fd < 0) return false;
  FILE* file = fdopen(fd, "rb");
  if (!file) {
    close(fd);
    return false;
  }
  bool ok = size <= kMaxPresetFileBytes;
  if (ok) {
    out.resize(static_cast<size_t>(size));
    // A byte beyond the measured size means the file grew meanwhile, so the read fails instead of
    // returning part of it.
    ok = std::fread(out.data(), 1, out.size(), file) == out.size() && std::fgetc(file) == EOF;
  }
  std::fclose(file);
  if (!ok) out.clear();
  return ok;
}

bool WriteFileReplacing(const char* path, std::string_view bytes) {
  if (!path || !*path) return false;
  const std::string native = platform::NativePath(path);
  std::string temporary = native + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return false;
  // mkstemp creates the file for its owner only, and rename keeps the mode.
  bool ok = fchmod(fd, 0644) == 0;
  for (size_t done = 0; ok && done < bytes.size();) {
    const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
    ok = written > 0;
    if (ok) done += static_cast<size_t>(written);
  }
  // close comes first in the expression so that it runs even after a failed write.
  ok = close(fd) == 0 && ok;
  ok = ok && std::rename(temporary.c_str(), native.c_str()) == 0;
  if (!ok) unlink(temporary.c_str());
  return ok;
}
