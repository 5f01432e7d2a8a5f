// The audio path's guarantees under automation: every parameter takes a random value before every
// block of 32 samples of noise; the output stays finite and neither the blocks nor the changes
// allocate. Counts every allocation of this program. The pre-delay is automated too: the bypass
// delay line holds the longest latency from the set-up on, so a longer one grows nothing.
#include <gtest/gtest.h>

#include "framework/core/testing/AllocationCounter.h"
#include "framework/core/testing/RandomAutomation.h"
#include "framework/graphics/core/IGraphics.h"
#include "products/Palomet/tests/PalometTesting.h"

namespace {

using namespace palomet;

class PalometRealtime : public PalometTest {};

TEST_F(PalometRealtime, RandomParametersEveryBlockKeepTheOutputFiniteAndTheBlocksAllocationFree) {
  PalometPtr plugin = Made(96000, 512);
  plugin->hostHasTransport = true;
  plugin->hostTransport = ITransportInfo{120, 0, 0, 0, 0, 0, 4, 4, true, false};
  // In the write mode the background tick tells the recording host of the automation; its record
  // growing would count against whichever thread adds to it, this one too.
  plugin->editor->StopIdleThread();
  ExpectRandomAutomationFiniteAndAllocationFree(*plugin, 5, [](int, int) { return false; });
}

// The changes that set the engine up again (rings, detectors, filters) re-size or redesign within
// what was made for the rate: nothing is made while the host's call holds the instance lock.
TEST_F(PalometRealtime, SetUpChangesAllocateNothing) {
  PalometPtr plugin = Made(48000, 512);
  for (int step = 0; step < 12; ++step) {
    RunBlocks(*plugin, Channels(2, product_signals::Noise(512, unsigned(step))), 2, 512);
    const long before = ThreadAllocationCount();
    Set(*plugin, kPreDelay, 250.0 * step);
    Set(*plugin, kSensitivity, 10 + 200.0 * step);
    Set(*plugin, kLowCut, 20 + 100.0 * step);
    Set(*plugin, kHighCut, 1000 + 1500.0 * step);
    Set(*plugin, kFilterMode, step % 2);
    Set(*plugin, kMode, step % 3);
    Set(*plugin, kScopeXScale, step / 12.0);
    EXPECT_EQ(ThreadAllocationCount() - before, 0) << step;
  }
}

// A host's audio thread moves the pre-delay (and the latency with it) between blocks: nothing
// allocates on that thread, the bypass line included.
TEST_F(PalometRealtime, PreDelayChangesBetweenBlocksAllocateNothing) {
  PalometPtr plugin = Made(192000, 64);
  const PlainChange changes[] = {{kPreDelay, 3000}, {kPreDelay, 0}, {kPreDelay, 1500}, {kPreDelay, 3000}};
  ExpectChangesBetweenBlocksAllocationFree(*plugin, changes);
}

}  // namespace
