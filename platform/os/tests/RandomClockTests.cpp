/*
 * Checks the random generator against a known sequence and its range, and the clocks for plausible
 * values.
 */
#include <gtest/gtest.h>

#include "platform/os/Clock.h"
#include "platform/os/Random.h"

namespace {

TEST(CrtRandom, MatchesTheRuntimeSequenceForSeedOne) {
  // The first values the Windows C runtime's rand() gives without srand.
  platform::CrtRandom random;
  const int expected[] = {41, 18467, 6334, 26500, 19169};
  for (int e : expected) EXPECT_EQ(random.Next(), e);
}

TEST(CrtRandom, StaysInRangeAndPerThreadGeneratorSeeds) {
  platform::SeedRandom(7);
  const int a = platform::Random();
  // Seeding again with the same value restarts the sequence, so the next draw must equal the
  // first.
  platform::SeedRandom(7);
  EXPECT_EQ(platform::Random(), a);
  platform::CrtRandom random(12345);
  for (int i = 0; i < 100000; ++i) {
    const int v = random.Next();
    // Fatal, so a bad generator stops at its first wrong value instead of reporting up to 100000.
    ASSERT_GE(v, 0);
    ASSERT_LE(v, platform::CrtRandom::kMax);
  }
}

TEST(Clock, LocalTimeFieldsAreInRangeAndTheClockIsMonotonic) {
  const platform::LocalTime t = platform::GetLocalTime();
  EXPECT_GE(t.year, 2000);
  EXPECT_TRUE(t.month >= 1 && t.month <= 12);
  EXPECT_TRUE(t.millisecond >= 0 && t.millisecond <= 999);
  const uint64_t a = platform::MillisecondClock();
  // Equality is allowed because both reads may fall in the same millisecond.
  EXPECT_GE(platform::MillisecondClock(), a);
}

}  // namespace
