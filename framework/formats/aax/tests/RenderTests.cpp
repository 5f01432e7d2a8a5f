// The render callback: one block under the instance lock, with side chain, MIDI, transport and
// bypass from the render context.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/core/IScopedLock.h"
#include "framework/formats/aax/tests/AaxTestHost.h"
#include "platform/os/testing/WaitFor.h"

using namespace platform;
using namespace aaxtest;

namespace {

// Channels of float samples for one block.
struct Block {
  // The pointers lead into the buffers of data, so data must not be resized afterwards, and a copy
  // of a Block would still point into the original.
  Block(int channels, int frames, float value = 0.0f)
      : data(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(frames), value)) {
    for (auto& channel : data) pointers.push_back(channel.data());
  }
  std::vector<std::vector<float>> data;
  // What a host would pass as its channel array. A test may set an entry to null without touching
  // the samples in data.
  std::vector<float*> pointers;
};

TEST(AaxRender, BlocksAtSeveralRatesAndLengthsGiveFiniteOutput) {
  for (double rate : {44100.0, 48000.0, 96000.0, 192000.0}) {
    auto instance = Module().CreateAaxInstance(kStereo, rate);
    ASSERT_NE(instance, nullptr);
    // The test product's gain follows the square of the normalized value: 0.9 gives -24 + 48 *
    // 0.81 = 14.88 dB, a factor of about 5.55, which the last check of the loop expects.
    ASSERT_EQ(instance->HostEdit("1", 0.9), kAAX_Success);
    // Past the 1024 frames set at construction too.
    for (int frames : {1, 64, 511, 1024, 4096, 333}) {
      SCOPED_TRACE(rate);
      SCOPED_TRACE(frames);
      // NaN in the output exposes samples that were never written. The side chain is connected,
      // yet the expected output has no part of it.
      Block in(2, frames), out(2, frames, NAN), side(1, frames, 0.5f);
      for (int i = 0; i < frames; ++i) in.data[0][i] = in.data[1][i] = std::sin(0.01f * static_cast<float>(i));
      instance->Render(in.pointers.data(), side.pointers[0], out.pointers.data(), frames);
      for (const auto& channel : out.data)
        for (float sample : channel) ASSERT_TRUE(std::isfinite(sample));
      // Taken from the middle of the block. With one frame that is sample 0, where the sine is 0,
      // so the gain is really tested from the 64-frame block on.
      EXPECT_FLOAT_EQ(out.data[0][frames / 2], in.data[0][frames / 2] * std::pow(10.0f, (-24.0f + 48.0f * 0.81f) / 20.0f));
    }
  }
}

// A null channel inside the host's arrays reads silence and is not written.
TEST(AaxRender, NullChannelsInTheHostsArraysAreSilenceInAndNothingOut) {
  auto instance = LinkedInstance();
  AaxTestProduct& product = ProductOf(*instance);
  Block in(2, 64, 0.5f), out(2, 64, 3.0f);
  // Replaces the pointer alone; the samples of 0.5 stay in data, and the sum of 0 below shows that
  // the product was given silence for this channel.
  in.pointers[1] = nullptr;
  float* outputs[] = {out.pointers[0], nullptr};
  instance->Render(in.pointers.data(), nullptr, outputs, 64);
  EXPECT_EQ(product.inputSums[1], 0.0);
  EXPECT_GT(product.inputSums[0], 0.0);
  for (float sample : out.data[0]) ASSERT_TRUE(std::isfinite(sample));
  EXPECT_EQ(out.data[1], std::vector<float>(64, 3.0f));
}

TEST(AaxRender, ALongerBlockGrowsTheBlockSizeOnceAndResets) {
  auto instance = LinkedInstance();
  AaxTestProduct& product = ProductOf(*instance);
  EXPECT_EQ(product.blockSize, 1024);
  // Later checks count from here, so resets made while the instance was set up do not matter.
  const int resets = product.resets;
  Block in(2, 2048, 0.25f), out(2, 2048);
  instance->Render(in.pointers.data(), nullptr, out.pointers.data(), 2048);
  EXPECT_EQ(product.blockSize, 2048);
  EXPECT_EQ(product.resets, resets + 1);
  EXPECT_EQ(product.lastFrames, 2048);
  // A shorter block keeps the larger size and causes no reset, while the product is still told the
  // true length of 512 frames.
  instance->Render(in.pointers.data(), nullptr, out.pointers.data(), 512);
  EXPECT_EQ(product.blockSize, 2048);
  EXPECT_EQ(product.resets, resets + 1);
  EXPECT_EQ(product.lastFrames, 512);
}

