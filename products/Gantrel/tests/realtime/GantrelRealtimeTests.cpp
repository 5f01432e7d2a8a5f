// The audio path's guarantees under automation: every parameter takes a random value every 32
// samples while noise is processed; the output stays finite and the processing allocates nothing
// on the audio thread. Counts every allocation of this program.
#include <gtest/gtest.h>

#include "framework/core/testing/RandomAutomation.h"
#include "products/Gantrel/tests/GantrelTesting.h"

namespace {

class GantrelRealtime : public GantrelTest {};

TEST_F(GantrelRealtime, RandomParametersEvery32SamplesKeepTheOutputFiniteAndTheBlocksAllocationFree) {
  for (double rate : {22050.0, 192000.0}) {
    SCOPED_TRACE(rate);
    GantrelPtr plugin = MakeAt(rate);
    ExpectRandomAutomationFiniteAndAllocationFree(*plugin, unsigned(rate), [](int, int) { return false; });
  }
}

// A host's audio thread switches the limiter (and its latency with it) between blocks: nothing
// allocates on that thread.
TEST_F(GantrelRealtime, LimiterSwitchesBetweenBlocksAllocateNothing) {
  GantrelPtr plugin = MakeAt(192000);
  const PlainChange changes[] = {{gantrel::kLimiter, 0}, {gantrel::kLimiter, 1}, {gantrel::kLimiter, 0}, {gantrel::kLimiter, 1}};
  ExpectChangesBetweenBlocksAllocationFree(*plugin, changes);
}

}  // namespace
