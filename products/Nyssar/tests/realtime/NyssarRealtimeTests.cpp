// The audio path's guarantees under automation: every parameter takes a random value every 32
// samples while noise is processed; the output stays finite and the processing allocates nothing
// on the audio thread. Counts every allocation of this program.
#include <gtest/gtest.h>

#include "framework/core/testing/RandomAutomation.h"
#include "products/Nyssar/tests/NyssarTesting.h"

namespace {

class NyssarRealtime : public NyssarTest {};

TEST_F(NyssarRealtime, RandomParametersEvery32SamplesKeepTheOutputFiniteAndTheBlocksAllocationFree) {
  for (double rate : {44100.0, 192000.0}) {
    SCOPED_TRACE(rate);
    NyssarPtr plugin = MakeAt(rate);
    ExpectRandomAutomationFiniteAndAllocationFree(*plugin, unsigned(rate), [](int, int) { return false; });
  }
}

}  // namespace