TEST(AaxRender, TheSideChainComesThroughItsOwnField) {
  for (int component : {kMono, kStereo}) {
    SCOPED_TRACE(component);
    auto instance = LinkedInstance(component);
    AaxTestProduct& product = ProductOf(*instance);
    // Also the index of the side chain among the product's inputs, since it comes after the main
    // channels: 1 for mono, 2 for stereo.
    const int nIn = component == kMono ? 1 : 2;
    Block in(nIn, 100, 1.0f), out(nIn, 100), side(1, 100, 0.5f);
    // The host gives exactly nIn input pointers: nothing is read past them.
    instance->Render(in.pointers.data(), side.pointers[0], out.pointers.data(), 100);
    EXPECT_TRUE(product.sideChainConnected);
    // 100 frames of 0.5 add up to 50 and 100 frames of 1.0 to 100. Both values are exact in
    // binary, so the sums can be compared closely.
    EXPECT_DOUBLE_EQ(product.inputSums[nIn], 50.0);
    EXPECT_DOUBLE_EQ(product.inputSums[0], 100.0);
    EXPECT_TRUE(product.InputConnected(nIn));
    // Without a side chain its input stays in place but counts as unconnected and reads silence.
    // The main sum is 100 again and not 200, so sums are kept per block.
    instance->Render(in.pointers.data(), nullptr, out.pointers.data(), 100);
    EXPECT_FALSE(product.sideChainConnected);
    EXPECT_FALSE(product.InputConnected(nIn));
    EXPECT_DOUBLE_EQ(product.inputSums[nIn], 0.0);
    EXPECT_DOUBLE_EQ(product.inputSums[0], 100.0);
  }
}

TEST(AaxRender, TheMasterBypassPassesTheInputWithoutTheProduct) {
  auto instance = LinkedInstance();
  AaxTestProduct& product = ProductOf(*instance);
  // Full gain makes the two paths easy to tell apart: the product would turn 0.5 into about 7.92,
  // while the bypass must leave it at 0.5.
  ASSERT_EQ(instance->HostEdit("1", 1.0), kAAX_Success);  // +24 dB
  ASSERT_TRUE(instance->SetBypass(true));
  Block in(2, 64, 0.5f), out(2, 64);
  // An unchanged count proves that the product's processing was left out, which the output alone
  // could not show.
  const int calls = product.processCalls;
  instance->Render(in.pointers.data(), nullptr, out.pointers.data(), 64);
  EXPECT_EQ(product.processCalls, calls);
  EXPECT_TRUE(product.bypassed);
  EXPECT_FLOAT_EQ(out.data[1][63], 0.5f);
  ASSERT_TRUE(instance->SetBypass(false));
  instance->Render(in.pointers.data(), nullptr, out.pointers.data(), 64);
  EXPECT_EQ(product.processCalls, calls + 1);
  EXPECT_NEAR(out.data[1][63], 0.5f * std::pow(10.0f, 24.0f / 20.0f), 1e-4);
}

TEST(AaxRender, MidiPacketsReachTheProductInBufferOrder) {
  auto instance = LinkedInstance();
  AaxTestProduct& product = ProductOf(*instance);
  // A packet gives its frame offset, its length and its bytes. Status 0x90 is a note-on for key 60
  // with velocity 100, and 0x80 is the matching note-off; both offsets lie inside the 32-frame
  // block.
  instance->InputMidi().packets = {{5, 3, {0x90, 60, 100, 0}, false}, {17, 3, {0x80, 60, 0, 0}, false}};
  Block in(2, 32), out(2, 32);
  instance->Render(in.pointers.data(), nullptr, out.pointers.data(), 32);
  ASSERT_EQ(product.midi.size(), 2u);
  EXPECT_EQ(product.midi[0].offset, 5);
  EXPECT_EQ(product.midi[0].status, 0x90);
  EXPECT_EQ(product.midi[0].data1, 60);
  EXPECT_EQ(product.midi[0].data2, 100);
  EXPECT_EQ(product.midi[1].offset, 17);
  EXPECT_EQ(product.midi[1].status, 0x80);
}

TEST(AaxRender, HostQueriesFollowTheTransportOfTheLastBlock) {
  auto instance = LinkedInstance();
  AaxTestProduct& product = ProductOf(*instance);
  // No block yet, so no transport: plain answers, and the caller's record is kept.
  EXPECT_EQ(product.HostSamplePosition(), 0);
  EXPECT_DOUBLE_EQ(product.HostTempo(), 120.0);
  ITransportInfo info{};
  // A value no transport would give, so the check after the call shows whether the record was
  // written to.
  info.tempo = -1.0;
  product.HostTransport(&info);
  EXPECT_DOUBLE_EQ(info.tempo, -1.0);

  AaxHostTransport& transport = instance->Transport();
  transport.tempo = 93.5;
  transport.numerator = 7;
  transport.denominator = 8;
  transport.playing = true;
  // A quarter note is 960000 ticks here, so this position reads as 2.0 quarters, and the loop from
  // 960000 to 4800000 as 1.0 to 5.0.
  transport.tickPosition = 1920000;
  transport.looping = true;
  transport.loopStartTick = 960000;
  transport.loopEndTick = 4800000;
  // Beyond 32 bits on purpose, so that the two queries differ: HostSamplePosition gives the low
  // part, 12345, and HostTransport the full 4294967296 + 12345 = 4294979641.
  transport.sampleLocation = (int64_t{1} << 32) + 12345;
  Block in(2, 16), out(2, 16);
  instance->Render(in.pointers.data(), nullptr, out.pointers.data(), 16);
  EXPECT_DOUBLE_EQ(product.tempoSeen, 93.5);
  EXPECT_EQ(product.HostSamplePosition(), 12345);  // the low 32 bits
  int numerator = 0, denominator = 0;
  product.HostTimeSignature(&numerator, &denominator);
  EXPECT_EQ(numerator, 7);
  EXPECT_EQ(denominator, 8);
  // Set before the call and expected unchanged after it: this field is not filled in from the
  // host's transport.
  info.barStartPpq = 3.0;
  product.HostTransport(&info);
  EXPECT_DOUBLE_EQ(info.tempo, 93.5);
  EXPECT_TRUE(info.playing);
  EXPECT_DOUBLE_EQ(info.ppqPosition, 2.0);
  EXPECT_DOUBLE_EQ(info.samplePosition, 4294979641.0);
  EXPECT_TRUE(info.cycleActive);
  EXPECT_DOUBLE_EQ(info.cycleStartPpq, 1.0);
  EXPECT_DOUBLE_EQ(info.cycleEndPpq, 5.0);
  EXPECT_EQ(info.numerator, 7);
  EXPECT_DOUBLE_EQ(info.barStartPpq, 3.0);
  // A block without the transport node leaves the plug-in without a transport again.
  instance->SetTransportNodeConnected(false);
  instance->Render(in.pointers.data(), nullptr, out.pointers.data(), 16);
  EXPECT_DOUBLE_EQ(product.HostTempo(), 120.0);
}

