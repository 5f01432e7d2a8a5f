/*
 * Exercises the reference file code on disk and in memory: writing, reading back, parsing raw
 * bytes, checking points and mapping levels onto another grid. FileBytes lays files out by hand,
 * so the writer is compared with bytes it did not make and the readers can be given chosen faults.
 * Tests that touch the disk work in a temporary folder of their own, whose entries are counted
 * after a save to catch leftovers. Arrays preset to -1 show whether a refused read touched them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "framework/core/tests/TempFolder.h"
#include "products/Pellinor/dsp/ReferenceFile.h"

namespace {

using Vec = std::vector<double>;

// Copies the value as it lies in memory, so its byte order is the machine's: the marker 0xF0F0F001
// comes out as 01 F0 F0 F0 on a little-endian one.
template <class T> void Put(std::string& bytes, T value) { bytes.append(reinterpret_cast<const char*>(&value), sizeof value); }

// A file as the format lays it out, of any header and points.
std::string FileBytes(uint32_t marker, int32_t version, int32_t count, const Vec& frequencies, const Vec& levels) {
  // The count is written as given, not taken from the vectors, so a case can make the two
  // disagree.
  std::string bytes;
  Put(bytes, marker);
  Put(bytes, version);
  Put(bytes, count);
  for (double f : frequencies) Put(bytes, f);
  for (double l : levels) Put(bytes, l);
  return bytes;
}

const Vec kFrequencies = {10, 20, 40, 80, 160}, kLevels = {0.5, 0.25, 1.0, 0.0, 2.0};

TEST(ReferenceFile, WritesTheLayoutAndReadsItBack) {
  TempFolder dir;
  const std::string path = dir.Path() + "curve.ref";
  ASSERT_TRUE(WriteReferenceFile(path.c_str(), 5, kFrequencies.data(), kLevels.data()));
  const std::string bytes = dir.Read("curve.ref");
  // A 12-byte header and two 8-byte doubles for each of the 5 points make 92 bytes.
  EXPECT_EQ(bytes.size(), 12u + 16u * 5);
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x01\xF0\xF0\xF0", 4));
  EXPECT_EQ(bytes, FileBytes(0xF0F0F001, 1, 5, kFrequencies, kLevels));
  Vec f(5, -1), l(5, -1);
  ASSERT_TRUE(ReadReferenceFile(path.c_str(), 5, f.data(), l.data()));
  EXPECT_EQ(f, kFrequencies);
  EXPECT_EQ(l, kLevels);
  // Nothing is left beside the file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

// Only a whole file of sound points is taken; anything else leaves the arrays as they were.
TEST(ReferenceFile, ReadsOnlyWholeSoundFiles) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  // The 92-byte file the cases depart from: 12 bytes leave just the header, 89 cut into the last
  // level, 93 run one byte past the end.
  const std::string good = FileBytes(0xF0F0F001, 1, 5, kFrequencies, kLevels);
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"the header alone", good.substr(0, 12)},
      {"cut in the levels", good.substr(0, good.size() - 3)},
      {"a byte too many", good + "x"},
      {"another marker", FileBytes(0xF0F0F002, 1, 5, kFrequencies, kLevels)},
      {"version 2", FileBytes(0xF0F0F001, 2, 5, kFrequencies, kLevels)},
      {"one point more than the reference has", FileBytes(0xF0F0F001, 1, 6, {10, 20, 40, 80, 160, 320}, {1, 1, 1, 1, 1, 1})},
      {"a count that does not match the size", FileBytes(0xF0F0F001, 1, 4, kFrequencies, kLevels)},
      {"a negative count", FileBytes(0xF0F0F001, 1, -5, kFrequencies, kLevels)},
      {"a frequency not a number", FileBytes(0xF0F0F001, 1, 5, {10, nan, 40, 80, 160}, kLevels)},
      {"an infinite level", FileBytes(0xF0F0F001, 1, 5, kFrequencies, {1, 1, inf, 1, 1})},
      {"frequencies falling", FileBytes(0xF0F0F001, 1, 5, {10, 20, 15, 80, 160}, kLevels)},
      {"a frequency twice", FileBytes(0xF0F0F001, 1, 5, {10, 20, 20, 80, 160}, kLevels)},
  };
  TempFolder dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dir.Write("bad.ref", c.bytes);
    Vec f(5, -1), l(5, -1);
    EXPECT_FALSE(ReadReferenceFile((dir.Path() + "bad.ref").c_str(), 5, f.data(), l.data()));
    EXPECT_EQ(f, Vec(5, -1));
    EXPECT_EQ(l, Vec(5, -1));
    EXPECT_FALSE(ParseReferenceFile(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(), 5,
                                    f.data(), l.data()));
    // The reader of any count takes a sound file of another count, and nothing else.
    Vec anyF{-1}, anyL{-1};
    // The six-point file is sound in itself and is refused above only because five were asked for.
    // It is picked out by its name, so renaming that case means changing this string too.
    const bool other = std::string(c.name) == "one point more than the reference has";
    EXPECT_EQ(ParseReferenceFilePoints(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(), anyF,
                                       anyL),
              other);
    EXPECT_EQ(anyF.size(), other ? 6u : 1u);
  }
  Vec f(5), l(5);
  EXPECT_FALSE(ReadReferenceFile((dir.Path() + "missing.ref").c_str(), 5, f.data(), l.data()));
  EXPECT_FALSE(ReadReferenceFile(dir.Path().c_str(), 5, f.data(), l.data()));  // a folder
}

// A save that cannot be completed says so and leaves the file that was there.
TEST(ReferenceFile, AFailedWriteKeepsTheOldFile) {
  TempFolder dir;
  const std::string path = dir.Path() + "curve.ref";
  ASSERT_TRUE(WriteReferenceFile(path.c_str(), 5, kFrequencies.data(), kLevels.data()));
  const std::string before = dir.Read("curve.ref");

  // A disk that takes only 50 bytes of a file: the write fails part-way.
  const Vec f(100, 1.0), l(100, 1.0);
  Vec ascending(100);
  // Frequencies rise from 10 to 109, so the points are valid and the refusal has to come from the
  // disk.
  for (int i = 0; i < 100; ++i) ascending[i] = 10.0 + i;
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // The default action of SIGXFSZ ends the process; with the signal ignored, the write past the
  // limit returns an error instead.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit drops, so it can be raised again without privileges. The 100 points need
  // 12 + 1600 = 1612 bytes.
  small.rlim_cur = 50;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept and checked after the limit is restored, since the limit holds for the
  // whole process and would also cut short a test report written to a file.
  const bool written = WriteReferenceFile(path.c_str(), 100, ascending.data(), l.data());
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(written);
  EXPECT_EQ(dir.Read("curve.ref"), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);

  // Folders that cannot take a file.
  EXPECT_FALSE(WriteReferenceFile((dir.Path() + "no/such/folder/curve.ref").c_str(), 5, kFrequencies.data(),
                                  kLevels.data()));
  // The proc file system lets no one create a file there, not even root, so this holds whatever
  // user runs the test.
  EXPECT_FALSE(WriteReferenceFile("/proc/curve.ref", 5, kFrequencies.data(), kLevels.data()));
  EXPECT_FALSE(WriteReferenceFile("", 5, kFrequencies.data(), kLevels.data()));
}

TEST(ReferenceFile, ValidPoints) {
  EXPECT_TRUE(ValidReferencePoints(5, kFrequencies.data(), kLevels.data()));
  EXPECT_TRUE(ValidReferencePoints(1, kFrequencies.data(), kLevels.data()));
  EXPECT_FALSE(ValidReferencePoints(0, kFrequencies.data(), kLevels.data()));
  // Equal neighbours are refused: frequencies must rise strictly.
  const Vec twice = {10, 10};
  EXPECT_FALSE(ValidReferencePoints(2, twice.data(), kLevels.data()));
}

}  // namespace

// Points onto another grid: levels interpolated over log frequency, the ends held beyond the
// points, and extreme finite levels staying finite.
TEST(ReferenceFile, MapsLevelsOntoAnotherGrid) {
  const Vec frequencies = {100, 1000, 10000}, levels = {-10, 0, 20};
  // 316.23 is 10^2.5, halfway from 100 to 1000 on a log scale, so its level is halfway from -10 to
  // 0, which is -5.
  const Vec grid = {10, 100, 316.22776601683796, 1000, 3162.2776601683795, 10000, 20000};
  const Vec expected = {-10, -10, -5, 0, 10, 20, 20};
  Vec mapped(grid.size());
  MapReferenceLevels(frequencies.data(), levels.data(), 3, grid.data(), mapped.data(), int(grid.size()));
  for (size_t i = 0; i < grid.size(); ++i) EXPECT_NEAR(mapped[i], expected[i], 1e-9) << grid[i];

  const double huge = std::numeric_limits<double>::max();
  // The difference between neighbouring levels here is twice the largest double and overflows to
  // infinity, so interpolating through that difference would fail the check.
  const Vec extreme = {-huge, huge, -huge};
  MapReferenceLevels(frequencies.data(), extreme.data(), 3, grid.data(), mapped.data(), int(grid.size()));
  for (double level : mapped) EXPECT_TRUE(std::isfinite(level));
}
