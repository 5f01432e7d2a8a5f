// The audio path's guarantees under automation: every parameter takes a random value every 32
// samples while noise is processed with a key on the side chain, in every oversampling mode; the
// output stays finite and the processing itself allocates nothing on the audio thread (the
// parameter changes may: they are set-up). Counts every allocation of this program.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "framework/core/testing/AllocationCounter.h"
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
    std::mt19937 random(23 + unsigned(osMode));
    std::uniform_real_distribution<double> unit(0.0, 1.0), noise(-1.0, 1.0);
    constexpr int kBlock = 32, kBlocks = 1500;
    std::vector<double> in[4], out[2];
    for (auto& channel : in) channel.resize(kBlock);
    for (auto& channel : out) channel.resize(kBlock);
    double* ip[4] = {in[0].data(), in[1].data(), in[2].data(), in[3].data()};
    double* op[2] = {out[0].data(), out[1].data()};
    // A latency change is reported from the block that takes it; the record gets room for such
    // calls now, so that its growth is not counted as the plug-in's.
    for (int i = 0; i < 8; ++i) plugin->RequestHostRefresh();
    long processingNews = 0;
    for (int b = 0; b < kBlocks; ++b) {
      for (int index = 0; index < plugin->NumParameters(); ++index) {
        // The GUI scale would only resize a window; the oversampling and the analysers' size
        // change now and then, as a user would change them, not on every block.
        if (index == kGuiScale || ((index == kOsMode || index == kHiResAnalyzer) && b % 500 != 499)) continue;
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