TEST(AaxRender, ContextsWithoutAnInstanceAreSkipped) {
  auto instance = LinkedInstance();
  AaxTestProduct& product = ProductOf(*instance);
  Block in(2, 8, 1.0f), out(2, 8);
  // The last argument adds contexts that have no instance. The real one must still be rendered,
  // with 1.0 coming out as 1.0 because no parameter was changed.
  instance->Render(in.pointers.data(), nullptr, out.pointers.data(), 8, true);
  EXPECT_EQ(product.lastFrames, 8);
  EXPECT_FLOAT_EQ(out.data[0][7], 1.0f);
}

TEST(AaxRender, OfflineNotificationsSetTheFlagAndReset) {
  auto instance = LinkedInstance();
  AaxTestProduct& product = ProductOf(*instance);
  const int resets = product.resets;
  EXPECT_FALSE(product.RenderingOffline());
  instance->SetOffline(true);
  EXPECT_TRUE(product.RenderingOffline());
  EXPECT_EQ(product.resets, resets + 1);
  // An unknown notification is accepted with success but must not reset the product; the two
  // offline changes account for one reset each.
  EXPECT_EQ(instance->Notify(AAX_FourChar("abcd")), kAAX_Success);
  EXPECT_EQ(product.resets, resets + 1);
  instance->SetOffline(false);
  EXPECT_FALSE(product.RenderingOffline());
  EXPECT_EQ(product.resets, resets + 2);
}

// The host hears the set-up's latency as the instance starts, before any block. A latency the
// product asks for later holds from the end of the block, however closely the next one follows;
// the host is told once, from the editor's background tick: neither the audio thread nor under the
// instance lock.
TEST(AaxRender, LatencyChangesHoldFromTheBlockAndReachTheHostFromTheBackgroundTick) {
  auto instance = LinkedInstance();
  EXPECT_EQ(instance->LatencyReports(), std::vector<int32_t>{0});
  ASSERT_TRUE(instance->Setup(48000.0, 64, false));  // makes the instance anew, which tells it again
  // Fetched after Setup, because Setup replaces the instance and a reference taken earlier would
  // belong to the old one.
  AaxTestProduct& product = ProductOf(*instance);
  EXPECT_EQ(instance->LatencyReports(), (std::vector<int32_t>{0, 0}));
  std::vector<double> silence(64, 0.0);
  std::vector<std::vector<double>> outputs(size_t(instance->NumOutputs()), std::vector<double>(64));
  // All inputs share one buffer of silence, which works because they are read-only; the outputs
  // need a buffer each.
  std::vector<const double*> in(size_t(instance->NumInputs()), silence.data());
  std::vector<double*> out;
  for (auto& channel : outputs) out.push_back(channel.data());
  {
    IScopedLock lock(&product.instanceLock);  // the background tick cannot take it before the blocks
    product.requestedLatency = 64;
    ASSERT_TRUE(instance->Process(in.data(), out.data(), 64));
    // The new latency is in force as soon as the block returns, although the host has not been
    // told yet.
    EXPECT_EQ(product.latency, 64);
    ASSERT_TRUE(instance->Process(in.data(), out.data(), 64));
  }
  // The lock was released at the end of the scope above; waiting while holding it would keep the
  // tick out. The report comes from another thread, hence the polling, and two reports from the
  // starts are already in the list.
  EXPECT_TRUE(platform::WaitFor([&] { return instance->LatencyReports().size() > 2; }));
  // Two blocks ran after the request, yet 64 appears once.
  EXPECT_EQ(instance->LatencyReports(), (std::vector<int32_t>{0, 0, 64}));
  EXPECT_EQ(instance->LatencySamples(), 64);
  EXPECT_TRUE(product.latencyReported);
}

}  // namespace
