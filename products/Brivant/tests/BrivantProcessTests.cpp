// Brivant's audio path measured with signals through the recording wrapper: the latency against
// the delay of an impulse, both bypasses, the stereo placements, the limiter's ceiling, the noise
// stage and the clip, the saturation's aliasing at each factor, and block-length independence.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <thread>

#include "framework/core/testing/BandTypeTrial.h"
#include "platform/os/testing/RunLength.h"
#include "products/Brivant/tests/BrivantTesting.h"

namespace {

using namespace brivant;
using namespace product_signals;

using BrivantProcess = BrivantTest;

double Db(double gain) { return 20 * std::log10(gain); }

void BoostMidBand(Brivant& plugin, int placement) {
  Set(plugin, kFilter0_ProcMode, placement);
  Set(plugin, kFilter0MF_freq, 1000);
  Set(plugin, kFilter0MF_gain, 12);
  Set(plugin, kFilter0MF_offon, 1);
}

// The impulse leaves where the reported latency says, whole (a delay of whole host samples), at
// every factor with no limiter, one or both on; either bypass gives the input delayed by as much,
// also after a reset.
TEST_F(BrivantProcess, AnImpulseLeavesAtTheReportedLatencyAndBothBypassesStayAligned) {
  for (int os = 0; os <= 2; ++os) {
    for (int limiters : {0, 1, 2}) {
      const double rate = limiters == 1 ? 44100 : 48000;
      SCOPED_TRACE(testing::Message() << "OS " << os << " limiters " << limiters << ", " << rate << " Hz");
      BrivantPtr plugin = MakeAt(rate, 512);
      Set(*plugin, kOsMode, os);
      Set(*plugin, kLimit0_offon, limiters >= 1);
      Set(*plugin, kLimit1_offon, limiters == 2);
      const int latency = plugin->latencySamples;
      EXPECT_GE(latency, limiters * 128);
      const size_t at = 300, n = at + size_t(latency) + 1024;
      const Channels impulse{Impulse(n, at, 0.25), Impulse(n, at, 0.25)};
      Channels out = RunBlocks(*plugin, impulse, 2, 512);
      EXPECT_TRUE(ImpulseAt(out[0], at + size_t(latency)));
      EXPECT_TRUE(ImpulseAt(out[1], at + size_t(latency)));
      EXPECT_EQ(plugin->latency.load(), latency);
      for (bool reset : {false, true}) {
        if (reset) plugin->IFxWrapper::Setup(rate, 512);
        for (int which : {0, 1}) {
          Set(*plugin, kBypass, which == 0);
          plugin->bypassed.store(which == 1);
          out = RunBlocks(*plugin, impulse, 2, 512);
          EXPECT_TRUE(ImpulseAt(out[0], at + size_t(latency))) << "bypass " << which << " reset " << reset;
          // At 2x and 4x the input passes the resampling filters too.
          if (os == 0) {
            EXPECT_EQ(MaxAbs(out[0]), 0.25);
          }
        }
        Set(*plugin, kBypass, 0);
        plugin->bypassed.store(false);
      }
    }
  }
}

// After every parameter took a random value, as a host's automation leaves them, the latency
// the host reads is still the delay of the audio path: with the modules that shape or replace
// the signal switched off (equalisers, dynamics, saturation, noise, clip, the monitor placement),
// an impulse leaves exactly there, whatever the oversampling, the limiters and their settings,
// the solos and the routing took.
TEST_F(BrivantProcess, RandomSettingsKeepTheReportedLatencyOnTheAudioPath) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> uniform(0, 1);
  for (int trial = 0; trial < 12; ++trial) {
    const double rate = trial % 2 ? 96000 : 44100;
    SCOPED_TRACE(trial);
    BrivantPtr plugin = MakeAt(rate, 512);
    for (int i = 0; i < kNumParams; ++i) plugin->SetParameterFromHost(i, uniform(random));
    for (int off : {kAllEQ0_offon, kAllEQ1_offon, kComp0_offon, kComp1_offon, kGate0_offon, kGate1_offon,
                    kDees0_offon, kDees1_offon, kSat_offon, kAnalog_offon, kClipOffOn, kBypass, kMonitorMode0,
                    kMonitorMode1, kInVolumeL, kInVolumeR, kOutVolumeL, kOutVolumeR})
      Set(*plugin, off, 0);
    RunBlocks(*plugin, {std::vector<double>(512), std::vector<double>(512)}, 2, 512);
    const int latency = plugin->latency.load();
    const size_t at = 100, n = at + size_t(latency) + 2048;
    const Channels out = RunBlocks(*plugin, {Impulse(n, at, 0.25), Impulse(n, at, 0.25)}, 2, 512);
    EXPECT_TRUE(ImpulseAt(out[0], at + size_t(latency))) << "OS " << plugin->mirror[kOsMode];
    EXPECT_TRUE(ImpulseAt(out[1], at + size_t(latency)));
  }
}

