// Corvith when its delay memory cannot be had, in a program of its own: the allocation counter
// makes every allocation above a size it is given fail, as a machine out of memory does.
#include <cmath>
#include <cstdint>

#include "framework/core/testing/AllocationCounter.h"
#include "products/Corvith/tests/CorvithTesting.h"

namespace {

using namespace corvith;
using namespace product_signals;

class CorvithMemory : public CorvithTest {
 public:
  void TearDown() override {
    FailAllocationsAbove(SIZE_MAX);
    CorvithTest::TearDown();
  }
};

// The delay lines hold 3 s at the engine rate: 64 MB each at 192 kHz x 8. Refused, they leave an
// instance that compresses without look-ahead, its latency the oversampling chain's alone and
// still the impulse's delay; memory had again, the next set-up gives the look-ahead back.
TEST_F(CorvithMemory, WithoutDelayMemoryTheLookAheadIsOffAndTheLatencyStillTrue) {
  CorvithPtr plugin = MakeAt(192000, 512);
  SetPlain(*plugin, klookahead, 10);
  ASSERT_TRUE(plugin->stage->engine.LookAheadAvailable());
  EXPECT_EQ(plugin->stage->engine.LookAheadSamples(), 1920);
  FailAllocationsAbove(size_t{32} << 20);
  SetPlain(*plugin, kos_mode, 3);
  ASSERT_EQ(plugin->Factor(), 8);
  EXPECT_FALSE(plugin->stage->engine.LookAheadAvailable());
  EXPECT_EQ(plugin->stage->engine.LookAheadSamples(), 0);
  const int latency = plugin->LatencySamples();
  SetPlain(*plugin, kThreshold_db, -30);
  SetPlain(*plugin, kRatio, 4);
  const size_t n = size_t(latency) + 4096;
  Channels out = RunBlocks(*plugin, {Impulse(n, 0, 0.01), Impulse(n, 0, 0.01)}, 2, 512);
  EXPECT_EQ(plugin->latency, latency);
  EXPECT_TRUE(ImpulseAt(out[0], size_t(latency)));
  const size_t m = 38400;  // 200 ms: the attack's 10 ms twenty times over
  out = RunBlocks(*plugin, {Tone(m, 1000, 0.5, 192000), Tone(m, 1000, 0.5, 192000)}, 2, 512);
  for (double v : out[0]) ASSERT_TRUE(std::isfinite(v));
  // 0.5 is 24 dB over -30: 18 dB of it taken away.
  EXPECT_NEAR(20 * std::log10(MaxAbs(out[0], m - 1920) / 0.5), -18, 0.5);

  FailAllocationsAbove(SIZE_MAX);
  SetPlain(*plugin, kos_mode, 1);
  EXPECT_TRUE(plugin->stage->engine.LookAheadAvailable());
  EXPECT_EQ(plugin->stage->engine.LookAheadSamples(), 3840);
}

// An instance made while even its first lines cannot be had works the same way.
TEST_F(CorvithMemory, AnInstanceMadeWithoutDelayMemoryRuns) {
  FailAllocationsAbove(size_t{1} << 20);
  CorvithPtr plugin = MakeAt(48000, 512);
  ASSERT_NE(plugin, nullptr);
  ASSERT_NE(plugin->stage, nullptr);
  EXPECT_FALSE(plugin->stage->engine.LookAheadAvailable());
  SetPlain(*plugin, klookahead, 50);
  EXPECT_EQ(plugin->LatencySamples(), 0);
  const Channels out = RunBlocks(*plugin, {Impulse(2048, 0), Impulse(2048, 0)}, 2, 512);
  EXPECT_TRUE(ImpulseAt(out[0], 0));
  EXPECT_EQ(out[0][0], 0.5);
}

}  // namespace
