#pragma once
// Byte-level pieces of the audio file store's readers and writers: RIFF and AIFF numbers, whole
// reads, file sizes and the WAV format chunk.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "framework/core/FourCharCode.h"

namespace audiofile {

inline constexpr uint32_t kRiff = uint32_t(FourCharCode("RIFF"));
inline constexpr uint32_t kWave = uint32_t(FourCharCode("WAVE"));
inline constexpr uint32_t kFmt = uint32_t(FourCharCode("fmt "));
inline constexpr uint32_t kData = uint32_t(FourCharCode("data"));
inline constexpr uint32_t kFact = uint32_t(FourCharCode("fact"));
inline constexpr uint16_t kTagPcm = 1;
inline constexpr uint16_t kTagFloat = 3;
inline constexpr uint16_t kTagExtensible = 0xFFFE;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

inline uint16_t Le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t Le32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint16_t Be16(const unsigned char* p) { return uint16_t(p[0] << 8 | p[1]); }
inline uint32_t Be32(const unsigned char* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

inline bool ReadBytes(std::FILE* f, unsigned char* to, size_t count) { return std::fread(to, 1, count, f) == count; }
bool ReadLe32(std::FILE* f, uint32_t* v);

// The size of a regular file, -1 for anything else (a device or pipe has no end to count to).
int64_t RegularFileSize(std::FILE* f);
// The file at path opened for reading when it is a regular file, else null: a FIFO fails at once
// instead of waiting for a writer, a device instead of reading without end.
File OpenForReading(const char* path);
// Bytes from the position to the end of a regular file; 0 past the end or for anything else.
uint64_t BytesLeft(std::FILE* f);

// The fields of a WAV "fmt " chunk; for WAVE_FORMAT_EXTENSIBLE the code is that of the
// sub-format and the mask the speaker mask.
struct WaveFormat {
  uint32_t size = 0;
  uint16_t code = 0, channels = 0, blockAlign = 0, bits = 0;
  uint32_t rate = 0, byteRate = 0, mask = 0;
  bool extensible = false;
};
// Reads the chunk from its size field on: 0; -2 when it ends before its fields; -7 when its size
// is too small for them.
int ReadWaveFormat(std::FILE* f, WaveFormat* format);

}  // namespace audiofile