// EQ1's mid band at +12 dB placed Side leaves a mono signal as it was; placed Left it leaves the
// right channel bit for bit.
TEST_F(BrivantProcess, PlacementsKeepWhatTheModuleDoesNotWorkOn) {
  const size_t n = 4800;
  const std::vector<double> tone = Tone(n, 1000, 0.25);
  {
    BrivantPtr plugin = MakeAt(48000, 512);
    BoostMidBand(*plugin, strip::kSide);
    const Channels out = RunBlocks(*plugin, {tone, tone}, 2, 512);
    for (size_t i = 0; i < n; ++i) {
      ASSERT_NEAR(out[0][i], tone[i], 1e-12) << i;
      ASSERT_NEAR(out[1][i], tone[i], 1e-12) << i;
    }
  }
  BrivantPtr plugin = MakeAt(48000, 512);
  BoostMidBand(*plugin, strip::kLeft);
  const std::vector<double> right = Noise(n, 3);
  const Channels out = RunBlocks(*plugin, {tone, right}, 2, 512);
  EXPECT_EQ(out[1], right);
  EXPECT_NEAR(Db(Amplitude(out[0], 2400, 1000) / 0.25), 12, 0.1);
}

// The equaliser is designed for every factor as its settings change: a band set at one factor
// plays its gain at the factor the OS Mode changes to, and back.
TEST_F(BrivantProcess, AnEqualiserSetAtOneFactorPlaysAtTheNext) {
  struct Step {
    int osMode;
    double gainDb;  // set before the change to osMode
  } steps[] = {{2, 12}, {1, -6}, {0, 3}, {2, 9}, {0, -12}};
  BrivantPtr plugin = MakeAt(48000, 512);
  BoostMidBand(*plugin, strip::kStereo);
  const std::vector<double> tone = Tone(9600, 1000, 0.1);
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << "OS " << step.osMode << ", " << step.gainDb << " dB");
    Set(*plugin, kFilter0MF_gain, step.gainDb);
    Set(*plugin, kOsMode, step.osMode);
    const Channels out = RunBlocks(*plugin, {tone, tone}, 2, 512);
    EXPECT_NEAR(Db(Amplitude(out[0], 4800, 1000) / 0.1), step.gainDb, 0.1);
    EXPECT_NEAR(Db(Amplitude(out[1], 4800, 1000) / 0.1), step.gainDb, 0.1);
  }
}

// An "OS Mode" change plays as an instance set up at the new factor from the start, whether the
// chain and the modules it takes back were tidied by the background tick between the changes, by
// a tick on a thread of its own meanwhile, or not yet (changes back to back); with a bell, a
// high-pass, a compressor and a limiter at work, whose histories the change must not carry over.
TEST_F(BrivantProcess, AnOsChangePlaysAsAFreshInstanceAtTheNewFactor) {
  enum Tick { kNone, kBetween, kOwnThread };
  const Channels noise{Noise(512, 1), Noise(512, 2)}, probe{Noise(2048, 3), Noise(2048, 4)};
  auto working = [](Brivant& plugin) {
    BoostMidBand(plugin, strip::kStereo);
    for (int on : {kFilter0HP_offon, kComp0_offon, kLimit0_offon}) Set(plugin, on, 1);
    Set(plugin, kLimit0_Ceiling, -6);
  };
  BrivantPtr plugin = MakeAt(48000, 512);
  working(*plugin);
  for (int os : {1, 2}) {
    BrivantPtr fresh = MakeAt(48000, 512);
    working(*fresh);
    Set(*fresh, kOsMode, os);
    const Channels expected = RunBlocks(*fresh, probe, 2, 512);
    for (Tick tick : {kNone, kBetween, kOwnThread}) {
      SCOPED_TRACE(testing::Message() << "OS " << os << ", tick " << tick);
      std::atomic<bool> ticking{tick == kOwnThread};
      std::thread ticker([&] {
        while (ticking.load()) plugin->HelperThreadTick();
      });
      for (int step : {os, 0, os}) {
        if (tick == kBetween) plugin->HelperThreadTick();
        Set(*plugin, kOsMode, step);
        RunBlocks(*plugin, noise, 2, 512);
      }
      Set(*plugin, kOsMode, 0);
      if (tick == kBetween) plugin->HelperThreadTick();
      Set(*plugin, kOsMode, os);
      const Channels out = RunBlocks(*plugin, probe, 2, 512);
      ticking.store(false);
      ticker.join();
      EXPECT_EQ(out, expected);
    }
  }
}

