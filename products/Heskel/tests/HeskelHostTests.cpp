// What a host sees: the latency it reads and when, state restored, a restart, and every setting
// at its extremes and under random automation with samples that are not numbers.
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "platform/os/testing/RunLength.h"
#include "products/Heskel/tests/HeskelTesting.h"

namespace {

using namespace heskel;
using product_signals::MaxAbs;
using product_signals::Noise;

class HeskelHost : public HeskelTest {};

TEST_F(HeskelHost, TheLatencyIsTheKernelsFromTheStartAndFollowsQualityAndPhase) {
  HeskelPtr plugin = Made(44100, 512);
  // Read before any block: the default kernels' delay, 128 + 512 / 2.
  EXPECT_EQ(plugin->latency, 384);
  EXPECT_EQ(plugin->requestedLatency, 384);
  Set(*plugin, kQuality, kMax);
  EXPECT_GE(plugin->requestedLatency, 16384);
  Set(*plugin, kFilterMode, kMinimumPhase);
  EXPECT_EQ(plugin->requestedLatency, 128);
  // The same value again designs nothing.
  plugin->ClearCalls();
  RunBlocks(*plugin, Channels(2, std::vector<double>(512, 0.0)), 2, 512);
  Set(*plugin, kQuality, kMax);
  EXPECT_EQ(plugin->filter.KernelLength(), 32768);
  EXPECT_EQ(plugin->latency, 128);
}

TEST_F(HeskelHost, TheListedHostsHearOfTheLatencyAtOnceTheOthersAtTheNextBlock) {
  for (const char* hostName : {"PreSonus Studio One", "Cubase"}) {
    SCOPED_TRACE(hostName);
    HeskelPtr plugin = Made();
    plugin->SetHost(hostName, 0);
    RunBlocks(*plugin, Channels(2, std::vector<double>(512, 0.0)), 2, 512);
    plugin->ClearCalls();
    Set(*plugin, kQuality, kEco);
    const bool atOnce = std::string(hostName).starts_with("PreSonus");
    EXPECT_EQ(plugin->latency, atOnce ? 128 + 512 : 384);
    EXPECT_EQ(plugin->CallsOf(HostCallKind::ChangeLatency).size(), atOnce ? 1u : 0u);
    // The kernels come with the next block (built at once without a background tick, or taken
    // up from it), and with them the latency.
    for (int i = 0; i < 2000 && plugin->filter.Latency() != 640; ++i) {
      plugin->HelperThreadTick();
      RunBlocks(*plugin, Channels(2, std::vector<double>(64, 0.0)), 2, 64);
    }
    EXPECT_EQ(plugin->latency, 640);
    EXPECT_EQ(plugin->filter.Latency(), 640);
  }
}

// A restored state is applied parameter by parameter: a slope other than 50 % brings a designed
// kernel, and the same state in a fresh instance plays the same.
TEST_F(HeskelHost, ARestoredStateDesignsItsKernels) {
  HeskelPtr source = Made();
  Set(*source, kSlope, 80);
  Set(*source, kCFrequency, 300);
  Set(*source, kQuality, kMedium);
  IStateBuffer chunk;
  ASSERT_TRUE(source->SaveChunk(&chunk));
  HeskelPtr restored = Made();
  ASSERT_EQ(restored->LoadChunk(chunk), chunk.Size());
  EXPECT_EQ(restored->settings.slope, 80);
  EXPECT_EQ(restored->filter.KernelLength(), 2048);
  const Channels x{Noise(5000, 1), Noise(5000, 2)};
  const Channels a = RunBlocks(*source, x, 2, 512), b = RunBlocks(*restored, x, 2, 512);
  EXPECT_EQ(a, b);
  HeskelPtr flat = Made();
  Set(*flat, kQuality, kMedium);
  EXPECT_NE(RunBlocks(*flat, x, 2, 512), b);
}

// A chunk cut short, or another product's, sets nothing.
TEST_F(HeskelHost, AChunkCutShortSetsNothing) {
  HeskelPtr source = Made();
  Set(*source, kSlope, 12);
  IStateBuffer chunk;
  ASSERT_TRUE(source->SaveChunk(&chunk));
  const std::string bytes = BytesOf(chunk);
  for (size_t cut : {size_t(0), size_t(3), bytes.size() / 2, bytes.size() - 1}) {
    HeskelPtr plugin = Made();
    IStateBuffer part;
    part.AppendBytes(bytes.data(), int(cut));
    plugin->LoadChunk(part);
    EXPECT_EQ(plugin->settings.slope, 50) << cut;
    EXPECT_EQ(Values(*plugin), Values(*Made())) << cut;
  }
}

// A restart clears the signal, keeps the kernels, and plays as a fresh instance.
TEST_F(HeskelHost, ARestartPlaysAsAFreshInstance) {
  HeskelPtr plugin = Made();
  Set(*plugin, kSlope, 70);
  Set(*plugin, kGain, 24);
  const Channels x{Noise(4000, 7), Noise(4000, 8)};
  RunBlocks(*plugin, x, 2, 512);
  EXPECT_GT(plugin->clipFollower, 0.0);
  plugin->ClearProcessingHistory();
  EXPECT_EQ(plugin->clipFollower, 0.0);
  HeskelPtr fresh = Made();
  Set(*fresh, kSlope, 70);
  Set(*fresh, kGain, 24);
  EXPECT_EQ(RunBlocks(*plugin, x, 2, 512), RunBlocks(*fresh, x, 2, 512));
}

// Every setting at its ends, then at random each block with blocks of 1 to 4096 and samples that
// are not numbers now and then, at the lowest and the highest rate: the output stays finite, and
// one bad sample does not stick.
TEST_F(HeskelHost, ExtremesAndRandomAutomationWithNonFiniteInputStayFinite) {
  const int blocks = platform::RunLength(80, 20);
  for (double rate : {22050.0, 192000.0}) {
    SCOPED_TRACE(rate);
    HeskelPtr plugin = Made(rate, 4096);
    for (int end : {0, 1}) {
      for (int p = 0; p < kHostParameters; ++p) plugin->SetParameterFromHost(p, end);
      const Channels y = RunBlocks(*plugin, Channels{Noise(3000, 1, 1.0), Noise(3000, 2, 1.0)}, 2, 1000);
      for (const auto& c : y) ASSERT_TRUE(std::isfinite(MaxAbs(c))) << end;
    }
    std::mt19937 rng{unsigned(rate)};
    std::uniform_real_distribution<double> u(0, 1);
    for (int b = 0; b < blocks; ++b) {
      for (int p = 0; p < kHostParameters; ++p)
        if (u(rng) < 0.3) plugin->SetParameterFromHost(p, u(rng));
      plugin->HelperThreadTick();
      const int n = 1 + int(u(rng) * 4095);
      Channels x{Noise(size_t(n), unsigned(b), 2.0), Noise(size_t(n), unsigned(b + 1), 2.0)};
      if (b % 7 == 3) x[0][size_t(n / 2)] = std::nan("");
      if (b % 11 == 5) x[1][0] = INFINITY;
      const Channels y = RunBlocks(*plugin, x, 2, n);
      for (const auto& c : y) ASSERT_TRUE(std::isfinite(MaxAbs(c))) << b;
    }
    // Flat and unguarded again: a NaN, then silence comes out silent once the delay has passed.
    for (int p : {kSlope, kMix, kGain}) plugin->SetParameterFromHost(p, 0.5);
    plugin->SetParameterFromHost(kAB, 1);
    Channels x(2, std::vector<double>(size_t(rate), 0.0));
    x[0][0] = std::nan("");
    const Channels y = RunBlocks(*plugin, x, 2, 512);
    EXPECT_EQ(MaxAbs(y[0], y[0].size() / 2), 0.0);
  }
}

}  // namespace
