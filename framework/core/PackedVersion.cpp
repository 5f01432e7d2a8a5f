/*
 * Splits a packed version into its three fields, from which the decimal and the text form are both
 * built.
 */
#include "framework/core/PackedVersion.h"

#include <cstdio>

void SplitVersion(int32_t packed, int* major, int* minor, int* revision) noexcept {
  // Unsigned, so a major of 0x8000 or more does not come out negative.
  const uint32_t bits = static_cast<uint32_t>(packed);
  if (major) *major = static_cast<int>(bits >> 16);
  if (minor) *minor = static_cast<int>((bits >> 8) & 0xFF);
  if (revision) *revision = static_cast<int>(bits & 0xFF);
}

int64_t VersionAsDecimal(int32_t packed) noexcept {
  int major, minor, revision;
  SplitVersion(packed, &major, &minor, &revision);
  // 0x010301 splits into 1, 3 and 1 and gives 1003001.
  return int64_t(major) * 1000000 + minor * 1000 + revision;
}

char* FormatVersionText(int32_t packed, char* out, int capacity) noexcept {
  if (!out || capacity <= 0) return out;
  int major, minor, revision;
  SplitVersion(packed, &major, &minor, &revision);
  std::snprintf(out, static_cast<size_t>(capacity), "v%d.%d.%d", major, minor, revision);
  return out;
}
