// The audio path's guarantees under automation: every parameter takes a random value every 32
// samples while noise is processed with a key on the side chain, in every oversampling mode; the
// output stays finite and the processing itself allocates nothing on the audio thread (the
// parameter changes may: they are set-up). Counts every allocation of this program.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "framework/core/testing/AllocationCounter.h"
#include "framework/core/testing/RandomAutomation.h"
#include "products/Vardune/tests/VarduneTesting.h"

namespace {

using namespace vardune;

class VarduneRealtime : public VarduneTest {};

TEST_F(VarduneRealtime, RandomParametersEvery32SamplesKeepTheOutputFiniteAndTheBlocksAllocationFree) {
  for (int osMode : {0, 1, 2}) {
    SCOPED_TRACE(osMode);
    VardunePtr plugin = Make();
    plugin->IFxWrapper::Setup(48000, 512);
    plugin->SetParameterFromHost(kOsMode, plugin->ParameterAt(kOsMode)->PlainToNormalized(osMode));
    // A latency change is reported from the block that takes it; the record gets room for such
    // calls now, so that its growth is not counted as the plug-in's.
    for (int i = 0; i < 8; ++i) plugin->RequestHostRefresh();
    // The GUI scale would only resize a window; the oversampling and the analysers' size change
    // now and then, as a user would change them, not on every block.
    ExpectRandomAutomationFiniteAndAllocationFree(*plugin, 23 + unsigned(osMode), [](int index, int block) {
      return index == kGuiScale || ((index == kOsMode || index == kHiResAnalyzer) && block % 500 != 499);
    });
  }
}

// A host's audio thread changes the factor (and the latency with it) between blocks: nothing
// allocates on that thread.
TEST_F(VarduneRealtime, FactorChangesBetweenBlocksAllocateNothing) {
  VardunePtr plugin = Make();
  plugin->IFxWrapper::Setup(96000, 64);
  const PlainChange changes[] = {{kOsMode, 2}, {kOsMode, 1}, {kOsMode, 0}, {kOsMode, 2}, {kOsMode, 0}};
  ExpectChangesBetweenBlocksAllocationFree(*plugin, changes);
}

}  // namespace
