#pragma once
// The reference-curve file (".ref"): the points of a reference spectrum, a frequency and a level
// each, as Pellinor saves and loads them and Orrisan loads them. Little-endian, no padding,
// nothing after the last array, 12 + 16 n bytes:
//   uint32 0xF0F0F001, int32 version 1, int32 n, n doubles (Hz, ascending), n doubles (levels).
// The same points travel in Pellinor's state chunk. Readers take only whole, sound files: every
// value finite, the frequencies strictly ascending.
#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr uint32_t kReferenceFileMarker = 0xF0F0F001;
inline constexpr int32_t kReferenceFileVersion = 1;

// Whether count points (count >= 1) are ones a reference can be drawn from: all finite, each
// frequency above the one before.
bool ValidReferencePoints(int count, const double* frequencies, const double* levels) noexcept;

// Writes the points to path; the file is replaced only once the whole of it is written, so a
// failure (false) leaves an old file as it was.
bool WriteReferenceFile(const char* path, int count, const double* frequencies, const double* levels);

// Reads a file of exactly count points into the arrays (count each). False, both arrays as they
// were, unless the file can be read and is such a file with valid points.
bool ReadReferenceFile(const char* path, int count, double* frequencies, double* levels);
// The same on the bytes of a file.
bool ParseReferenceFile(const unsigned char* bytes, size_t size, int count, double* frequencies,
                        double* levels) noexcept;

// The points of a reference-curve file of any count, read whole into the vectors: false, both as
// they were, unless the bytes are such a file with valid points.
bool ParseReferenceFilePoints(const unsigned char* bytes, size_t size, std::vector<double>& frequencies,
                              std::vector<double>& levels);
bool ReadReferenceFilePoints(const char* path, std::vector<double>& frequencies, std::vector<double>& levels);

// The levels of count valid points at each of the grid's frequencies: interpolated over the
// logarithm of the frequency, the end levels held beyond the ends.
void MapReferenceLevels(const double* frequencies, const double* levels, int count, const double* gridFrequencies,
                        double* gridLevels, int gridCount) noexcept;
