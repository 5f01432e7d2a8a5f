#pragma once
// The root of the VST3 binary interface as Linux hosts see it: fixed-width types, result codes,
// 16-byte identifiers and the reference-counted root interface. Every interface is an abstract
// class of pure virtual methods in table order, without data, destructor or overloads, so that
// its table matches the C layout a host calls through.
#include <cstdint>
#include <cstring>

#if defined(_WIN32)
#define QF_VST3_CALL __stdcall
#else
#define QF_VST3_CALL
#endif

namespace vst3 {

using Result = int32_t;
using ParamId = uint32_t;
using SpeakerArrangement = uint64_t;
using Bool8 = uint8_t;
using Char16 = char16_t;
using String128 = Char16[128];

#if defined(_WIN32)
inline constexpr Result kResultOk = 0;
inline constexpr Result kResultTrue = 0;
inline constexpr Result kResultFalse = 1;
inline constexpr Result kNoInterface = static_cast<Result>(0x80004002u);
inline constexpr Result kInvalidArgument = static_cast<Result>(0x80070057u);
inline constexpr Result kNotImplemented = static_cast<Result>(0x80004001u);
inline constexpr Result kInternalError = static_cast<Result>(0x80004005u);
inline constexpr Result kNotInitialized = static_cast<Result>(0x8000FFFFu);
inline constexpr Result kOutOfMemory = static_cast<Result>(0x8007000Eu);
#else
inline constexpr Result kResultOk = 0;
inline constexpr Result kResultTrue = 0;
inline constexpr Result kResultFalse = 1;
inline constexpr Result kNoInterface = -1;
inline constexpr Result kInvalidArgument = 2;
inline constexpr Result kNotImplemented = 3;
inline constexpr Result kInternalError = 4;
inline constexpr Result kNotInitialized = 5;
inline constexpr Result kOutOfMemory = 6;
#endif

// Interface and class identifiers: 16 raw bytes, compared byte for byte.
struct Tuid {
  uint8_t bytes[16];
  bool operator==(const Tuid& other) const noexcept { return std::memcmp(bytes, other.bytes, 16) == 0; }
};
static_assert(sizeof(Tuid) == 16);

// The four words as an identifier is written, in this platform's byte order.
constexpr Tuid MakeTuid(uint32_t a, uint32_t b, uint32_t c, uint32_t d) noexcept {
#if defined(_WIN32)
  return Tuid{{static_cast<uint8_t>(a), static_cast<uint8_t>(a >> 8), static_cast<uint8_t>(a >> 16),
               static_cast<uint8_t>(a >> 24), static_cast<uint8_t>(b >> 16), static_cast<uint8_t>(b >> 24),
               static_cast<uint8_t>(b), static_cast<uint8_t>(b >> 8), static_cast<uint8_t>(c >> 24),
               static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c),
               static_cast<uint8_t>(d >> 24), static_cast<uint8_t>(d >> 16), static_cast<uint8_t>(d >> 8),
               static_cast<uint8_t>(d)}};
#else
  return Tuid{{static_cast<uint8_t>(a >> 24), static_cast<uint8_t>(a >> 16), static_cast<uint8_t>(a >> 8),
               static_cast<uint8_t>(a), static_cast<uint8_t>(b >> 24), static_cast<uint8_t>(b >> 16),
               static_cast<uint8_t>(b >> 8), static_cast<uint8_t>(b), static_cast<uint8_t>(c >> 24),
               static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c),
               static_cast<uint8_t>(d >> 24), static_cast<uint8_t>(d >> 16), static_cast<uint8_t>(d >> 8),
               static_cast<uint8_t>(d)}};
#endif
}

// An identifier as a method receives it: a pointer to its 16 bytes.
inline bool SameTuid(const uint8_t* iid, const Tuid& known) noexcept {
  return iid && std::memcmp(iid, known.bytes, 16) == 0;
}

class FUnknown {
 public:
  static constexpr Tuid iid = MakeTuid(0x00000000, 0x00000000, 0xC0000000, 0x00000046);
  virtual Result QF_VST3_CALL queryInterface(const uint8_t* iid, void** obj) = 0;
  virtual uint32_t QF_VST3_CALL addRef() = 0;
  virtual uint32_t QF_VST3_CALL release() = 0;
};

// Copies 8-bit text into a fixed field, cut to leave room for the terminator, the rest zeroed.
void CopyField(char* field, int width, const char* text) noexcept;
// The same widening each 8-bit character into 16 bits.
void CopyField16(Char16* field, int width, const char* text) noexcept;
// Narrows 16-bit text (up to a terminator or width units) into 8-bit text of outSize bytes,
// each unit cut to its low byte.
void NarrowText(const Char16* text, int width, char* out, int outSize) noexcept;

}  // namespace vst3