// A de-esser's settings reach every factor as they change, and an "OS Mode" change takes the new
// factor's de-esser from silence: after changes back to back (no tick between them), with the
// threshold moved at another factor, the output is a fresh instance's at the new factor.
TEST_F(BrivantProcess, ADeEsserChangedAtOneFactorPlaysAsAFreshOneAtTheNext) {
  const Channels noise{Noise(512, 5), Noise(512, 6)}, probe{Noise(2048, 7), Noise(2048, 8)};
  auto working = [](Brivant& plugin, double thresholdDb) {
    Set(plugin, kDees0_offon, 1);
    Set(plugin, kDees0_Threshold, thresholdDb);
  };
  for (int os : {1, 2}) {
    SCOPED_TRACE(testing::Message() << "OS " << os);
    BrivantPtr fresh = MakeAt(48000, 512), loose = MakeAt(48000, 512);
    working(*fresh, -30);
    working(*loose, 0);
    Set(*fresh, kOsMode, os);
    Set(*loose, kOsMode, os);
    const Channels expected = RunBlocks(*fresh, probe, 2, 512);
    ASSERT_NE(RunBlocks(*loose, probe, 2, 512), expected);  // the de-esser works on the probe
    BrivantPtr plugin = MakeAt(48000, 512);
    working(*plugin, -10);
    for (int step : {os, 0}) {
      Set(*plugin, kOsMode, step);
      RunBlocks(*plugin, noise, 2, 512);
    }
    Set(*plugin, kDees0_Threshold, -30);
    RunBlocks(*plugin, noise, 2, 512);
    Set(*plugin, kOsMode, os);
    EXPECT_EQ(RunBlocks(*plugin, probe, 2, 512), expected);
  }
}

// A bell of +12 dB before Limit1 at a -6 dBFS ceiling: nothing leaves above the ceiling at any
// factor and rate.
TEST_F(BrivantProcess, TheLimiterHoldsItsCeilingBehindABoost) {
  for (double rate : {44100.0, 96000.0, 192000.0}) {
    for (int os = 0; os <= 2; ++os) {
      SCOPED_TRACE(testing::Message() << rate << " Hz, OS " << os);
      BrivantPtr plugin = MakeAt(rate, 512);
      Set(*plugin, kOsMode, os);
      BoostMidBand(*plugin, strip::kStereo);
      Set(*plugin, kLimit0_Ceiling, -6);
      Set(*plugin, kLimit0_offon, 1);
      const size_t n = size_t(rate / 10);
      const std::vector<double> x = Tone(n, 1000, 0.5, rate);
      const Channels out = RunBlocks(*plugin, {x, x}, 2, 512);
      EXPECT_LE(Db(MaxAbs(out[0])), -6 + 0.01);
      EXPECT_GT(Db(MaxAbs(out[0])), -7);
    }
  }
}

// What a ceiling is tried on: a low and a high sine, a sweep over the audio band, a square and
// full-band noise, each at 0.9 and 0.1 s long (20 ms under a sanitizer).
std::vector<double> CeilingSignal(int kind, double rate) {
  const size_t n = size_t(rate / platform::RunLength(10, 50));
  switch (kind) {
    case 0: return Tone(n, 997, 0.9, rate);
    case 1: return Tone(n, 15000, 0.9, rate);
    case 2: {
      std::vector<double> x(n);
      // From 20 Hz to 20 kHz exponentially: the phase is the integral of the frequency.
      const double seconds = double(n) / rate, k = std::log(1000.0) / seconds;
      for (size_t i = 0; i < n; ++i)
        x[i] = 0.9 * std::sin(2 * std::numbers::pi * 20 * (std::exp(k * double(i) / rate) - 1) / k);
      return x;
    }
    case 3: {
      std::vector<double> x(n);
      for (size_t i = 0; i < n; ++i) x[i] = std::fmod(double(i) * 441 / rate, 1.0) < 0.5 ? 0.9 : -0.9;
      return x;
    }
    default: return Noise(n, 5, 0.9);
  }
}

