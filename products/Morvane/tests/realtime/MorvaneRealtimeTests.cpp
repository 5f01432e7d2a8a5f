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

TEST_F(MorvaneRealtime, RandomParametersEvery32SamplesKeepTheOutputFiniteAndTheBlocksAllocationFree) {
  for (int osMode : {0, 1, 2}) {
    SCOPED_TRACE(osMode);
    MorvanePtr plugin = Make();
    plugin->IFxWrapper::Setup(48000, 512);
    plugin->SetParameterFromHost(kOsMode, plugin->ParameterAt(kOsMode)->PlainToNormalized(osMode));
    std::mt19937 random(11 + unsigned(osMode));
    std::uniform_real_distribution<double> unit(0.0, 1.0), noise(-1.0, 1.0);
    constexpr int kBlock = 32, kBlocks = 1500;
    std::vector<double> in[4], out[2];
    for (auto& channel : in) channel.resize(kBlock);
    for (auto& channel : out) channel.resize(kBlock);
    double* ip[4] = {in[0].data(), in[1].data(), in[2].data(), in[3].data()};
    double* op[2] = {out[0].data(), out[1].data()};
    long processingNews = 0;
    for (int b = 0; b < kBlocks; ++b) {
      for (int index = 0; index < plugin->NumParameters(); ++index) {
        // The GUI scale would only resize a window; the processing modes are changed now and
        // then, as a user would, not on every block.
        if (index == kGuiScale) continue;
        if ((index == kOsMode || index == kVrdQuality || index == kVrdLinkQualityToRate) && b % 400 != 399) continue;
        plugin->SetParameterFromHost(index, unit(random));
      }
      for (auto& channel : in)
        for (double& v : channel) v = noise(random);
      // The recording wrapper notes the host calls; emptied, its record keeps its room, so
      // after the first blocks only the plug-in could allocate.
      plugin->ClearCalls();
      const long before = ThreadAllocationCount();
      plugin->ProcessDoubleBlock(ip, 4, op, 2, kBlock);
      if (b >= 10) processingNews += ThreadAllocationCount() - before;
      for (auto& channel : out)
        for (double v : channel) ASSERT_TRUE(std::isfinite(v)) << "block " << b;
    }
    EXPECT_EQ(processingNews, 0);
  }
}

}  // namespace
