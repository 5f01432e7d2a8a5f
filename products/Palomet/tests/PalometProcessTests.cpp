#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "framework/graphics/core/IGraphics.h"
#include "products/Palomet/tests/PalometTesting.h"

namespace {

using namespace palomet;
using product_signals::Impulse;
using product_signals::Noise;
using product_signals::Tone;
using Signal = std::vector<double>;

class PalometProcess : public PalometTest {};

// Pink noise (a sum of first-order filters of white noise, -3 dB an octave from 10 Hz to 20 kHz).
Signal Pink(size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> white(-1, 1);
  double b[7] = {};
  Signal x(n);
  for (double& v : x) {
    const double w = white(random);
    b[0] = 0.99886 * b[0] + w * 0.0555179;
    b[1] = 0.99332 * b[1] + w * 0.0750759;
    b[2] = 0.96900 * b[2] + w * 0.1538520;
    b[3] = 0.86650 * b[3] + w * 0.3104856;
    b[4] = 0.55000 * b[4] + w * 0.5329522;
    b[5] = -0.7616 * b[5] - w * 0.0168980;
    v = b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + w * 0.5362;
    b[6] = w * 0.115926;
  }
  return x;
}

// The loudness of a pair from sample `from` on: the K-weighted power of both channels averaged
// (ungated, for a steady signal), -0.691 dB.
double LoudnessOf(const Signal& l, const Signal& r, size_t from, double rate = 48000) {
  CLoudnessDetectorFilter weighting;
  weighting.Setup(0.4, rate, 2);
  double sum = 0;
  for (size_t i = 0; i < l.size(); ++i) {
    weighting.ProcessPair(l[i], r[i]);
    if (i >= from) sum += weighting.power;
  }
  return -0.691 + 10 * std::log10(sum / double(l.size() - from));
}

Channels PinkPairAt(double lufs, size_t n) {
  Channels x{Pink(n, 1), Pink(n, 2)};
  const double scale = std::pow(10.0, (lufs - LoudnessOf(x[0], x[1], 0)) / 20);
  for (Signal& c : x)
    for (double& v : c) v *= scale;
  return x;
}

// A 1 kHz sine at -20 dBFS on both channels is -20.0 LKFS: the scope's main level shows it.
TEST_F(PalometProcess, TheScopeShowsTheLoudnessOfAKnownTone) {
  PalometPtr plugin = Made();
  Set(*plugin, kAB, 1);
  const Signal x = Tone(48000 * 3, 1000, 0.1);
  RunBlocks(*plugin, {x, x}, 2, 480);
  ASSERT_TRUE(plugin->scopeHandover.Fetch());
  const LoudnessScopeHistory& h = plugin->scopeHandover.Current().history;
  ASSERT_EQ(h.count, 30);
  EXPECT_NEAR(h.main[h.count - 1], -20.0, 0.03);
  EXPECT_NEAR(h.control[h.count - 1], -20.0, 0.03);
}

// Pink noise at -24 LUFS with the target at -18: the output settles at -18 LUFS; the ride has
// covered nine tenths of its 6 dB once the detectors and the sensitivity time have passed.
TEST_F(PalometProcess, PinkNoiseIsRiddenToTheTarget) {
  PalometPtr plugin = Made();
  const Channels x = PinkPairAt(-24, 48000 * 16);
  const Channels y = RunBlocks(*plugin, x, 2, 512);
  EXPECT_NEAR(LoudnessOf(y[0], y[1], 48000 * 6), -18.0, 0.2);
  EXPECT_NEAR(plugin->engine.currentGain, 6, 0.3);
}

// Pre-delay 10 ms: at every rate and in blocks back to back, the output is the input 10 ms
// late and the latency the host reads is that delay; a later change elsewhere keeps it.
TEST_F(PalometProcess, TheLatencyIsThePreDelay) {
  for (double rate : {44100.0, 48000.0, 96000.0, 192000.0}) {
    for (int block : {61, 4096}) {
      SCOPED_TRACE(testing::Message() << rate << " Hz, blocks of " << block);
      PalometPtr plugin = Made(rate, block);
      Set(*plugin, kAB, 1);
      Set(*plugin, kPreDelay, 10);
      const int delay = int(rate / 100);
      EXPECT_EQ(plugin->latencySamples, delay);
      const Signal x = Impulse(size_t(delay) + 400, 100, 0.5);
      const Channels y = RunBlocks(*plugin, {x, x}, 2, block);
      EXPECT_EQ(product_signals::PeakIndex(y[0]), size_t(100 + delay));
      EXPECT_EQ(y[1][size_t(100 + delay)], 0.5);
      EXPECT_EQ(plugin->latency, delay);
      Set(*plugin, kVolume, -3);
      RunBlocks(*plugin, {x, x}, 2, block);
      EXPECT_EQ(plugin->latency, delay);
    }
  }
}

// Under sync with the transport stopped the input passes, late by the pre-delay as the latency
// says, without gain or volume; a start rides from 0 dB with an empty scope. A host without a
// transport rides.
TEST_F(PalometProcess, SyncFollowsTheTransport) {
  PalometPtr plugin = Made();
  Set(*plugin, kPreDelay, 10);
  Set(*plugin, kVolume, 6);
  Set(*plugin, kSync, 1);
  const Signal l = Noise(48000, 3), r = Noise(48000, 4);
  RunBlocks(*plugin, {l, r}, 2, 512);  // no transport: the ride runs
  EXPECT_TRUE(plugin->running);
  EXPECT_GT(plugin->scope.history.count, 0);
  plugin->hostHasTransport = true;
  plugin->hostTransport = ITransportInfo{120, 0, 0, 0, 0, 0, 4, 4, false, false};
  const Channels y = RunBlocks(*plugin, {l, r}, 2, 512);
  EXPECT_FALSE(plugin->running);
  for (size_t i = 480; i < l.size(); ++i) {
    ASSERT_EQ(y[0][i], l[i - 480]) << i;
    ASSERT_EQ(y[1][i], r[i - 480]) << i;
  }
  plugin->hostTransport.playing = true;
  RunBlocks(*plugin, {Signal(512, 0.0), Signal(512, 0.0)}, 2, 512);
  EXPECT_TRUE(plugin->running);
  EXPECT_EQ(plugin->scope.history.count, 0);
  EXPECT_EQ(plugin->engine.g, 0);
}

// The gain written as automation every 10 ms and played back in the read mode gives the same
// output within 0.1 dB; what the host receives stays within 0..1, also while the look-ahead
// still returns nothing.
TEST_F(PalometProcess, WrittenAutomationPlaysBackTheSameRide) {
  const Channels x = PinkPairAt(-30, 48000 * 6);
  PalometPtr writer = Made(48000, 480);
  Set(*writer, kSensitivity, 3000);
  Set(*writer, kAutomation, 1);
  std::vector<double> written;
  Channels yw(2);
  for (size_t at = 0; at < x[0].size(); at += 480) {
    const Channels block = RunBlocks(*writer,
                                     {Signal(x[0].begin() + long(at), x[0].begin() + long(at) + 480),
                                      Signal(x[1].begin() + long(at), x[1].begin() + long(at) + 480)},
                                     2, 480);
    for (int c = 0; c < 2; ++c)
      yw[size_t(c)].insert(yw[size_t(c)].end(), block[size_t(c)].begin(), block[size_t(c)].end());
    written.push_back(writer->ParameterAt(kCurrentGain)->LoadValue());
    writer->HelperThreadTick();
  }
  const std::vector<double> sent = writer->SentValues(kCurrentGain);
  ASSERT_FALSE(sent.empty());
  EXPECT_NEAR(sent.back(), (written.back() + 24) / 48, 1e-12);

  PalometPtr reader = Made(48000, 480);
  Set(*reader, kSensitivity, 3000);
  Set(*reader, kAutomation, 2);
  for (size_t k = 0; k < written.size(); ++k) {
    const size_t at = k * 480;
    Set(*reader, kCurrentGain, written[k]);
    const Channels y = RunBlocks(*reader,
                                 {Signal(x[0].begin() + long(at), x[0].begin() + long(at) + 480),
                                  Signal(x[1].begin() + long(at), x[1].begin() + long(at) + 480)},
                                 2, 480);
    for (size_t i = 0; i < 480; i += 7) {
      if (std::fabs(yw[0][at + i]) > 1e-4) {
        ASSERT_NEAR(20 * std::log10(y[0][i] / yw[0][at + i]), 0, 0.1) << at + i;
      }
    }
  }

  // A pre-delay: the first writes find the gain ring empty (-144 dB), and send 0, not below.
  PalometPtr early = Made(48000, 480);
  Set(*early, kPreDelay, 100);
  Set(*early, kAutomation, 1);
  RunBlocks(*early, {Signal(480, 0.1), Signal(480, 0.1)}, 2, 480);
  early->HelperThreadTick();
  ASSERT_EQ(early->SentValues(kCurrentGain).size(), 1u);
  EXPECT_EQ(early->SentValues(kCurrentGain)[0], 0.0);
  EXPECT_EQ(early->ParameterAt(kCurrentGain)->LoadValue(), -24);
}

// In the write mode the gain a block wrote reaches the host from a later tick. A value the host
// sets before that tick (its automation, a state it restores) stays: the tick neither stores nor
// tells the gain written before it. The gain of a block after the set is a real change: stored
// and told.
TEST_F(PalometProcess, AGainTheHostSetsBeforeTheTickThatTellsTheWrittenOneStays) {
  PalometPtr plugin = Made(48000, 480);
  plugin->editor->StopIdleThread();  // the tick runs here, by hand
  Set(*plugin, kAutomation, kAutomationWrite);
  const Signal loud = Tone(9600, 1000, 0.9);  // ridden down
  RunBlocks(*plugin, {loud, loud}, 2, 480);
  const IParamValue* gain = plugin->ParameterAt(kCurrentGain);
  ASSERT_LT(gain->value, -1.0) << "the block wrote a gain";
  plugin->ClearCalls();

  Set(*plugin, kCurrentGain, 6);
  plugin->HelperThreadTick();
  EXPECT_EQ(gain->value, 6.0);
  EXPECT_TRUE(plugin->SentValues(kCurrentGain).empty()) << "the host is not told a gain it replaced";

  RunBlocks(*plugin, {loud, loud}, 2, 480);
  plugin->HelperThreadTick();
  const double written = gain->value;
  EXPECT_LT(written, -1.0);
  const std::vector<double> sent = plugin->SentValues(kCurrentGain);
  ASSERT_FALSE(sent.empty());
  EXPECT_DOUBLE_EQ(gain->NormalizedToPlain(sent.back()), written);
}

// One point per 100 ms of processed audio; paused, none; a host's "ScopeReset" (no press in the
// editor) empties nothing; the window settings reach the frame the painter gets.
TEST_F(PalometProcess, TheScopeGetsAPointEachPeriod) {
  PalometPtr plugin = Made();
  const Signal x = Noise(48000 / 10 * 3 + 100, 5);
  RunBlocks(*plugin, {x, x}, 2, 480);
  EXPECT_EQ(plugin->scope.history.count, 3);
  Set(*plugin, kScopePauseOnOff, 1);
  RunBlocks(*plugin, {x, x}, 2, 480);
  EXPECT_EQ(plugin->scope.history.count, 3);
  Set(*plugin, kScopePauseOnOff, 0);
  Set(*plugin, kScopeReset, 1);
  EXPECT_EQ(plugin->scope.history.count, 3);
  Set(*plugin, kScopeXScale, 0);
  Set(*plugin, kScopeXOffset, 1);
  Set(*plugin, kTargetLevel, -23);
  ASSERT_TRUE(plugin->scopeHandover.Fetch());
  const LoudnessScopeFrame& frame = plugin->scopeHandover.Current();
  EXPECT_EQ(frame.history.count, 3);
  EXPECT_EQ(frame.window.start, 69500);
  EXPECT_EQ(frame.window.end, 70500);
  EXPECT_EQ(frame.targetLevel, -23);
}

// Every parameter at its ends, and all of them at random before every block, with NaNs and
// infinities in the input, at the lowest and highest rates and in blocks of 1 to 8192: the
// output stays finite and a non-number never sticks.
TEST_F(PalometProcess, OutputStaysFiniteUnderAnyAutomationAndInput) {
  const double kNaN = std::numeric_limits<double>::quiet_NaN(), kInf = std::numeric_limits<double>::infinity();
  for (int index = 0; index < kNumDeclared; ++index) {
    for (double end : {0.0, 1.0}) {
      PalometPtr plugin = Made(48000, 256);
      plugin->SetParameterFromHost(index, end);
      Signal x = Noise(1024, unsigned(index));
      x[10] = kNaN;
      x[20] = kInf;
      const Channels y = RunBlocks(*plugin, {x, x, x, x}, 2, 256);
      for (const Signal& c : y)
        for (double v : c) ASSERT_TRUE(std::isfinite(v)) << index << " at " << end;
    }
  }
  std::mt19937 random(11);
  std::uniform_real_distribution<double> unit(0, 1);
  for (double rate : {22050.0, 192000.0}) {
    for (int block : {1, 97, 8192}) {
      SCOPED_TRACE(testing::Message() << rate << " Hz, blocks of " << block);
      PalometPtr plugin = Made(rate, block);
      const int blocks = block == 1 ? 400 : (block == 8192 ? 12 : 100);
      for (int b = 0; b < blocks; ++b) {
        for (int index = 0; index < kNumParams; ++index)
          if (index != kSync) plugin->SetParameterFromHost(index, unit(random));
        Signal x = Noise(size_t(block), unsigned(b), 2.0);
        if (b % 5 == 1) x[0] = b % 2 ? kNaN : -kInf;
        const Channels y = RunBlocks(*plugin, {x, x, x, x}, 2, block);
        for (const Signal& c : y)
          for (double v : c) ASSERT_TRUE(std::isfinite(v)) << "block " << b;
      }
      // After the storm, a clean signal comes out as the ride makes it: not silent, not stuck.
      Set(*plugin, kAB, 1);
      Set(*plugin, kAutomation, 0);
      Set(*plugin, kPreDelay, 0);
      Set(*plugin, kVolume, 0);
      const Signal clean = Noise(4096, 99);
      const Channels y = RunBlocks(*plugin, {clean, clean, clean, clean}, 2, 512);
      EXPECT_NEAR(y[0][4000], clean[4000], 1e-12);
    }
  }
}

}  // namespace
