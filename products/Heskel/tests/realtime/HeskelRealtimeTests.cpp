// The audio path's guarantees under automation: every parameter takes a random value every 32
// samples while noise is processed, so that designs are asked for all the time; the output stays
// finite and the processing allocates nothing on the audio thread, designs and their hand-over
// included. Counts every allocation of this program.
#include <gtest/gtest.h>

#include "framework/core/testing/RandomAutomation.h"
#include "products/Heskel/tests/HeskelTesting.h"

namespace {

class HeskelRealtime : public HeskelTest {};

TEST_F(HeskelRealtime, RandomParametersEvery32SamplesKeepTheOutputFiniteAndTheBlocksAllocationFree) {
  for (double rate : {22050.0, 192000.0}) {
    SCOPED_TRACE(rate);
    HeskelPtr plugin = Made(rate, 32);
    // Blocks running: from here on a design is the background tick's.
    RunBlocks(*plugin, Channels(2, std::vector<double>(32, 0.0)), 2, 32);
    ExpectRandomAutomationFiniteAndAllocationFree(*plugin, unsigned(rate), [](int, int) { return false; });
  }
}

}  // namespace
