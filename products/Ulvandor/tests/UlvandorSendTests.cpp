// Send and return between instances of one file: what a sender stores and passes, what a mixer
// takes, and the blocks a host's odd calls bring.
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/os/testing/RunLength.h"

#include "products/Ulvandor/tests/UlvandorRig.h"

namespace {

using namespace ulvandor;
using product_signals::Channels;
using product_signals::Set;

class UlvandorSend : public UlvandorTest {};
// What runs on threads of its own, under ThreadSanitizer too.
class UlvandorThreads : public UlvandorFixture {};

// A mono "Send CH 3" fills both sides of slot 2 and passes its input unchanged; the mixer's
// channel 3 hears it on both sides.
TEST_F(UlvandorSend, AMonoSenderFillsBothSidesOfItsSlot) {
  Set(*plugin, kPluginMode, kFirstSendMode + 2);
  const std::vector<double> x = product_signals::Noise(512, 3);
  const Channels out = product_signals::RunBlocks(*plugin, {x}, 1, 512);
  EXPECT_EQ(out[0], x);
  SendSlotTable::Taken t = SendSlotTable::Shared().Take(2);
  ASSERT_NE(t.block, nullptr);
  for (int i : {0, 100, 511}) {
    EXPECT_EQ(t.Left(i), x[size_t(i)]);
    EXPECT_EQ(t.Right(i), x[size_t(i)]);
  }
  SendSlotTable::Shared().Release(t);
}

// A block longer than a slot: the slot keeps its first 16384 frames and the track passes whole.
TEST_F(UlvandorSend, ASendBlockLongerThanASlotPassesThroughWhole) {
  Set(*plugin, kPluginMode, kFirstSendMode);
  const std::vector<double> x = product_signals::Noise(20000, 5);
  const Channels out = product_signals::RunBlocksOver(*plugin, {x, x}, 2, 20000, 20000, 7.0);
  EXPECT_EQ(out[0], x);
  EXPECT_EQ(out[1], x);
  SendSlotTable::Taken t = SendSlotTable::Shared().Take(0);
  ASSERT_NE(t.block, nullptr);
  EXPECT_EQ(t.block->frames, 16384);
  SendSlotTable::Shared().Release(t);
}

// Without a connected input or output nothing is sent or mixed, but every output is written.
TEST_F(UlvandorSend, WithoutInputsOrOutputsTheOutputsAreSilent) {
  for (int mode : {int(kIntMixer), int(kExtMixer), int(kFirstSendMode) + 5}) {
    SCOPED_TRACE(mode);
    Set(*plugin, kPluginMode, mode);
    const Channels out = product_signals::RunBlocksOver(*plugin, {}, 2, 256, 1024, 9.0);
    for (const auto& side : out) EXPECT_EQ(product_signals::MaxAbs(side), 0.0);
    EXPECT_FALSE(SendSlotTable::Shared().HasBlock(5));
  }
}

// A mixer block longer than the sender's reads silence beyond it.
TEST_F(UlvandorSend, AMixerBlockLongerThanTheStoredOneReadsSilenceBeyondIt) {
  UlvandorMixRig rig(1);
  Set(*rig.mixer, ChannelParameterIndex(0, kBypassOffset), 1);
  const std::vector<double> ones(256, 0.5), silence(1024, 0.0);
  std::vector<double> sink(256);
  double* sin[2] = {const_cast<double*>(ones.data()), const_cast<double*>(ones.data())};
  double* sout[2] = {sink.data(), sink.data()};
  // The mixer's gain has opened (bypass), then the sender stores 256 frames and the mixer runs 1024.
  for (int b = 0; b < 40; ++b) {
    rig.senders[0]->ProcessDoubleBlock(sin, 2, sout, 2, 256);
    product_signals::RunBlocks(*rig.mixer, {silence, silence}, 2, 256);
  }
  rig.senders[0]->ProcessDoubleBlock(sin, 2, sout, 2, 256);
  const Channels out = product_signals::RunBlocks(*rig.mixer, {silence, silence}, 2, 1024);
  EXPECT_NEAR(out[0][255], 0.5, 1e-6);
  EXPECT_EQ(product_signals::MaxAbs(out[0], 256), 0.0);
}

// Sixteen senders, each on a track of its own: the mixer hears each block once, in either order
// of processing (the mixer first hears the cycle before).
TEST_F(UlvandorSend, SixteenSendersAreEachHeardOncePerBlock) {
  for (bool mixerFirst : {false, true}) {
    SCOPED_TRACE(mixerFirst);
    UlvandorMixRig rig(16);
    for (int k = 0; k < 16; ++k) Set(*rig.mixer, ChannelParameterIndex(k, kBypassOffset), 1);
    // Each track an impulse train of its own height, one impulse per block at a channel's offset.
    std::vector<std::vector<double>> tracks(16, std::vector<double>(512 * 60, 0.0));
    for (int k = 0; k < 16; ++k)
      for (size_t b = 0; b < 60; ++b) tracks[size_t(k)][b * 512 + size_t(k) * 8] = 0.01 * (k + 1);
    const Channels out = rig.Run(tracks, 512 * 60, mixerFirst);
    // Once the gains are open: every block carries each channel's impulse once, at its offset.
    for (size_t b = 50; b < 60; ++b)
      for (int k = 0; k < 16; ++k) {
        const size_t at = b * 512 + size_t(k) * 8;
        EXPECT_NEAR(out[0][at], 0.01 * (k + 1), 1e-6) << "block " << b << " channel " << k + 1;
        EXPECT_NEAR(out[0][at + 1], 0, 1e-9);
      }
  }
}

// After a sender moves from "Send CH 1" to "Send CH 2" the mixer's channel 1 is inactive from its
// next block on, and switching a sender to a mixer mode stops its writes at once.
TEST_F(UlvandorSend, ASenderThatMovesLeavesItsChannelInactive) {
  UlvandorMixRig rig(2);
  const std::vector<std::vector<double>> tracks(2, product_signals::Tone(512, 1000, 0.3));
  rig.Run(tracks, 512);
  EXPECT_EQ(rig.mixer->strips[0].active, 1);
  Set(*rig.senders[0], kPluginMode, kFirstSendMode + 1);
  rig.Run(tracks, 512);
  EXPECT_EQ(rig.mixer->strips[0].active, 0);
  EXPECT_EQ(rig.mixer->strips[1].active, 1);
  Set(*rig.senders[0], kPluginMode, kIntMixer);
  Set(*rig.senders[1], kPluginMode, kIntMixer);
  rig.Run(tracks, 512);
  EXPECT_EQ(rig.mixer->strips[1].active, 0);
}

// Senders and a mixer on threads of their own: each block the mixer takes is one sender's block
// whole (every sample of it the sender's block number), never part of one and part of another.
TEST_F(UlvandorThreads, AMixerNeverTakesABlockASenderIsStillWriting) {
  SendSlotTable& table = SendSlotTable::Shared();
  constexpr int kSenders = 3, kBlocks = 3000, kFrames = 256;
  std::atomic<bool> done{false};
  std::vector<std::thread> senders;
  for (int s = 0; s < kSenders; ++s)
    senders.emplace_back([&table, s] {
      std::vector<double> block(kFrames);
      for (int b = 1; b <= kBlocks; ++b) {
        std::fill(block.begin(), block.end(), double(b * 10 + s));
        table.Store(7, block.data(), block.data(), kFrames);
      }
    });
  long torn = 0, taken = 0;
  std::thread mixer([&] {
    // At least once after the senders are done: their last block waits in the slot.
    for (bool last = false; !last;) {
      last = done.load();
      SendSlotTable::Taken t = table.Take(7);
      if (!t.block) continue;
      ++taken;
      const double first = t.Left(0);
      for (int i = 0; i < kFrames; ++i) torn += t.Left(i) != first || t.Right(i) != first;
      table.Release(t);
    }
  });
  for (auto& s : senders) s.join();
  done.store(true);
  mixer.join();
  EXPECT_EQ(torn, 0);
  EXPECT_GT(taken, 0);
}


// Two senders and a mixer, each instance on an audio thread of its own as a host that processes
// tracks in parallel runs them: the mixer hears the senders and its output stays clean.
TEST_F(UlvandorThreads, SendersAndAMixerOnThreadsOfTheirOwn) {
  UlvandorMixRig rig(2);
  for (int k = 0; k < 2; ++k) Set(*rig.mixer, ChannelParameterIndex(k, kBypassOffset), 1);
  constexpr int kBlocks = platform::RunLength(400, 100);
  std::atomic<bool> clean{true};
  double loudest = 0;
  std::vector<std::thread> threads;
  for (int k = 0; k < 2; ++k)
    threads.emplace_back([&, k] {
      const std::vector<double> x = product_signals::Tone(256, 500 + 300 * k, 0.2);
      std::vector<double> sink(256);
      double* in[2] = {const_cast<double*>(x.data()), const_cast<double*>(x.data())};
      double* out[2] = {sink.data(), sink.data()};
      for (int b = 0; b < kBlocks; ++b) rig.senders[size_t(k)]->ProcessDoubleBlock(in, 2, out, 2, 256);
    });
  threads.emplace_back([&] {
    std::vector<double> silence(256), out0(256), out1(256);
    double* in[2] = {silence.data(), silence.data()};
    double* out[2] = {out0.data(), out1.data()};
    for (int b = 0; b < kBlocks; ++b) {
      rig.mixer->ProcessDoubleBlock(in, 2, out, 2, 256);
      for (double v : out0) {
        if (!std::isfinite(v) || std::fabs(v) > 0.41) clean.store(false);
        loudest = std::max(loudest, std::fabs(v));
      }
    }
  });
  for (auto& t : threads) t.join();
  EXPECT_TRUE(clean.load());
  EXPECT_GT(loudest, 0.1);
}

}  // namespace
