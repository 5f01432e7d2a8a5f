// An "OS Mode" change while audio runs: the stage for the new factor is built on the background
// tick and taken up at a block's start (by the audio thread, or by the tick itself between
// blocks), the old factor playing until then; a block rendered offline, and a host's calls outside
// real time, take it up at once; while no block comes the tick puts it to work and the host reads
// its latency.
#include <chrono>
#include <cstddef>
#include <thread>
#include <vector>

#include "framework/core/IScopedLock.h"
#include "products/Corvith/tests/CorvithTesting.h"

namespace {

using namespace corvith;
using namespace product_signals;

class CorvithStages : public CorvithTest {
 public:
  static constexpr int kBlock = 512;

  static void Settings(Corvith& plugin) {
    SetPlain(plugin, kThreshold_db, -24);
    SetPlain(plugin, kRatio, 4);
    SetPlain(plugin, klookahead, 1);
    SetPlain(plugin, kin_enable_filter, 1);
  }
  // A fresh instance at the factor of "OS Mode" osMode, fed input from block `from` on.
  static Channels FreshFrom(int osMode, const Channels& in, size_t from) {
    CorvithPtr fresh = MakeAt(48000, kBlock);
    Settings(*fresh);
    SetPlain(*fresh, kos_mode, osMode);
    Channels tail;
    for (const auto& channel : in) tail.emplace_back(channel.begin() + long(from), channel.end());
    return RunBlocks(*fresh, tail, 2, kBlock);
  }
};

TEST_F(CorvithStages, TheTicksStageIsTakenUpBeforeABlockAndPlaysAsAFreshInstance) {
  CorvithPtr plugin = MakeAt(48000, kBlock);
  Settings(*plugin);
  const int before = plugin->LatencySamples();
  plugin->SetParameterFromHost(kos_mode, plugin->ParameterAt(kos_mode)->PlainToNormalized(2));
  EXPECT_TRUE(plugin->StagePending());
  EXPECT_EQ(plugin->LatencySamples(), before);
  // Blocks paced as a host's audio thread runs them, until the stage has come and eight more.
  Channels in(2), out(2);
  size_t takenUp = 0;
  for (size_t b = 0; b < 4000 && (takenUp == 0 || b < takenUp + 8); ++b) {
    for (int c = 0; c < 2; ++c) {
      const std::vector<double> block = Noise(kBlock, unsigned(2 * b + size_t(c)));
      in[size_t(c)].insert(in[size_t(c)].end(), block.begin(), block.end());
      out[size_t(c)].resize(in[size_t(c)].size());
    }
    double* ins[2] = {in[0].data() + b * kBlock, in[1].data() + b * kBlock};
    double* outs[2] = {out[0].data() + b * kBlock, out[1].data() + b * kBlock};
    {
      // Held here, the lock keeps the tick from putting the stage to work between the look and
      // the block: it does so only while the test sleeps, before a block.
      IScopedLock lock(&plugin->instanceLock);
      plugin->ProcessDoubleBlock(ins, 2, outs, 2, kBlock);
      if (takenUp == 0 && !plugin->StagePending()) takenUp = b;  // at this block's start or before it
      if (takenUp == 0) {
        EXPECT_EQ(plugin->latency, before) << b;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_GT(takenUp, 0u);
  EXPECT_EQ(plugin->Factor(), 4);
  EXPECT_EQ(plugin->latency, plugin->LatencySamples());
  EXPECT_NE(plugin->LatencySamples(), before);
  const Channels fresh = FreshFrom(2, in, takenUp * kBlock);
  for (int c = 0; c < 2; ++c)
    EXPECT_EQ(std::vector<double>(out[size_t(c)].begin() + long(takenUp * kBlock), out[size_t(c)].end()),
              fresh[size_t(c)]);
}

// Offline, the block itself builds the stage: a render never depends on how soon the tick runs.
// A host's set-up or activation outside real time finishes it as well.
TEST_F(CorvithStages, AnOfflineBlockOrAHostsSetUpTakesTheStageUpAtOnce) {
  const Channels in{Noise(8 * kBlock, 3), Noise(8 * kBlock, 4)};
  for (int how = 0; how < 3; ++how) {
    SCOPED_TRACE(how);
    CorvithPtr plugin = MakeAt(48000, kBlock);
    Settings(*plugin);
    plugin->SetParameterFromHost(kos_mode, plugin->ParameterAt(kos_mode)->PlainToNormalized(1));
    if (how == 0) plugin->hostOffline = true;
    if (how == 1) plugin->IFxWrapper::Setup(48000, kBlock);
    if (how == 2) plugin->SetActive(true);
    const Channels out = RunBlocks(*plugin, in, 2, kBlock);
    EXPECT_FALSE(plugin->StagePending());
    EXPECT_EQ(plugin->Factor(), 2);
    EXPECT_EQ(out, FreshFrom(1, in, 0));
  }
}

// Between a host's start and its first block (a session reopened: its state, or values the
// host sends after the activation) another factor plays from the first block, as in a fresh
// instance given it: left to the tick, the first blocks would play the old stage for as long as
// the tick took, and the new one would start late. While blocks run, it is the tick's, as
// always.
TEST_F(CorvithStages, BetweenAStartAndItsFirstBlockAStageIsBuiltAtOnce) {
  CorvithPtr source = MakeAt(48000, kBlock);
  Settings(*source);
  SetPlain(*source, kos_mode, 2);
  const Bytes saved(Chunk(*source));
  const Channels in{Noise(6 * kBlock, 7), Noise(6 * kBlock, 8)};
  const struct {
    const char* how;
    bool state, blocksBefore;
  } kCases[] = {{"a state", true, false}, {"a host's value", false, false}, {"a state while blocks run", true, true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.how);
    CorvithPtr plugin = MakeAt(48000, kBlock);
    Settings(*plugin);
    plugin->SetActive(true);
    plugin->StartFromSilence();
    if (c.blocksBefore) RunBlocks(*plugin, {Noise(kBlock, 9), Noise(kBlock, 10)}, 2, kBlock);
    {
      // Under the lock, which the tick takes to put a stage to work between blocks.
      IScopedLock lock(&plugin->instanceLock);
      if (c.state) {
        ASSERT_EQ(plugin->LoadChunk(saved), saved.Size());
      } else {
        Set(*plugin, kos_mode, 2);
      }
      EXPECT_EQ(plugin->StagePending(), c.blocksBefore);
      if (c.blocksBefore) continue;
      EXPECT_EQ(plugin->Factor(), 4);
      EXPECT_EQ(plugin->LatencySamples(), source->LatencySamples());
    }
    EXPECT_EQ(RunBlocks(*plugin, in, 2, kBlock), FreshFrom(2, in, 0));
  }
}

// Playback stopped: the tick builds the stage, puts it to work and applies its latency, so that
// a host reading the latency before its next block reads the one that block will have.
TEST_F(CorvithStages, WhileNoBlocksComeTheTickPutsTheStageToWorkAndItsLatencyIsRead) {
  CorvithPtr plugin = MakeAt(48000, kBlock);
  Settings(*plugin);
  const int before = plugin->LatencySamples();
  plugin->SetParameterFromHost(kos_mode, plugin->ParameterAt(kos_mode)->PlainToNormalized(1));
  // Looked at under the lock, which the tick holds while it puts the stage to work.
  auto settled = [&] {
    IScopedLock lock(&plugin->instanceLock);
    return !plugin->StagePending() && plugin->latency == plugin->LatencySamples();
  };
  for (int i = 0; i < 5000 && !settled(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(settled());
  EXPECT_EQ(plugin->Factor(), 2);
  EXPECT_NE(plugin->LatencySamples(), before);
  const Channels in{Noise(4 * kBlock, 5), Noise(4 * kBlock, 6)};
  EXPECT_EQ(RunBlocks(*plugin, in, 2, kBlock), FreshFrom(1, in, 0));
}

}  // namespace
