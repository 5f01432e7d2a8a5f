/*
 * Decodes VST2 program files from a state buffer. Parse checks the header, finds where the data
 * starts and fills the fields, which a refused file leaves as they were. For a parameter list,
 * ValueAt then reads single values from the buffer, which must be passed in again because the
 * object keeps no copy of it.
 */
#include "framework/core/FxpProgramFile.h"

#include <cstring>

namespace {

constexpr int kHeaderBytes = 56;
constexpr int32_t kWrapperChunkMarker = 0x70666674;  // little-endian, as the VST2 wrapper writes it

uint32_t BigEndianAt(const unsigned char* bytes) noexcept {
  return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

constexpr uint32_t Tag(const char (&text)[5]) noexcept {
  return uint32_t(uint8_t(text[0])) << 24 | uint32_t(uint8_t(text[1])) << 16 | uint32_t(uint8_t(text[2])) << 8 |
         uint8_t(text[3]);
}

}  // namespace

bool FxpProgramFile::Parse(const IStateBuffer& file) noexcept {
  if (file.Size() < kHeaderBytes) return false;
  const auto* bytes = static_cast<const unsigned char*>(file.Data());
  if (BigEndianAt(bytes) != Tag("CcnK") || BigEndianAt(bytes + 12) != 1) return false;
  const uint32_t magic = BigEndianAt(bytes + 8);
  const int32_t count = static_cast<int32_t>(BigEndianAt(bytes + 24));
  int start = kHeaderBytes;
  if (magic == Tag("FxCk")) {
    // The size is worked out in 64 bits, since 4 * count can exceed int.
    if (count < 0 || int64_t{kHeaderBytes} + 4 * int64_t{count} > file.Size()) return false;
    kind = Kind::ParameterList;
  } else if (magic == Tag("FPCh")) {
    start += 4;  // the chunk size, which readers before us ignored: the state reader bounds itself
    if (start > file.Size()) return false;
    int32_t wrapper = 0;
    // The wrapper's header takes 8 bytes, so the state starts at 68 with it and at 60 without.
    if (file.ReadInt32(start, &wrapper) > 0 && wrapper == kWrapperChunkMarker && start + 8 <= file.Size()) start += 8;
    kind = Kind::Chunk;
  } else {
    return false;
  }
  pluginId = static_cast<int32_t>(BigEndianAt(bytes + 16));
  parameterCount = count;
  std::memset(name, 0, sizeof name);
  std::memcpy(name, bytes + 28, 28);
  chunkStart = start;
  return true;
}

// Does no range check: i must be from 0 to parameterCount - 1 of a list that Parse accepted.
float FxpProgramFile::ValueAt(const IStateBuffer& file, int i) const noexcept {
  const auto* bytes = static_cast<const unsigned char*>(file.Data()) + kHeaderBytes + 4 * i;
  const uint32_t bits = BigEndianAt(bytes);
  float value;
  std::memcpy(&value, &bits, 4);
  return value;
}
