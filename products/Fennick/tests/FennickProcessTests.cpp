// A sender and a receiver of one program around an effect chain of known gain and latency, run
// block by block as a host runs them: the sender first, and the other way round.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "framework/core/IScopedLock.h"
#include "framework/core/testing/ProductSignals.h"
#include "platform/os/testing/RunLength.h"
#include "products/Fennick/tests/FennickTesting.h"

using namespace fennick;
using namespace product_signals;

namespace {

constexpr double kRate = 48000;

// The effect chain between the two: a gain after a delay of whole samples, per channel.
struct Chain {
  explicit Chain(double chainGain = 1, int chainDelay = 0) : gain(chainGain), delay(chainDelay) {}
  double gain;
  int delay;
  std::vector<double> ring[2];
  size_t position = 0;
  void Process(std::vector<double>* io, int frames) {
    for (int c = 0; c < 2; ++c)
      if (ring[c].size() != size_t(delay)) ring[c].assign(size_t(delay), 0.0);
    for (int i = 0; i < frames; ++i) {
      for (int c = 0; c < 2; ++c) {
        double x = io[c][size_t(i)];
        if (delay > 0) std::swap(x, ring[c][position]);
        io[c][size_t(i)] = x * gain;
      }
      if (delay > 0) position = (position + 1) % size_t(delay);
    }
  }
};

class FennickPair : public FennickTest {
 public:
  void SetUp() override {
    FennickTest::SetUp();
    sender = Make();
    receiver = Make();
    ASSERT_EQ(sender->Role(), kSender);
    ASSERT_EQ(receiver->Role(), kReceiver);
    ASSERT_EQ(receiver->Channel(), sender->Channel());
    for (Fennick* p : {sender.get(), receiver.get()}) p->IFxWrapper::Setup(kRate, 512);
    // A short RMS window: the tests need not wait seconds for a level.
    SetBoth(kMeasureMode, CMatchLevelMeter::kRmsSummed);
    SetBoth(kRmsWindow, 50);
  }
  void TearDown() override {
    sender.reset();
    receiver.reset();
    FennickTest::TearDown();
  }
  void SetBoth(int index, double plain) {
    SetFromHost(*sender, index, plain);
    SetFromHost(*receiver, index, plain);
  }
  // The receiver's output for the input through sender, chain and receiver, in blocks cycling
  // through `blocks`; senderFirst false runs the receiver first in each cycle, on the chain's
  // output of the cycle before.
  Channels Run(const Channels& input, Chain& chain, std::vector<int> blocks = {512}, bool senderFirst = true) {
    const size_t n = input[0].size();
    Channels output(2, std::vector<double>(n, 0.0));
    std::vector<double> mid[2], late[2];
    size_t lateAt = 0;
    int lateFrames = 0;
    size_t k = 0;
    for (size_t t = 0; t < n; ++k) {
      const int frames = int(std::min(size_t(blocks[k % blocks.size()]), n - t));
      for (int c = 0; c < 2; ++c) mid[c].assign(size_t(frames), 0.0);
      double* in[2] = {const_cast<double*>(input[0].data() + t), const_cast<double*>(input[1].data() + t)};
      double* m[2] = {mid[0].data(), mid[1].data()};
      if (senderFirst) {
        sender->ProcessDoubleBlock(in, 2, m, 2, frames);
        chain.Process(mid, frames);
        double* o[2] = {output[0].data() + t, output[1].data() + t};
        receiver->ProcessDoubleBlock(m, 2, o, 2, frames);
      } else {
        if (lateFrames > 0) {
          double* l[2] = {late[0].data(), late[1].data()};
          double* o[2] = {output[0].data() + lateAt, output[1].data() + lateAt};
          receiver->ProcessDoubleBlock(l, 2, o, 2, lateFrames);
        }
        sender->ProcessDoubleBlock(in, 2, m, 2, frames);
        chain.Process(mid, frames);
        late[0] = mid[0];
        late[1] = mid[1];
        lateAt = t;
        lateFrames = frames;
      }
      t += size_t(frames);
    }
    return output;
  }
  // The newest read-outs the block handed the editor, as their texts.
  std::vector<std::string> Readouts() {
    receiver->readoutHandover.Fetch();
    std::vector<std::string> texts;
    for (const char* text : receiver->readoutHandover.Current().texts) texts.push_back(text);
    return texts;
  }
  static Channels Stereo(const std::vector<double>& left, const std::vector<double>& right) { return {left, right}; }
  static double Rms(const std::vector<double>& x, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += x[i] * x[i];
    return std::sqrt(sum / double(to - from));
  }