// A ceiling the user sets holds at the host's rate: with the clip (driven 12 dB into it by the
// output volume) or Limit1 (driven 12 dB by its gain) no output sample is above it, at every
// factor and rate, whatever the resampling filters make of the oversampled stage's peaks.
TEST_F(BrivantProcess, NoOutputSamplePassesTheClipsOrTheLimitersCeiling) {
  for (double rate : {44100.0, 96000.0, 192000.0}) {
    for (int os = 0; os <= 2; ++os) {
      for (bool clip : {true, false}) {
        BrivantPtr plugin = MakeAt(rate, 512);
        Set(*plugin, kOsMode, os);
        if (clip) {
          Set(*plugin, kClipCeiling, -6);
          Set(*plugin, kClipOffOn, 1);
          Set(*plugin, kOutVolumeL, 12);
          Set(*plugin, kOutVolumeR, 12);
        } else {
          Set(*plugin, kLimit0_Ceiling, -3);
          Set(*plugin, kLimit0_Gain, 12);
          Set(*plugin, kLimit0_offon, 1);
        }
        for (int kind = 0; kind < 5; ++kind) {
          SCOPED_TRACE(testing::Message() << rate << " Hz, OS " << os << (clip ? " clip" : " limiter") << ", signal "
                                          << kind);
          plugin->ClearProcessingHistory();
          // Followed by the latency's silence, so that all of it leaves, however short it is.
          std::vector<double> x = CeilingSignal(kind, rate);
          x.resize(x.size() + size_t(plugin->latencySamples), 0.0);
          const Channels out = RunBlocks(*plugin, {x, x}, 2, 512);
          const double ceilingDb = clip ? -6 : -3;
          EXPECT_LE(Db(MaxAbs(out[0])), ceilingDb + 1e-9);
          EXPECT_LE(Db(MaxAbs(out[1])), ceilingDb + 1e-9);
          EXPECT_GT(Db(MaxAbs(out[0])), ceilingDb - 3);
        }
      }
    }
  }
}

// The noise stage adds noise of -87 dBFS peak (an RMS of -87 - 4.77 dB); with the clip on
// nothing leaves above its ceiling.
TEST_F(BrivantProcess, NoiseLevelAndClipCeiling) {
  BrivantPtr plugin = MakeAt(48000, 512);
  Set(*plugin, kAnalog_offon, 1);
  const size_t n = 96000;
  const std::vector<double> silence(n, 0.0);
  Channels out = RunBlocks(*plugin, {silence, silence}, 2, 512);
  double sum = 0;
  for (double v : out[0]) sum += v * v;
  EXPECT_NEAR(Db(std::sqrt(sum / double(n))), -91.77, 0.1);
  EXPECT_LE(Db(MaxAbs(out[0])), -87 + 1e-9);

  Set(*plugin, kAnalog_offon, 0);
  Set(*plugin, kClipCeiling, -12);
  Set(*plugin, kClipOffOn, 1);
  Set(*plugin, kOutVolumeL, 12);
  Set(*plugin, kOutVolumeR, 12);
  const std::vector<double> x = Tone(n / 4, 440, 0.9);
  out = RunBlocks(*plugin, {x, x}, 2, 512);
  EXPECT_LE(Db(MaxAbs(out[0])), -12 + 1e-9);
  EXPECT_LE(Db(MaxAbs(out[1])), -12 + 1e-9);
}

