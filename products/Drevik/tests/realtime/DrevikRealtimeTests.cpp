// The audio path's guarantees under automation: every parameter, "OS Mode" and "Look Ahead"
// among them, takes a random value before every block of 32 samples of noise; the output stays
// finite and neither the blocks nor the changes allocate. Counts every allocation of this program.
#include <gtest/gtest.h>

#include "framework/core/testing/AllocationCounter.h"
#include "framework/core/testing/RandomAutomation.h"
#include "products/Drevik/tests/DrevikTesting.h"

namespace {

using namespace drevik;

class DrevikRealtime : public DrevikTest {};

TEST_F(DrevikRealtime, RandomParametersEveryBlockKeepTheOutputFiniteAndTheBlocksAllocationFree) {
  DrevikPtr plugin = Made(96000, 512);
  ExpectRandomAutomationFiniteAndAllocationFree(*plugin, 5, [](int, int) { return false; });
}

// A factor or look-ahead change selects a built chain and re-sizes the limiters' rings within the
// room they have: nothing is made while the host's call holds the instance lock, nor by the block
// that applies the new latency (the bypass line's storage included).
TEST_F(DrevikRealtime, FactorAndLookAheadChangesAllocateNothing) {
  DrevikPtr plugin = Made(48000, 512);
  for (int step = 0; step < 12; ++step) {
    RunBlocks(*plugin, Channels(2, product_signals::Noise(512, unsigned(step))), 2, 512);
    const long before = ThreadAllocationCount();
    Set(*plugin, kOsMode, (step * 3) % 5);
    Set(*plugin, kLookAhead, step % 2);
    EXPECT_EQ(ThreadAllocationCount() - before, 0) << step;
  }
  DrevikPtr fresh = Made(48000, 512);
  const PlainChange changes[] = {{kLookAhead, 1}, {kOsMode, 4}, {kOsMode, 1}, {kLookAhead, 0}, {kOsMode, 3}, {kOsMode, 0}};
  ExpectChangesBetweenBlocksAllocationFree(*fresh, changes);
}

}  // namespace
