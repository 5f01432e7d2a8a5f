// The audio path's guarantees under automation: every parameter takes a random value every 32
// samples while noise is processed, so that designs are asked for all the time; the output stays
// finite and the processing allocates nothing on the audio thread, designs and their hand-over
// included. Counts every allocation of this program.
#include <gtest/gtest.h>

#include "framework/core/IScopedLock.h"
#include "framework/core/testing/RandomAutomation.h"
#include "platform/os/testing/WaitFor.h"
#include "products/Heskel/tests/HeskelTesting.h"

namespace {

using namespace heskel;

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

// A host's audio thread changes the length or the phase between blocks, the background tick builds
// the kernels and the block takes them up with their latency: nothing allocates on the audio
// thread, the bypass line included.
TEST_F(HeskelRealtime, LengthAndPhaseChangesBetweenBlocksAllocateNothing) {
  HeskelPtr plugin = Made(192000, 64);
  const PlainChange changes[] = {{kQuality, kMax},         {kFilterMode, kMinimumPhase}, {kFilterMode, kLinearPhase},
                                 {kQuality, kLow},         {kQuality, kMax}};
  ExpectChangesBetweenBlocksAllocationFree(*plugin, changes, [](Heskel& fx) {
    ASSERT_TRUE(platform::WaitFor([&] {
      fx.HelperThreadTick();
      IScopedLock lock(&fx.instanceLock);
      return fx.KernelsCurrent();
    }));
  });
}

}  // namespace
