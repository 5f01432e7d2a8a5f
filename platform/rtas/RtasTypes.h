#pragma once
// Records and codes shared by the RTAS plug-in library, the plug-ins built on it and the host
// side. Four-character codes are 32-bit values whose most significant byte is the first character.
#include <cstddef>
#include <cstdint>

namespace rtas {

using OSType = uint32_t;
using ComponentResult = int32_t;

constexpr OSType FourCC(const char (&text)[5]) noexcept {
  return (OSType(uint8_t(text[0])) << 24) | (OSType(uint8_t(text[1])) << 16) | (OSType(uint8_t(text[2])) << 8) |
         OSType(uint8_t(text[3]));
}

inline constexpr ComponentResult kNoErr = 0;
inline constexpr ComponentResult kChunkRangeErr = -7157;  // a chunk id or index that is not the plug-in's
inline constexpr ComponentResult kControlRangeErr = -7158;  // no control at that index
inline constexpr ComponentResult kParamErr = -7159;  // a missing or malformed argument

// Kinds of process an effect type makes.
inline constexpr int kProcessKindRealTime = 3;
inline constexpr int kProcessKindAudioSuite = 4;

// A rectangle of the host's view geometry.
struct Rect16 {
  int16_t top = 0, left = 0, bottom = 0, right = 0;
};

// A host state chunk: a 56-byte header (the host's fields around the size and the id) and the
// plug-in's state bytes.
struct SFicPlugInChunk {
  int32_t fSize;          // the whole record, header included
  uint8_t fHostFields1[16];
  int32_t fChunkID;
  uint8_t fHostFields2[32];
  uint8_t fData[1];
};
inline constexpr int kChunkHeaderSize = 56;
static_assert(offsetof(SFicPlugInChunk, fSize) == 0);
static_assert(offsetof(SFicPlugInChunk, fChunkID) == 20);
static_assert(offsetof(SFicPlugInChunk, fData) == kChunkHeaderSize);

// The 40-byte request a plug-in dispatches to the host through FicSDSDispatchToken.
inline constexpr int kDispatchTokenSize = 40;

// One MIDI event of the host's DirectMIDI packet lists (14 bytes).
#pragma pack(push, 1)
struct DirectMidiEvent {
  int32_t sampleOffset;
  uint8_t unused1[4];
  uint8_t status;
  uint8_t data1;
  uint8_t data2;
  uint8_t unused2[3];
};
#pragma pack(pop)
static_assert(sizeof(DirectMidiEvent) == 14);
static_assert(offsetof(DirectMidiEvent, status) == 8);

// A buffer of events and the list of buffers, as the host hands them over.
struct DirectMidiBuffer {
  int32_t count;
  const DirectMidiEvent* events;
};
struct DirectMidiPacketList {
  int32_t count;
  const DirectMidiBuffer* buffers[1];  // count entries
};
// Lists and buffers longer than this are host faults; readers stop there.
inline constexpr int32_t kMaxDirectMidiCount = 4096;

}  // namespace rtas