  FennickPtr sender, receiver;
};

TEST_F(FennickPair, ManualMatchShowsTheChainsGainAndBalancesIt) {
  for (bool senderFirst : {true, false}) {
    SCOPED_TRACE(senderFirst);
    SetFromHost(*receiver, kMatchMode, kManualMatch);
    SetFromHost(*receiver, kGainDiffStore, 0);
    Chain chain(2.0);
    const size_t n = size_t(1.5 * kRate);
    const Channels input = Stereo(Tone(n, 440, 0.1), Tone(n, 660, 0.1));
    Run(input, chain, {512}, senderFirst);
    std::vector<std::string> texts = Readouts();
    EXPECT_EQ(texts[kReadDiff], "6.0");
    EXPECT_EQ(texts[kReadGain], "0.0");
    EXPECT_TRUE(receiver->readoutHandover.Current().mismatch);

    // The balance button pressed on another pair, with Shift: carried here by the broadcast.
    Table().Broadcast(kBalanceGainDiff, 1, sender->Channel() + 1);
    const Channels out = Run(input, chain, {512}, senderFirst);
    EXPECT_NEAR(receiver->gainLin, 2.0, 0.01);
    EXPECT_NEAR(receiver->ParameterAt(kGainDiffStore)->LoadValue(), 6.02, 0.05);
    Run(input, chain, {512}, senderFirst);
    texts = Readouts();
    EXPECT_EQ(texts[kReadGain], "-6.0");
    EXPECT_EQ(texts[kReadDiff], "0.0");
    EXPECT_FALSE(receiver->readoutHandover.Current().mismatch);
    // And the output is the chain's back at the sender's level.
    const double level = Rms(Run(input, chain, {512}, senderFirst)[0], n / 2, n);
    EXPECT_NEAR(20 * std::log10(level / Rms(input[0], n / 2, n)), 0.0, 0.05);
  }
}

TEST_F(FennickPair, AutoMatchFollowsOnceTheWindowIsFullAndStoresItsGain) {
  SetFromHost(*receiver, kMatchMode, kAutoMatch);
  SetFromHost(*receiver, kDisableStorage, 0);
  Chain chain(0.5);
  const size_t n = size_t(1.2 * kRate);
  const Channels input = Stereo(Noise(n, 1), Noise(n, 2));
  // Within the first window nothing is matched yet.
  Run(Stereo(std::vector<double>(input[0].begin(), input[0].begin() + 1024),
             std::vector<double>(input[1].begin(), input[1].begin() + 1024)),
      chain);
  EXPECT_EQ(receiver->gainLin, 1.0);
  const Channels out = Run(input, chain);
  EXPECT_NEAR(20 * std::log10(receiver->gainLin), -6.02, 0.3);
  // Once a second the host is to record the gain found.
  EXPECT_NEAR(receiver->ParameterAt(kGainDiffStore)->LoadValue(), -6.0, 0.3);
  EXPECT_NEAR(20 * std::log10(Rms(out[0], n / 2, n) / Rms(input[0], n / 2, n)), 0.0, 0.3);
}

TEST_F(FennickPair, GainStageDrivesTheChainAndReturnsItToTheSendersLevel) {
  SetFromHost(*receiver, kMatchMode, kGainStage);
  SetFromHost(*receiver, kPreGainDiffStore, -10);
  SetFromHost(*receiver, kDriveFX, 4);
  Chain chain;
  const size_t n = size_t(1.1 * kRate);
  const Channels input = Stereo(Tone(n, 300, 0.05), Tone(n, 500, 0.05));
  const Channels out = Run(input, chain);
  // The chain hears the input 10 dB up and driven by 4 dB; the receiver takes both back.
  for (size_t i = 2048; i < n; i += 97) EXPECT_NEAR(out[0][i], input[0][i], 1e-12) << i;
  EXPECT_EQ(Readouts()[kReadGain], "-14.0");
  EXPECT_EQ(Readouts()[kReadDiff], "0.0");
}

TEST_F(FennickPair, DeltaOfAUnityChainIsSilenceAndListeningPreFxIsTheSenderDelayed) {
  for (bool senderFirst : {true, false}) {
    SCOPED_TRACE(senderFirst);
    Chain chain(1.0, 64);
    SetFromHost(*receiver, kLatency, 64);
    SetFromHost(*receiver, kMatchMode, kManualMatch);
    SetFromHost(*receiver, kGainDiffStore, 0);
    SetFromHost(*receiver, kDeltaMonitor, 1);
    const size_t n = 16384;
    const Channels input = Stereo(Noise(n, 3, 0.5), Noise(n, 4, 0.5));
    Channels out = Run(input, chain, {512}, senderFirst);
    const size_t from = senderFirst ? 64 : 64 + 512;
    EXPECT_LT(20 * std::log10(MaxAbs(out[0], from) + MaxAbs(out[1], from) + 1e-300), -120);

    SetFromHost(*receiver, kDeltaMonitor, 0);
    SetFromHost(*receiver, kABFX, 0);
    out = Run(input, chain, {333}, senderFirst);
    for (size_t i = 2000; i < n - 512; i += 41) EXPECT_DOUBLE_EQ(out[1][i], input[1][i - 64]) << i;
    SetFromHost(*receiver, kABFX, 1);
  }
}

TEST_F(FennickPair, TheProbeFindsTheChainsLatencyAtAnyBlockSizes) {
  struct Case {
    int delay;
    std::vector<int> blocks;
    bool senderFirst;
  };
  for (const Case& c : {Case{0, {512}, true}, Case{64, {512}, true}, Case{1000, {256, 512, 333}, true},
                        Case{100000, {512}, true}, Case{64, {256, 512, 333}, false}, Case{1000, {512}, false}}) {
    SCOPED_TRACE(c.delay);
    Chain chain(1.0, c.delay);
    {
      IScopedLock lock(&receiver->instanceLock);
      receiver->StartMeasurement(true);
    }
    const size_t n = 400000;
    Run(Stereo(Noise(n, 5, 0.3), Noise(n, 6, 0.3)), chain, c.blocks, c.senderFirst);
    EXPECT_EQ(receiver->probe.running, 0);
    EXPECT_EQ(receiver->latency, c.delay);
    EXPECT_EQ(receiver->ParameterAt(kLatency)->LoadValue(), c.delay);
    EXPECT_EQ(receiver->ParameterAt(kPdc)->LoadValue(), 0);
    EXPECT_EQ(receiver->delayLeft.length, c.delay);
    EXPECT_GT(receiver->fadeCounter, 0);  // fading in
  }
}

TEST_F(FennickPair, AMeasurementThatFindsNothingChangesNothing) {
  SetFromHost(*receiver, kLatency, 77);
  Chain muted(0.0);
  {
    IScopedLock lock(&receiver->instanceLock);
    receiver->StartMeasurement(true);
  }
  const size_t n = 3 * CLatencyProbe::kPeriod + 4096;
  Run(Stereo(Noise(n, 7), Noise(n, 8)), muted);
  EXPECT_EQ(receiver->probe.running, 0);
  EXPECT_EQ(receiver->latency, 77);
  EXPECT_EQ(receiver->ParameterAt(kLatency)->LoadValue(), 77);
  EXPECT_EQ(receiver->delayLeft.length, 77);
  EXPECT_EQ(receiver->fadeCounter, 0);
  EXPECT_EQ(receiver->ParameterAt(kPdc)->LoadValue(), 0);
  EXPECT_EQ(receiver->measureButton, 0);

  // A new block size cuts a measurement short the same way.
  {
    IScopedLock lock(&receiver->instanceLock);
    receiver->StartMeasurement(true);
    receiver->ParameterAt(kPdc)->StoreValue(1);
  }
  receiver->IFxWrapper::Setup(kRate, 1024);
  EXPECT_EQ(receiver->probe.running, 0);
  EXPECT_EQ(receiver->ParameterAt(kPdc)->LoadValue(), 0);
  EXPECT_EQ(receiver->latency, 77);
}

TEST_F(FennickPair, InverseMatchingAppliesTheGainInFrontOfTheChain) {
  SetFromHost(*receiver, kMatchMode, kManualMatch);
  SetFromHost(*receiver, kGainDiffStore, 20 * std::log10(2.0));
  SetFromHost(*receiver, kInverseMatch, 1);
  Chain chain(2.0);
  const size_t n = 4096;
  const Channels input = Stereo(Noise(n, 9), Noise(n, 10));
  const Channels out = Run(input, chain);
  // The sender's output is halved before the chain doubles it: the receiver passes the result.
  for (size_t i = 1024; i < n; i += 37) EXPECT_NEAR(out[0][i], input[0][i], 1e-12) << i;
}

TEST_F(FennickPair, BroadcastsFromAnotherChannelSetTheReceiversParameters) {
  const int other = sender->Channel() + 1;
  Table().Broadcast(kDriveFX, 6, other);
  Chain chain;
  const size_t n = size_t(1.05 * kRate);
  Run(Stereo(Noise(n, 11), Noise(n, 12)), chain);
  EXPECT_EQ(receiver->driveDb, 6);
  EXPECT_EQ(receiver->ParameterAt(kDriveFX)->LoadValue(), 6);
  EXPECT_EQ(Table().LinkChannelAt(receiver->Channel()).PendingBroadcast().index, -1);
  // The sender drives the chain by what the receiver handed it.
  std::vector<double> x(512, 0.25), y0(512), y1(512);
  double* in[2] = {x.data(), x.data()};
  double* out[2] = {y0.data(), y1.data()};
  sender->ProcessDoubleBlock(in, 2, out, 2, 512);
  EXPECT_NEAR(y0[100], 0.25 * std::pow(10.0, 6.0 / 20), 1e-12);
}

TEST_F(FennickPair, ASenderAndAReceiverWithoutDataShowNothingMeasured) {
  std::vector<double> x(512, 0.25), y0(512), y1(512);
  double* in[2] = {x.data(), x.data()};
  double* out[2] = {y0.data(), y1.data()};
  for (int k = 0; k < 100; ++k) receiver->ProcessDoubleBlock(in, 2, out, 2, 512);
  EXPECT_EQ(y0[511], 0.25);  // passed through
  for (const std::string& text : Readouts()) EXPECT_EQ(text, "----");
  EXPECT_EQ(receiver->ParameterAt(kReceiverLed)->LoadValue(), 0);
}

TEST_F(FennickPair, MomentaryButtonsPopUpAfterTheirHold) {
  const int hold = receiver->buttonHold[kButtonBalanceGainDiff];
  EXPECT_EQ(hold, 24000);
  {
    IScopedLock lock(&receiver->instanceLock);
    receiver->ParameterAt(kBalanceGainDiff)->StoreValue(1);
    receiver->buttonCountdown[kButtonBalanceGainDiff] = hold;
  }
  std::vector<double> x(333, 0.0), y0(333), y1(333);
  double* in[2] = {x.data(), x.data()};
  double* out[2] = {y0.data(), y1.data()};
  int released = 0;
  for (int k = 1; k <= 100 && !released; ++k) {
    receiver->ProcessDoubleBlock(in, 2, out, 2, 333);
    if (receiver->ParameterAt(kBalanceGainDiff)->LoadValue() == 0) released = k * 333;
  }
  EXPECT_GE(released, hold);
  EXPECT_LT(released, hold + 333);
}

TEST_F(FennickPair, AReceiverBeyondTheSendersSamplesReadsSilence) {
  // The receiver's blocks twice the sender's: its second half has nothing of the sender's.
  SetFromHost(*receiver, kABFX, 0);
  std::vector<double> ones(256, 1.0), mid(256), out0(512, 9.0), out1(512, 9.0);
  double* in[2] = {ones.data(), ones.data()};
  for (int k = 0; k < 3; ++k) {
    double* m[2] = {mid.data(), mid.data()};
    sender->ProcessDoubleBlock(in, 2, m, 2, 256);
    std::vector<double> post(512, 0.5);
    double* p[2] = {post.data(), post.data()};
    double* o[2] = {out0.data(), out1.data()};
    receiver->ProcessDoubleBlock(p, 2, o, 2, 512);
  }
  EXPECT_EQ(out0[0], 1.0);
  EXPECT_EQ(out0[255], 1.0);
  EXPECT_EQ(out0[256], 0.0);
  EXPECT_EQ(out1[511], 0.0);
}

// On two threads: each block the receiver reads is one whole block of the sender's, never half
// of one and half of the next (the sender writes its block number into every sample).
TEST_F(FennickPair, AReceiverOnAnotherThreadReadsWholeBlocks) {
  SetFromHost(*receiver, kABFX, 0);
  const int blocks = int(platform::RunLength(4000, 400));
  std::atomic<bool> senderDone{false};
  std::thread senderThread([&] {
    std::vector<double> x(256), y(256);
    for (int k = 1; k <= blocks; ++k) {
      std::fill(x.begin(), x.end(), double(k));
      double* in[2] = {x.data(), x.data()};
      double* out[2] = {y.data(), y.data()};
      sender->ProcessDoubleBlock(in, 2, out, 2, 256);
    }
    senderDone = true;
  });
  int torn = 0, seen = 0;
  std::vector<double> post(256, 0.0), out0(256), out1(256);
  // Until a block after the sender's last: that one, if not taken before, is there to read.
  for (bool last = false; !last;) {
    last = senderDone;
    double* in[2] = {post.data(), post.data()};
    double* out[2] = {out0.data(), out1.data()};
    receiver->ProcessDoubleBlock(in, 2, out, 2, 256);
    if (out0[0] != 0) ++seen;
    for (double v : out0) torn += v != out0[0] ? 1 : 0;
  }
  senderThread.join();
  EXPECT_EQ(torn, 0);
  EXPECT_GT(seen, 0);
}

}  // namespace
