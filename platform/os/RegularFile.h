#pragma once
// Opening a file that outside input names, for reading its bytes: only a regular file is opened
// for good. A FIFO is opened without waiting for a writer and a device without reading it, so a
// name that points at either fails at once instead of hanging or reading without end.
#include <cstdint>
#include <string>

namespace platform {

// The descriptor of path opened for reading (close-on-exec, blocking reads), its size in *size
// when asked, or -1 with the reason in *reason: the system's ("No such file or directory", "Is a
// directory") or "not a regular file".
int OpenRegularFileForReading(const std::string& path, std::string* reason, int64_t* size = nullptr);

}  // namespace platform
