#pragma once
// Versions packed as (major << 16) | (minor << 8) | revision, as products declare them.
#include <cstdint>

// Any of the outputs may be null.
void SplitVersion(int32_t packed, int* major, int* minor, int* revision) noexcept;
// The version as one decimal number, major x 1000000 + minor x 1000 + revision: minor and
// revision are bytes, so every version has its own number and they sort as the versions do.
int64_t VersionAsDecimal(int32_t packed) noexcept;
// "v1.3.1" into out (capacity characters with the terminator); returns out.
char* FormatVersionText(int32_t packed, char* out, int capacity) noexcept;
