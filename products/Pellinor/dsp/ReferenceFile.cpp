#include "products/Pellinor/dsp/ReferenceFile.h"

#include <cmath>
#include <cstring>
#include <string>

#include "framework/core/FileBytes.h"

namespace {

constexpr size_t kHeaderBytes = 12;

size_t FileSize(int count) noexcept { return kHeaderBytes + 16 * static_cast<size_t>(count); }

template <class T> T ReadAt(const unsigned char* bytes, size_t at) noexcept {
  T value;
  std::memcpy(&value, bytes + at, sizeof value);
  return value;
}

template <class T> void Append(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

bool ValidReferencePoints(int count, const double* frequencies, const double* levels) noexcept {
  if (count < 1 || !frequencies || !levels) return false;
  for (int i = 0; i < count; ++i) {
    if (!std::isfinite(frequencies[i]) || !std::isfinite(levels[i])) return false;
    if (i > 0 && !(frequencies[i] > frequencies[i - 1])) return false;
  }
  return true;
}

bool WriteReferenceFile(const char* path, int count, const double* frequencies, const double* levels) {
  if (!path || !*path || count < 0 || (count > 0 && (!frequencies || !levels))) return false;
  std::string bytes;
  bytes.reserve(FileSize(count));
  Append(bytes, kReferenceFileMarker);
  Append(bytes, kReferenceFileVersion);
  Append(bytes, static_cast<int32_t>(count));
  bytes.append(reinterpret_cast<const char*>(frequencies), sizeof(double) * static_cast<size_t>(count));
  bytes.append(reinterpret_cast<const char*>(levels), sizeof(double) * static_cast<size_t>(count));
  return WriteFileReplacing(path, bytes);
}

bool ParseReferenceFile(const unsigned char* bytes, size_t size, int count, double* frequencies,
                        double* levels) noexcept {
  if (!bytes || count < 1 || size != FileSize(count)) return false;
  if (ReadAt<uint32_t>(bytes, 0) != kReferenceFileMarker || ReadAt<int32_t>(bytes, 4) != kReferenceFileVersion ||
      ReadAt<int32_t>(bytes, 8) != count)
    return false;
  const size_t arrayBytes = sizeof(double) * static_cast<size_t>(count);
  double previous = 0.0;
  for (int i = 0; i < count; ++i) {
    const double f = ReadAt<double>(bytes, kHeaderBytes + 8 * static_cast<size_t>(i));
    const double level = ReadAt<double>(bytes, kHeaderBytes + arrayBytes + 8 * static_cast<size_t>(i));
    if (!std::isfinite(f) || !std::isfinite(level) || (i > 0 && !(f > previous))) return false;
    previous = f;
  }
  std::memcpy(frequencies, bytes + kHeaderBytes, arrayBytes);
  std::memcpy(levels, bytes + kHeaderBytes + arrayBytes, arrayBytes);
  return true;
}

bool ReadReferenceFile(const char* path, int count, double* frequencies, double* levels) {
  std::string bytes;
  if (count < 1 || !ReadFileBytes(path, bytes)) return false;
  return ParseReferenceFile(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), count, frequencies,
                            levels);
}
