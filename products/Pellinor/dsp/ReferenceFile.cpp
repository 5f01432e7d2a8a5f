/*
 * Saves, reads back and resamples the points of a reference curve. Writing gathers the header and
 * both arrays into one string before it goes to disk. Reading by path loads the whole file and
 * hands its bytes to the matching parser, which checks size, marker, version and count before the
 * points themselves. Results reach the caller only after every check has passed. No state is kept
 * between calls.
 */
#include "products/Pellinor/dsp/ReferenceFile.h"

#include <cmath>
#include <cstring>
#include <string>

#include "framework/core/FileBytes.h"

namespace {

constexpr size_t kHeaderBytes = 12;

// Widened before the multiplication, so a large count doesn't overflow int. For 134 points: 12 +
// 16 * 134 = 2156 bytes.
size_t FileSize(int count) noexcept { return kHeaderBytes + 16 * static_cast<size_t>(count); }

// Copies instead of casting the pointer: the doubles start at offset 12, which isn't a multiple of
// 8, and the buffer may have any alignment. The caller must have checked that the bytes are there.
template <class T> T ReadAt(const unsigned char* bytes, size_t at) noexcept {
  T value;
  std::memcpy(&value, bytes + at, sizeof value);
  return value;
}

// Takes the value as it lies in memory, so the file's byte order is the machine's own.
template <class T> void Append(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// The two arrays of count points after the header, when every value is finite and the
// frequencies ascend.
bool ParsePoints(const unsigned char* bytes, int count, double* frequencies, double* levels) noexcept {
  const size_t arrayBytes = sizeof(double) * static_cast<size_t>(count);
  double previous = 0.0;
  for (int i = 0; i < count; ++i) {
    const double f = ReadAt<double>(bytes, kHeaderBytes + 8 * static_cast<size_t>(i));
    const double level = ReadAt<double>(bytes, kHeaderBytes + arrayBytes + 8 * static_cast<size_t>(i));
    if (!std::isfinite(f) || !std::isfinite(level) || (i > 0 && !(f > previous))) return false;
    previous = f;
  }
  // Copied only once the loop has accepted every point, so a bad last point still leaves both
  // outputs untouched.
  std::memcpy(frequencies, bytes + kHeaderBytes, arrayBytes);
  std::memcpy(levels, bytes + kHeaderBytes + arrayBytes, arrayBytes);
  return true;
}

}  // namespace

bool ValidReferencePoints(int count, const double* frequencies, const double* levels) noexcept {
  if (count < 1 || !frequencies || !levels) return false;
  for (int i = 0; i < count; ++i) {
    if (!std::isfinite(frequencies[i]) || !std::isfinite(levels[i])) return false;
    // The negated test refuses equal neighbours too, which would otherwise make MapReferenceLevels
    // divide by zero.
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
  // The exact size comes first: it guarantees that the header and both arrays lie within the bytes
  // for all reads below.
  if (!bytes || count < 1 || size != FileSize(count)) return false;
  if (ReadAt<uint32_t>(bytes, 0) != kReferenceFileMarker || ReadAt<int32_t>(bytes, 4) != kReferenceFileVersion ||
      ReadAt<int32_t>(bytes, 8) != count)
    return false;
  return ParsePoints(bytes, count, frequencies, levels);
}

bool ParseReferenceFilePoints(const unsigned char* bytes, size_t size, std::vector<double>& frequencies,
                              std::vector<double>& levels) {
  if (!bytes || size < kHeaderBytes) return false;
  const int32_t count = ReadAt<int32_t>(bytes, 8);
  // The count is believed only when the bytes bear it out.
  if (count < 1 || size != FileSize(count)) return false;
  if (ReadAt<uint32_t>(bytes, 0) != kReferenceFileMarker || ReadAt<int32_t>(bytes, 4) != kReferenceFileVersion)
    return false;
  // The size check has already tied count to the bytes present, so a forged header can't ask for a
  // huge allocation.
  std::vector<double> f(static_cast<size_t>(count)), l(static_cast<size_t>(count));
  if (!ParsePoints(bytes, count, f.data(), l.data())) return false;
  frequencies.swap(f);
  levels.swap(l);
  return true;
}

bool ReadReferenceFilePoints(const char* path, std::vector<double>& frequencies, std::vector<double>& levels) {
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) return false;
  return ParseReferenceFilePoints(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), frequencies,
                                  levels);
}

void MapReferenceLevels(const double* frequencies, const double* levels, int count, const double* gridFrequencies,
                        double* gridLevels, int gridCount) noexcept {
  if (count < 1) return;
  // The segment index only moves forward, so the grid's frequencies must ascend; the whole mapping
  // is then a single pass over both lists.
  int j = 0;
  for (int i = 0; i < gridCount; ++i) {
    const double f = gridFrequencies[i];
    while (j + 1 < count && frequencies[j + 1] <= f) ++j;
    if (f <= frequencies[0] || j + 1 >= count || !(frequencies[0] > 0.0)) {
      gridLevels[i] = f <= frequencies[0] ? levels[0] : levels[count - 1];
      continue;
    }
    const double a = std::log(frequencies[j]), b = std::log(frequencies[j + 1]);
    // With points at 100 and 400 Hz and levels 0 and 6, a grid frequency of 200 Hz gives t = 0.5
    // and level 3.
    const double t = (std::log(f) - a) / (b - a);
    // Weighted, not stepped from one level to the next: the difference of two finite levels may
    // not be finite.
    gridLevels[i] = (1.0 - t) * levels[j] + t * levels[j + 1];
  }
}

bool ReadReferenceFile(const char* path, int count, double* frequencies, double* levels) {
  std::string bytes;
  // A count below one is refused before the file is touched.
  if (count < 1 || !ReadFileBytes(path, bytes)) return false;
  return ParseReferenceFile(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), count, frequencies,
                            levels);
}