// Odd harmonics at 100 % on a 10 kHz sine at 48 kHz: the third harmonic folds to 18 kHz at 1x;
// at 4x the fold is 50 dB or more lower.
TEST_F(BrivantProcess, OversamplingTakesTheSaturationsAliasesAway) {
  double alias[3] = {};
  for (int os : {0, 2}) {
    BrivantPtr plugin = MakeAt(48000, 512);
    Set(*plugin, kOsMode, os);
    Set(*plugin, kSat_driveodd, 100);
    Set(*plugin, kSat_offon, 1);
    const std::vector<double> x = Tone(48000, 10000, 0.5);
    const Channels out = RunBlocks(*plugin, {x, x}, 2, 512);
    alias[os] = Amplitude(out[0], 24000, 18000);
    EXPECT_GT(Amplitude(out[0], 24000, 10000), 0.1);
  }
  EXPECT_GT(Db(alias[0]), -60);
  EXPECT_GE(Db(alias[0]) - Db(alias[2]), 50);
}

// Comp1's +6 dB of make-up on a signal below its threshold: "Fennick Lite fast" matches the
// output's level to the input's again within 0.2 dB.
TEST_F(BrivantProcess, FennickLiteBringsMakeUpBack) {
  BrivantPtr plugin = MakeAt(48000, 512);
  Set(*plugin, kComp0_makeupgain, 6);
  Set(*plugin, kComp0_offon, 1);
  Set(*plugin, kFennickLiteMode, 1);
  const size_t n = 8 * 48000;
  const std::vector<double> x = Noise(n, 4, 0.1);
  const Channels out = RunBlocks(*plugin, {x, x}, 2, 512);
  auto rms = [&](const std::vector<double>& v) {
    double sum = 0;
    for (size_t i = n / 2; i < n; ++i) sum += v[i] * v[i];
    return std::sqrt(sum / double(n / 2));
  };
  EXPECT_NEAR(Db(rms(out[0]) / rms(x)), 0, 0.2);
}

// A module keyed by the side-chain inputs acts on the audio where the key's event is, whether a
// look-ahead limiter runs before it or after it: a burst on the key opens Gate1 (or makes Comp1
// reduce) on a steady signal at the same place as with the limiter off, later by the latency.
TEST_F(BrivantProcess, AKeyedModuleActsInStepWithItsKeyAfterALimiter) {
  struct Case {
    int module, os;
    bool limiterFirst;
  };
  const Case cases[] = {{kGate1, 0, true}, {kGate1, 0, false}, {kComp1, 0, true}, {kGate1, 1, true}};
  const size_t n = 6000, event = 3000;
  const std::vector<double> audio(n, 0.25);
  std::vector<double> key(n, 0.0);
  std::fill(key.begin() + event, key.end(), 0.5);
  // Where the output's level first passes halfway from its level before the event to its level
  // at the end (the resampling filters' ringing ahead of a step stays well short of it).
  auto change = [&](const std::vector<double>& out) {
    const double before = std::abs(out[event - 200]), after = std::abs(out[n - 1]);
    for (size_t i = event - 200; i < n; ++i)
      if ((std::abs(out[i]) - before) * (after - before) > 0.5 * (after - before) * (after - before)) return i;
    return n;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "module " << c.module << " OS " << c.os << " limiter first " << c.limiterFirst);
    size_t at[2] = {};
    int latency[2] = {};
    for (bool limiter : {false, true}) {
      BrivantPtr plugin = MakeAt(48000, 512);
      Set(*plugin, kOsMode, c.os);
      if (c.module == kGate1) {
        Set(*plugin, kGate0_SCMode, 1);
        Set(*plugin, kGate0_thres, -20);
        Set(*plugin, kGate0_attack, 0.1);
        Set(*plugin, kGate0_range, -40);
        Set(*plugin, kGate0_offon, 1);
      } else {
        Set(*plugin, kComp0_SCMode, 1);
        Set(*plugin, kComp0_thres, -30);
        Set(*plugin, kComp0_ratio, 10);
        Set(*plugin, kComp0_attack, 0.1);
        Set(*plugin, kComp0_offon, 1);
      }
      if (c.limiterFirst) Set(*plugin, kRoutingPos0 + 1, kLimit1);
      Set(*plugin, kLimit0_offon, limiter);
      const Channels out = RunBlocks(*plugin, {audio, audio, key, key}, 2, 512);
      latency[limiter] = plugin->latency.load();
      at[limiter] = change(out[0]);
      ASSERT_LT(at[limiter], n);
    }
    EXPECT_GE(latency[1] - latency[0], 128);
    EXPECT_NEAR(double(at[1]) - latency[1], double(at[0]) - latency[0], 2);
  }
}

