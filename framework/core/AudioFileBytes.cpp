/*
 * Reads numbers, sizes and format fields from a stdio stream and reports trouble in the return
 * value. BytesLeft builds on RegularFileSize, so a pipe's -1 becomes 0 there. ReadWaveFormat
 * expects the position just after the chunk's id.
 */
#include "framework/core/AudioFileBytes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "platform/os/RegularFile.h"

namespace audiofile {

bool ReadLe32(std::FILE* f, uint32_t* v) {
  unsigned char b[4];
  if (!ReadBytes(f, b, 4)) return false;
  *v = Le32(b);
  return true;
}

int64_t RegularFileSize(std::FILE* f) {
  struct stat st;
  if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return int64_t(st.st_size);
}

File OpenForReading(const char* path) {
  std::string reason;
  const int fd = platform::OpenRegularFileForReading(path, &reason);
  if (fd < 0) return nullptr;
  File file(fdopen(fd, "rb"));
  // The stream owns fd only once fdopen succeeds; otherwise the descriptor would leak.
  if (!file) close(fd);
  return file;
}

uint64_t BytesLeft(std::FILE* f) {
  const int64_t size = RegularFileSize(f), here = int64_t(ftello(f));
  return size >= 0 && here >= 0 && here < size ? uint64_t(size - here) : 0;
}

int ReadWaveFormat(std::FILE* f, WaveFormat* format) {
  // The fields up to the first two bytes of the extensible header's sub-format identifier.
  constexpr uint32_t kBase = 16, kExtended = 26;
  unsigned char b[kExtended] = {};
  if (!ReadLe32(f, &format->size)) return -2;
  if (format->size < kBase) return -7;
  // A 40-byte chunk is read up to byte 26 only, so the position can be left inside the chunk.
  if (!ReadBytes(f, b, std::min(format->size, kExtended))) return -2;
  format->code = Le16(b);
  format->channels = Le16(b + 2);
  format->rate = Le32(b + 4);
  format->byteRate = Le32(b + 8);
  format->blockAlign = Le16(b + 12);
  format->bits = Le16(b + 14);
  format->extensible = format->code == kTagExtensible;
  format->mask = 0;
  if (format->extensible) {
    // With 16 to 25 bytes the sub-format code would be missing or cut.
    if (format->size < kExtended) return -7;
    format->mask = Le32(b + 20);
    format->code = Le16(b + 24);
  }
  return 0;
}

}  // namespace audiofile
