// The audio path's guarantees under automation: every parameter takes a random value every 32
// samples while noise is processed, in every oversampling mode; the output stays finite and the
// processing itself allocates nothing on the audio thread (the parameter changes may: they are
// set-up). Counts every allocation of this program.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "framework/core/testing/AllocationCounter.h"
#include "framework/core/testing/RandomAutomation.h"
#include "products/Morvane/tests/MorvaneSignals.h"
#include "products/Morvane/tests/MorvaneTesting.h"

namespace {

using namespace morvane;

class MorvaneRealtime : public MorvaneTest {};

// A processing-mode change while blocks run builds its engine on the background tick: the host's
// call itself makes nothing, so no block waits for a build behind the instance lock.
TEST_F(MorvaneRealtime, AProcessingModeChangeWhileBlocksRunBuildsNothingInTheHostsCall) {
  MorvanePtr plugin = Make();
  plugin->IFxWrapper::Setup(96000, 512);
  const product_signals::Channels noise{product_signals::Noise(1024, 1), product_signals::Noise(1024, 2)};
  struct Change {
    int index;
    double plain;
  };
  for (const Change& change : {Change{kVrdLinkQualityToRate, 1}, Change{kOsMode, 2}, Change{kVrdQuality, 4},
                               Change{kOsMode, 0}, Change{kVrdQuality, 0}}) {
    SCOPED_TRACE(change.index);
    product_signals::RunBlocks(*plugin, noise, 2, 512);
    const int latency = plugin->latencySamples;
    plugin->ClearCalls();
    const long before = ThreadAllocationCount();
    product_signals::Set(*plugin, change.index, change.plain);
    EXPECT_EQ(ThreadAllocationCount() - before, 0);
    WaitForEngine(*plugin);
    EXPECT_NE(plugin->latencySamples, latency);
  }
}

// The block that takes up an engine the tick built takes up its latency too: nothing allocates on
// the audio thread then either, the bypass line included, up to the longest latency at the rate.
TEST_F(MorvaneRealtime, AProcessingModeTakenUpBetweenBlocksAllocatesNothing) {
  MorvanePtr plugin = Make();
  plugin->IFxWrapper::Setup(192000, 64);
  const PlainChange changes[] = {{kOsMode, 2}, {kVrdQuality, 4}, {kVrdLinkQualityToRate, 1},
                                 {kOsMode, 0}, {kVrdQuality, 0}, {kOsMode, 2}};
  ExpectChangesBetweenBlocksAllocationFree(*plugin, changes, [](Morvane& fx) { WaitForEngine(fx); });
}

TEST_F(MorvaneRealtime, RandomParametersEvery32SamplesKeepTheOutputFiniteAndTheBlocksAllocationFree) {
  for (int osMode : {0, 1, 2}) {
    SCOPED_TRACE(osMode);
    MorvanePtr plugin = Make();
    plugin->IFxWrapper::Setup(48000, 512);
    plugin->SetParameterFromHost(kOsMode, plugin->ParameterAt(kOsMode)->PlainToNormalized(osMode));
    // The GUI scale would only resize a window; the processing modes are changed now and then,
    // as a user would, not on every block.
    ExpectRandomAutomationFiniteAndAllocationFree(*plugin, 11 + unsigned(osMode), [](int index, int block) {
      return index == kGuiScale ||
             ((index == kOsMode || index == kVrdQuality || index == kVrdLinkQualityToRate) && block % 400 != 399);
    });
  }
}

}  // namespace
