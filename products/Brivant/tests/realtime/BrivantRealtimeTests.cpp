// Brivant's processing under random automation, in a program of its own: it counts every
// allocation the processing makes.
#include <cmath>
#include <limits>
#include <random>

#include "framework/core/testing/AllocationCounter.h"
#include "framework/core/testing/RandomAutomation.h"
#include "products/Brivant/tests/BrivantTesting.h"

namespace {

using namespace brivant;
using namespace product_signals;

using BrivantRealtime = BrivantTest;

// Every module on, random values every 32 samples: the output stays finite, the processing
// allocates nothing, and a NaN or an infinity in the input never sticks.
TEST_F(BrivantRealtime, RandomAutomationStaysFiniteAndAllocatesNothing) {
  for (int os = 0; os <= 2; ++os) {
    SCOPED_TRACE(os);
    BrivantPtr plugin = MakeAt(44100, 256);
    for (int on : {kAllEQ1_offon, kComp0_offon, kComp1_offon, kGate0_offon, kGate1_offon, kDees0_offon, kDees1_offon,
                   kLimit0_offon, kLimit1_offon, kSat_offon, kAnalog_offon, kClipOffOn})
      Set(*plugin, on, 1);
    Set(*plugin, kOsMode, os);
    std::mt19937 random(7 + unsigned(os));
    std::uniform_real_distribution<double> uniform(0, 1);
    std::vector<double> in[4], out[2];
    for (auto& c : in) c = Noise(32, 11, 0.9);
    for (auto& c : out) c.assign(32, 0.0);
    double* ins[4] = {in[0].data(), in[1].data(), in[2].data(), in[3].data()};
    double* outs[2] = {out[0].data(), out[1].data()};
    long allocations = 0;
    for (int block = 0; block < 600; ++block) {
      int index = int(uniform(random) * double(kNumParams));
      // Neither the factor nor the routing: their changes set up again, which may allocate.
      if (index != kOsMode && (index < kRoutingPos0 || index > kRoutingPos12) && index != kGuiScale)
        plugin->SetParameterFromHost(index, uniform(random) < 0.3 ? double(block & 1) : uniform(random));
      in[0][5] = block == 300 ? std::numeric_limits<double>::quiet_NaN() : 0.1;
      in[1][9] = block == 301 ? std::numeric_limits<double>::infinity() : -0.1;
      // The recording wrapper keeps its record's capacity, so only the plug-in could allocate.
      plugin->ClearCalls();
      const long before = AllocationCount();
      plugin->ProcessDoubleBlock(ins, 4, outs, 2, 32);
      if (block >= 10) allocations += AllocationCount() - before;
      for (const auto& c : out)
        for (double v : c) ASSERT_TRUE(std::isfinite(v)) << block;
    }
    EXPECT_EQ(allocations, 0);
  }
}

// A host's audio thread changes the factor and the limiters (the latency with them) between
// blocks, every module on: nothing allocates on that thread.
TEST_F(BrivantRealtime, FactorAndLatencyChangesBetweenBlocksAllocateNothing) {
  BrivantPtr plugin = MakeAt(96000, 64);
  for (int on : {kAllEQ0_offon, kAllEQ1_offon, kComp0_offon, kComp1_offon, kGate0_offon, kGate1_offon, kDees0_offon,
                 kDees1_offon, kSat_offon, kAnalog_offon, kClipOffOn})
    Set(*plugin, on, 1);
  const PlainChange changes[] = {{kOsMode, 2},       {kLimit0_offon, 1}, {kOsMode, 1}, {kLimit1_offon, 1},
                                 {kOsMode, 0},       {kOsMode, 2},       {kLimit0_offon, 0}, {kOsMode, 0},
                                 {kLimit1_offon, 0}, {kOsMode, 1}};
  ExpectChangesBetweenBlocksAllocationFree(*plugin, changes);
  EXPECT_GT(plugin->latency, 0);
}

}  // namespace