// Comp1's side-chain monitor, keyed by the chain or by the side-chain inputs, leaves at the
// reported latency with Limit1 after Comp1 or before it.
TEST_F(BrivantProcess, TheSideChainMonitorLeavesAtTheReportedLatency) {
  for (bool external : {false, true}) {
    for (bool limiterFirst : {false, true}) {
      SCOPED_TRACE(testing::Message() << "external " << external << " limiter first " << limiterFirst);
      BrivantPtr plugin = MakeAt(48000, 512);
      Set(*plugin, kComp0_SCMode, external);
      Set(*plugin, kComp0_SCMonitor, 1);
      Set(*plugin, kComp0_offon, 1);
      if (limiterFirst) Set(*plugin, kRoutingPos0 + 1, kLimit1);
      Set(*plugin, kLimit0_offon, 1);
      const int latency = plugin->latencySamples;
      const size_t at = 300, n = at + size_t(latency) + 512;
      const std::vector<double> impulse = Impulse(n, at, 0.25), silence(n, 0.0);
      const Channels out = external ? RunBlocks(*plugin, {silence, silence, impulse, impulse}, 2, 512)
                                    : RunBlocks(*plugin, {impulse, impulse}, 2, 512);
      EXPECT_TRUE(ImpulseAt(out[0], at + size_t(latency)));
      EXPECT_TRUE(ImpulseAt(out[1], at + size_t(latency)));
    }
  }
}

// Blocks of 1 to 4096 frames, longer ones than the host announced too, give what one long
// block gives, also with the noise stage and the saturation drawing random numbers.
TEST_F(BrivantProcess, BlockLengthsDoNotChangeTheOutput) {
  for (int os : {0, 1, 2}) {
    SCOPED_TRACE(os);
    const size_t n = 9000;
    const Channels x{Noise(n, 1, 0.5), Noise(n, 2, 0.5)};
    Channels reference;
    for (int block : {9000, 1, 37, 512, 4096}) {
      BrivantPtr plugin = MakeAt(48000, 512);
      Set(*plugin, kOsMode, os);
      Set(*plugin, kComp0_offon, 1);
      Set(*plugin, kLimit0_offon, 1);
      Set(*plugin, kSat_offon, 1);
      Set(*plugin, kAnalog_offon, 1);
      plugin->noiseRandom.Seed(1);
      BoostMidBand(*plugin, strip::kStereo);
      const Channels out = RunBlocks(*plugin, x, 2, block);
      if (reference.empty()) {
        reference = out;
      } else {
        for (size_t c = 0; c < 2; ++c)
          for (size_t i = 0; i < n; ++i) ASSERT_NEAR(out[c][i], reference[c][i], 1e-12) << block << " " << c << " " << i;
      }
    }
  }
}

// Every filter at the ends of its settings, at each factor of the lowest rates a host offers:
// EQ1's bands of each type, its cuts of each slope, Comp1's side-chain cuts and Deesser1's band
// of each type; only finite numbers come out.
TEST_F(BrivantProcess, EveryFilterStaysFiniteAtTheLowestRatesAndEachFactor) {
  const BandTypeTrial trials[] = {
      {kFilter0HF_type,
       {kFilter0HF_freq, kFilter0HF_gain, kFilter0HF_q},
       {{kAllEQ0_offon, 1}, {kFilter0HF_offon, 1}, {kFilter0MF_offon, 1}, {kFilter0MF_freq, 20000}, {kFilter0MF_gain, 18}}},
      {kFilter0LF_type, {kFilter0LF_freq, kFilter0LF_gain, kFilter0LF_q}, {{kFilter0LF_offon, 1}}},
      {kFilter0HP_slope, {kFilter0HP_freq, kFilter0LP_freq}, {{kFilter0HP_offon, 1}, {kFilter0LP_offon, 1}}},
      {kComp0_SCLCSlope,
       {kComp0_SCLCf, kComp0_SCHCf},
       {{kComp0_offon, 1}, {kComp0_SCLCoffon, 1}, {kComp0_SCHCoffon, 1}}},
      {kDees0_Type, {kDees0_Freq, kDees0_Q, kDees0_Gain}, {{kDees0_offon, 1}, {kDees0_Threshold, -60}}},
  };
  ExpectEveryBandTypeFinite<Brivant>(trials, kOsMode, kLowHostRates);
}

}  // namespace
