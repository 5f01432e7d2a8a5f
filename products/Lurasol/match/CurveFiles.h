#pragma once
// The capture file (".lsx") and the reference file (".ref") of the matching equaliser: one
// spectrum each, little-endian, no padding, nothing after the last array, 12 + 16 n bytes:
//   int32 tag, int32 version 3, int32 n, n doubles (Hz, ascending), n doubles (linear values);
// the tag is 'LSX ' or 'REF ' with the first letter in the top byte, so a capture file begins
// with the bytes " XSL". The family's reference-curve format of the same extension has a tag of
// its own, so each refuses the other. Readers take only whole, sound files: the frequencies
// finite, above 0 and ascending, the values finite; any other file leaves the curve as it was.
#include <cstddef>
#include <cstdint>

#include "framework/core/FourCharCode.h"
#include "products/Lurasol/match/SpectrumCurve.h"

// In a namespace of their own: the family's reference-curve format has readers of these names.
namespace lurasol {

inline constexpr int32_t kCaptureFileTag = FourCharCode("LSX ");
inline constexpr int32_t kReferenceFileTag = FourCharCode("REF ");
inline constexpr int32_t kCurveFileVersion = 3;

enum class CurveFileResult { kRead, kUnreadable, kWrongType, kWrongVersion, kWrongFile };

// What the user is shown ("Wrong File Type", "Wrong File Version", "Wrong File"); null for a
// file read and for one that could not be opened.
const char* CurveFileMessage(CurveFileResult result) noexcept;

// A file of exactly the curve's count into its frequencies and values, or nothing.
CurveFileResult ParseCurveFile(const unsigned char* bytes, size_t size, int32_t tag, SpectrumCurve& curve) noexcept;
CurveFileResult ReadCaptureFile(const char* path, SpectrumCurve& curve);
CurveFileResult ReadReferenceFile(const char* path, SpectrumCurve& curve);

// The curve written whole under a temporary name and renamed over path: false, an old file as it
// was, when any of it cannot be written.
bool WriteCaptureFile(const char* path, const SpectrumCurve& curve);
bool WriteReferenceFile(const char* path, const SpectrumCurve& curve);

}  // namespace lurasol
