// The audio path's guarantees under automation: every parameter takes a random value every 32
// samples while noise is processed (a side chain among the inputs); the output stays finite and
// the processing allocates nothing on the audio thread. Counts every allocation of this program.
#include <gtest/gtest.h>

#include "framework/core/testing/RandomAutomation.h"
#include "products/Ambrell/tests/AmbrellTesting.h"

namespace {

class AmbrellRealtime : public AmbrellTest {};

TEST_F(AmbrellRealtime, RandomParametersEvery32SamplesKeepTheOutputFiniteAndTheBlocksAllocationFree) {
  for (double rate : {22050.0, 192000.0}) {
    SCOPED_TRACE(rate);
    AmbrellPtr plugin = MakeAt(rate);
    ExpectRandomAutomationFiniteAndAllocationFree(*plugin, unsigned(rate), [](int, int) { return false; });
  }
}

// A host's audio thread switches the pre-delay (and the latency with it) between blocks: nothing
// allocates on that thread.
TEST_F(AmbrellRealtime, PreDelaySwitchesBetweenBlocksAllocateNothing) {
  AmbrellPtr plugin = MakeAt(192000);
  const PlainChange changes[] = {{ambrell::kPreDelay, 0}, {ambrell::kPreDelay, 1}, {ambrell::kPreDelay, 0}, {ambrell::kPreDelay, 1}};
  ExpectChangesBetweenBlocksAllocationFree(*plugin, changes);
}

}  // namespace
