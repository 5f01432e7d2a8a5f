#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>

#include "framework/core/IScopedLock.h"
#include "products/Drevik/tests/DrevikTesting.h"

namespace {

using namespace drevik;
using product_signals::Impulse;
using product_signals::MaxAbs;
using product_signals::Noise;
using product_signals::Tone;

class DrevikProcess : public DrevikTest {};

// At every factor, with the look-ahead off and on, at two rates and in blocks back to back: an
// impulse's largest output sample sits at the reported latency, at least twice either neighbour.
TEST_F(DrevikProcess, TheLatencyIsAnImpulsesDelay) {
  for (const double rate : {44100.0, 96000.0}) {
    for (int mode = 0; mode <= 4; ++mode) {
      for (int lookAhead : {0, 1}) {
        for (int block : {61, 4096}) {
          SCOPED_TRACE(testing::Message() << rate << " Hz, OS Mode " << mode << ", look-ahead " << lookAhead
                                          << ", blocks of " << block);
          DrevikPtr plugin = Made(rate, block);
          Set(*plugin, kOsMode, mode);
          Set(*plugin, kLookAhead, lookAhead);
          const std::vector<double> x = Impulse(size_t(plugin->latencySamples) + 300, 100, 0.5);
          const std::vector<double> y = RunBlocks(*plugin, {x, x}, 2, block)[1];
          const size_t at = 100 + size_t(plugin->latencySamples);
          EXPECT_TRUE(product_signals::ImpulseAt(y, at));
          EXPECT_EQ(plugin->latency, plugin->latencySamples);
        }
      }
    }
  }
}

// Below the ceiling the limiter, the clip and the saturation's absence leave the input raised by
// the gain, 512 samples late at the host rate.
TEST_F(DrevikProcess, BelowTheCeilingTheOutputIsTheRaisedInputDelayed) {
  DrevikPtr plugin = Made();
  Set(*plugin, kGain, 6);
  const std::vector<double> x = Noise(6000, 3, 0.2);
  const Channels y = RunBlocks(*plugin, {x, Noise(6000, 4, 0.2)}, 2, 256);
  const double raised = CSegmentLimiter::Factor(6);
  EXPECT_NEAR(raised, 2.0, 1e-4);
  for (size_t i = 0; i < 512; ++i) ASSERT_EQ(y[0][i], 0.0) << i;
  for (size_t i = 512; i < x.size(); ++i) ASSERT_NEAR(y[0][i], raised * x[i - 512], 1e-15) << i;
}

// The soft clip with 3 dB of drive under a 0 dBFS ceiling: straight up to its knee, 0.7063, and
// nothing above 1.0 however loud; with no drive and -0.1 dBFS its knee is 0.98737, its top
// 0.98851.
TEST_F(DrevikProcess, TheSoftClipBendsAboveItsKneeIntoTheCeiling) {
  DrevikPtr plugin = Made();
  Set(*plugin, kDrive, 3);
  EXPECT_NEAR(plugin->clips[0].knee, 0.7063, 5e-5);
  const double k = std::pow(2.0, 3.0 / 6);
  const std::vector<double> quiet = Tone(3000, 441, 0.69 / k);
  const Channels q = RunBlocks(*plugin, {quiet, quiet}, 2, 512);
  for (size_t i = 512; i < quiet.size(); ++i) ASSERT_NEAR(q[0][i], k * quiet[i - 512], 1e-12) << i;
  const std::vector<double> loud = Noise(20000, 5, 8.0);
  EXPECT_LE(Peak(RunBlocks(*plugin, {loud, loud}, 2, 512)), 1.0);
  Set(*plugin, kDrive, 0);
  Set(*plugin, kCeiling, -0.1);
  EXPECT_NEAR(plugin->clips[0].knee, 0.98737, 5e-6);
  EXPECT_NEAR(plugin->clips[0].ceiling, 0.98851, 5e-6);
}

// Loud noise and a low tone with 12 dB of gain under a -0.1 dBFS ceiling: no output sample above
// 2^(-0.1 / 6) without oversampling, none above 10^(-0.1 / 20) = 0.988553 with it.
TEST_F(DrevikProcess, NoOutputSampleExceedsTheCeilingAtAnyFactor) {
  const std::vector<double> noise = Noise(16000, 6, 1.0);
  const std::vector<double> tone = Tone(16000, 23, 1.0);
  for (int mode = 0; mode <= 4; ++mode) {
    for (int limitMode : {0, 1}) {
      DrevikPtr plugin = Made();
      Set(*plugin, kOsMode, mode);
      Set(*plugin, kGain, 12);
      Set(*plugin, kCeiling, -0.1);
      Set(*plugin, kLimitMode, limitMode);
      const double top = mode == 0 ? std::pow(2.0, -0.1 / 6) : 0.988553;
      const Channels y = RunBlocks(*plugin, {noise, tone}, 2, 512);
      EXPECT_LE(Peak(y), top + 1e-7) << mode << " " << limitMode;
      EXPECT_GT(Peak(y), 0.98) << mode << " " << limitMode;
    }
  }
}

// At 24 dB of gain the saturation's sine is within 0.02 % of a line: 0.5 maps to 0.50006 and
// anything above full scale to 1; at 0 dB it is left out.
TEST_F(DrevikProcess, TheSaturationFollowsTheGain) {
  DrevikPtr plugin = Made();
  Set(*plugin, kGain, 24);
  EXPECT_NEAR(plugin->saturators[0].Shape(0.5), 0.50006, 5e-6);
  EXPECT_EQ(plugin->saturators[1].Shape(1.5), 1.0);
  Set(*plugin, kGain, 0);
  const std::vector<double> x = Noise(3000, 7, 0.9);
  const Channels plain = RunBlocks(*plugin, {x, x}, 2, 512);
  DrevikPtr saturating = Made();
  Set(*saturating, kSaturationMode, 1);
  EXPECT_EQ(RunBlocks(*saturating, {x, x}, 2, 512), plain);
}

// A loud left channel beside a quiet right one: unlinked the right passes unchanged, fully
// linked it takes the left's reduction.
TEST_F(DrevikProcess, TheChannelLinkSharesTheDeeperReduction) {
  const std::vector<double> loud = Tone(6000, 997, 1.0), quiet = Tone(6000, 997, 0.25);
  for (double link : {0.0, 100.0}) {
    DrevikPtr plugin = Made();
    Set(*plugin, kCeiling, -6);
    Set(*plugin, kLimitMode, 1);
    Set(*plugin, kChLink, link);
    const Channels y = RunBlocks(*plugin, {loud, quiet}, 2, 512);
    EXPECT_NEAR(MaxAbs(y[0], 2000), 0.5, 1e-3) << link;
    EXPECT_NEAR(MaxAbs(y[1], 2000), link == 0 ? 0.25 : 0.125, 1e-3) << link;
  }
}

// A mono instance runs on channel 0 alone: its pointer arrays hold one channel (a read or write
// of a second is out of bounds), it plays what a stereo instance plays with both inputs alike,
// and its right meter shows the same signal.
TEST_F(DrevikProcess, AMonoInstanceNeverTouchesChannelOne) {
  const std::vector<double> x = Tone(4096, 220, 0.9);
  for (int mode : {0, 2}) {
    SCOPED_TRACE(mode);
    DrevikPtr stereo = Made(), mono = Made();
    for (Drevik* p : {stereo.get(), mono.get()}) {
      Set(*p, kOsMode, mode);
      Set(*p, kGain, 9);
      Set(*p, kMeterMode, kMeterReduction);
    }
    const Channels expected = RunBlocks(*stereo, {x, x}, 2, 512);
    RunBlocks(*mono, {std::vector<double>(64, 0.0)}, 1, 64);  // the host connects one channel each way
    mono->ClearProcessingHistory();
    std::vector<double> y(x.size());
    auto inputs = std::make_unique<double*[]>(1), outputs = std::make_unique<double*[]>(1);
    for (size_t at = 0; at < x.size(); at += 512) {
      inputs[0] = const_cast<double*>(x.data()) + at;
      outputs[0] = y.data() + at;
      IScopedLock lock(&mono->instanceLock);
      mono->ProcessAudioBlock(inputs.get(), outputs.get(), 512);
    }
    EXPECT_EQ(y, expected[0]);
    ASSERT_TRUE(mono->meterHandover.Fetch());
    const DrevikMeterReadings& r = mono->meterHandover.Current();
    EXPECT_LT(r.needle[0], 0.7);
    EXPECT_EQ(r.needle[1], r.needle[0]);
    EXPECT_EQ(r.holdDb[1], r.holdDb[0]);
  }
}

// Every parameter at either end and at random settings, at 22.05 and 192 kHz, in blocks of 1 and
// 8192: a NaN and an infinity in the input leave the output finite and the signal comes back; the
// largest doubles leave it finite.
TEST_F(DrevikProcess, OutputStaysFiniteAtTheEndsAndAfterNumbersThatAreNot) {
  std::mt19937 random(11);
  std::vector<double> x = Noise(6000, 12, 1.0), huge = x;
  x[2000] = std::numeric_limits<double>::quiet_NaN();
  x[2500] = std::numeric_limits<double>::infinity();
  huge[2000] = std::numeric_limits<double>::max();
  huge[2001] = -std::numeric_limits<double>::max();
  for (double rate : {22050.0, 192000.0}) {
    for (int end : {0, 1, 2}) {
      std::vector<double> settings;
      for (int i = 0; i < kNumParams; ++i)
        settings.push_back(end == 2 ? std::uniform_real_distribution<double>(0, 1)(random) : end);
      for (int block : {1, 8192}) {
        for (const std::vector<double>* input : {&x, &huge}) {
          SCOPED_TRACE(testing::Message() << rate << " Hz, end " << end << ", blocks of " << block
                                          << (input == &x ? ", NaN and infinity" : ", largest doubles"));
          DrevikPtr plugin = Made(rate, 8192);
          for (int i = 0; i < kNumParams; ++i) plugin->SetParameterFromHost(i, settings[size_t(i)]);
          const Channels out = RunBlocks(*plugin, {*input, *input}, 2, block);
          for (const auto& channel : out)
            for (size_t n = 0; n < channel.size(); ++n) ASSERT_TRUE(std::isfinite(channel[n])) << n;
          if (input == &x) {
            EXPECT_GT(MaxAbs(out[0], out[0].size() - 500), 1e-3);
          }
        }
      }
    }
  }
}

// After the host switches processing off and on, every factory program plays as it does in a
// fresh instance, sample for sample.
TEST_F(DrevikProcess, ARestartPlaysAsAFreshInstance) {
  const std::vector<double> before = Noise(5000, 21, 1.0), x = Noise(5000, 22, 0.9);
  DrevikPtr played = Made();
  for (int program = 1; program < played->NumPresets(); ++program) {
    SCOPED_TRACE(played->PresetName(program));
    DrevikPtr fresh = Made();
    fresh->SelectPreset(program, true);
    Set(*fresh, kOsMode, program % 5);
    played->SelectPreset(program, true);
    Set(*played, kOsMode, program % 5);
    RunBlocks(*played, {before, before}, 2, 512);
    played->SetActive(false);
    played->SetActive(true);
    played->StartFromSilence();  // what the wrappers do as processing starts
    EXPECT_EQ(RunBlocks(*played, {x, x}, 2, 512), RunBlocks(*fresh, {x, x}, 2, 512));
  }
}

}  // namespace
