// Orrisan's equaliser measured with signals through the recording wrapper: the band types at
// their design points, the FIR modes against the zero-latency path and their latency against an
// impulse's delay, "AB", the output gain, phase, the loudness match and a mono instance.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <complex>
#include <numbers>
#include <thread>

#include "framework/core/IScopedLock.h"
#include "framework/graphics/core/IGraphics.h"

#include "products/Orrisan/tests/OrrisanTesting.h"
#include "products/Pellinor/dsp/testing/EqProductChecks.h"

namespace {

using namespace orrisan;
using namespace product_signals;

constexpr double kRate = 48000.0;
constexpr size_t kResponseLength = 1 << 16;

class OrrisanSignals : public OrrisanTest {
 public:
  // The left output's response to an impulse on both inputs.
  static std::vector<double> ImpulseResponse(Orrisan& plugin, size_t n) {
    const Channels in{Impulse(n, 0, 1.0), Impulse(n, 0, 1.0)};
    return RunBlocks(plugin, in, 2, 512)[0];
  }
  // One band alone, settled, and its response at the probe in dB.
  static double BandResponseDb(int type, int slope, double frequency, double gain, double q, double probe) {
    OrrisanPtr plugin = MakeAt(kRate);
    SetBand(*plugin, 0, type, frequency, gain, q, slope);
    Settle(*plugin);
    return ResponseDb(ImpulseResponse(*plugin, kResponseLength), 0, kResponseLength, probe, kRate);
  }
};

// The Audio EQ Cookbook's shelves (Q form) at the probe, in dB.
double CookbookShelfDb(bool high, double f0, double gainDb, double q, double probe) {
  const double a = std::pow(10.0, gainDb / 40.0), w0 = 2 * std::numbers::pi * f0 / kRate;
  const double c = std::cos(w0), alpha = std::sin(w0) / (2 * q), r = 2 * std::sqrt(a) * alpha;
  const double s = high ? -1.0 : 1.0;  // the high shelf is the low one with the cosine's sign turned
  const double b0 = a * ((a + 1) - s * (a - 1) * c + r), b1 = 2 * s * a * ((a - 1) - s * (a + 1) * c);
  const double b2 = a * ((a + 1) - s * (a - 1) * c - r);
  const double a0 = (a + 1) + s * (a - 1) * c + r, a1 = -2 * s * ((a - 1) + s * (a + 1) * c);
  const double a2 = (a + 1) + s * (a - 1) * c - r;
  const std::complex<double> z1 = std::polar(1.0, -2 * std::numbers::pi * probe / kRate), z2 = z1 * z1;
  return 20 * std::log10(std::abs((b0 + b1 * z1 + b2 * z2) / (a0 + a1 * z1 + a2 * z2)));
}

TEST_F(OrrisanSignals, BandTypesAtTheirDesignPoints) {
  struct Case {
    const char* what;
    int type, slope;
    double frequency, gain, q, probe, expectedDb, toleranceDb;
  };
  const Case cases[] = {
      {"A - Peak", 0, 0, 1000, 12, 1, 1000, 12, 0.05},
      {"A - Peak cut", 0, 0, 4000, -9, 2, 4000, -9, 0.05},
      {"A - Band Pass", 7, 0, 1000, 0, 2, 1000, 0, 0.05},
      {"A - Band Pass 24 dB", 7, 3, 1000, 0, 2, 1000, 0, 0.05},
      {"A - Tilt Shelf low end", 5, 0, 1000, 6, 0.7, 20, -6, 0.1},
      {"A - Tilt Shelf high end", 5, 0, 1000, 6, 0.7, 20000, 6, 0.2},
      {"D - Peak", 9, 0, 1000, 9, 0.7, 1000, 9, 0.05},
      {"D - Peak 24 dB", 9, 3, 1000, -9, 0.7, 1000, -9, 0.05},
      {"D - Low Cut", 10, 0, 1000, 0, 0.7, 1000, -3.01, 0.05},
      {"D - Low Cut 48 dB", 10, 7, 1000, 0, 0.7, 1000, -3.01, 0.05},
      {"D - High Cut", 11, 0, 1000, 0, 0.7, 1000, -3.01, 0.05},
      {"D - High Cut 24 dB", 11, 3, 1000, 0, 0.7, 1000, -3.01, 0.05},
      {"D - Low Shelf far below", 12, 3, 1000, 9, 0.7, 30, 9, 0.1},
      {"D - High Shelf far above", 13, 3, 300, -9, 0.7, 15000, -9, 0.1},
      {"D - Tilt Shelf low end", 14, 3, 1000, 6, 0.7, 30, -6, 0.1},
      {"D - Tilt Shelf high end", 14, 3, 1000, 6, 0.7, 20000, 6, 0.1},
      {"D - Band Pass", 15, 0, 1000, 0, 2, 1000, 0, 0.05},
      {"D - Band Pass 24 dB", 15, 3, 1000, 0, 2, 1000, 0, 0.05},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(BandResponseDb(c.type, c.slope, c.frequency, c.gain, c.q, c.probe), c.expectedDb, c.toleranceDb);
  }
  EXPECT_LT(BandResponseDb(8, 0, 1000, 0, 1, 1000), -40.0);  // "A - Notch"
}

TEST_F(OrrisanSignals, ShelvesAreTheCookbooksAtEveryFrequency) {
  for (bool high : {false, true}) {
    SCOPED_TRACE(high ? "A - High Shelf" : "A - Low Shelf");
    OrrisanPtr plugin = MakeAt(kRate);
    SetBand(*plugin, 0, high ? 4 : 3, 800, 7.5, 1.2);
    Settle(*plugin);
    const std::vector<double> h = ImpulseResponse(*plugin, kResponseLength);
    for (double probe : {30.0, 200.0, 600.0, 800.0, 1100.0, 3000.0, 12000.0})
      EXPECT_NEAR(ResponseDb(h, 0, kResponseLength, probe, kRate), CookbookShelfDb(high, 800, 7.5, 1.2, probe), 0.02)
          << probe << " Hz";
  }
}

// Far in the stop band each order takes 6.02 dB per octave.
TEST_F(OrrisanSignals, CutsFallSixDecibelsPerOctavePerOrder) {
  struct Cut {
    const char* what;
    int type;
    double frequency, probe, nextOctave;
  };
  const Cut cuts[] = {{"A - Low Cut", 1, 2000, 125, 62.5},
                      {"A - High Cut", 2, 100, 800, 1600},
                      {"D - Low Cut", 10, 2000, 125, 62.5},
                      {"D - High Cut", 11, 100, 800, 1600}};
  for (const Cut& cut : cuts) {
    for (int slope : {0, 1, 3}) {
      SCOPED_TRACE(testing::Message() << cut.what << ", order " << slope + 1);
      OrrisanPtr plugin = MakeAt(kRate);
      SetBand(*plugin, 0, cut.type, cut.frequency, 0, 0.7071, slope);
      Settle(*plugin);
      const std::vector<double> h = ImpulseResponse(*plugin, kResponseLength);
      const double fall = ResponseDb(h, 0, kResponseLength, cut.probe, kRate) -
                          ResponseDb(h, 0, kResponseLength, cut.nextOctave, kRate);
      EXPECT_NEAR(fall, 6.02 * (slope + 1), 0.3);
    }
  }
}

// "D - Low Cut" lifts its corner by 20 log10(Q / 0.7) dB; at " 6 dB" a smaller Q is 0.7's.
TEST_F(OrrisanSignals, TheDigitalLowCutsResonance) {
  const double plain = BandResponseDb(10, 0, 1000, 0, 0.7, 1000);
  EXPECT_NEAR(BandResponseDb(10, 0, 1000, 0, 1.4, 1000) - plain, 6.02, 0.05);
  EXPECT_NEAR(BandResponseDb(10, 0, 1000, 0, 0.5, 1000) - plain, 0.0, 0.01);
}

TEST_F(OrrisanSignals, TheLatencyIsTheDelayOfAnImpulseInEveryModeAndFactor) {
  for (int os = 0; os <= 2; ++os) {
    for (int mode = 0; mode <= 6; ++mode) {
      SCOPED_TRACE(testing::Message() << "OS " << os << ", mode " << mode);
      OrrisanPtr plugin = MakeAt(kRate);
      Set(*plugin, kOsMode, os);
      Set(*plugin, kFilterMode, mode);
      int latency = 0, requested = 0;
      {
        IScopedLock lock(&plugin->instanceLock);  // the background tick applies the request
        latency = plugin->pluginLatency;
        requested = plugin->requestedLatency;
      }
      EXPECT_EQ(requested, latency);
      if (mode > 0) {
        EXPECT_GT(latency, 0);
      }
      const size_t n = size_t(latency) + 4096;
      const Channels out = RunBlocks(*plugin, {Impulse(n, 100, 1.0), Impulse(n, 100, 1.0)}, 2, 512);
      EXPECT_EQ(PeakIndex(out[0]), size_t(latency) + 100);
      EXPECT_GT(out[0][size_t(latency) + 100], 0.5);
    }
  }
}

class FirModes : public OrrisanSignals {
 public:
  static void SetSomeBands(Orrisan& plugin) {
    SetBand(plugin, 0, 0, 200, 6, 1);
    SetBand(plugin, 1, 0, 3000, -8, 2);
    SetBand(plugin, 2, 12, 80, -3, 0.7, 1);
    SetBand(plugin, 3, 13, 8000, 4, 0.7, 1);
    SetBand(plugin, 4, 9, 1000, 3, 1.4, 0, 3);  // on the mid
  }
  // Both from silence: the same impulse response.
  static void ClearAndCompare(Orrisan& a, Orrisan& b) {
    a.ClearProcessingHistory();
    b.ClearProcessingHistory();
    const size_t n = size_t(a.pluginLatency) * 2 + 4096;
    ASSERT_EQ(a.pluginLatency, b.pluginLatency);
    EXPECT_EQ(ImpulseResponse(a, n), ImpulseResponse(b, n));
  }
  static std::vector<double> Response(int mode, size_t n) {
    OrrisanPtr plugin = MakeAt(kRate);
    SetSomeBands(*plugin);
    Set(*plugin, kFilterMode, mode);
    Settle(*plugin);
    return ImpulseResponse(*plugin, n);
  }
};

TEST_F(FirModes, MagnitudeFollowsTheZeroLatencyPath) {
  constexpr size_t n = 1 << 17;
  const std::vector<double> direct = Response(0, n);
  for (int mode = 1; mode <= 6; ++mode) {
    SCOPED_TRACE(testing::Message() << "mode " << mode);
    const std::vector<double> fir = Response(mode, n);
    const bool max = mode == 3 || mode == 6;
    for (double f = max ? 30.0 : 100.0; f <= 20000.0; f *= std::pow(2.0, 1.0 / 6.0))
      EXPECT_NEAR(ResponseDb(fir, 0, n, f, kRate), ResponseDb(direct, 0, n, f, kRate), 0.2) << f << " Hz";
  }
}

TEST_F(FirModes, LinearPhaseIsSymmetricAboutTheLatency) {
  for (int mode : {4, 5}) {
    SCOPED_TRACE(testing::Message() << "mode " << mode);
    OrrisanPtr plugin = MakeAt(kRate);
    SetSomeBands(*plugin);
    Set(*plugin, kFilterMode, mode);
    Settle(*plugin);
    const size_t latency = size_t(plugin->pluginLatency);
    const std::vector<double> h = ImpulseResponse(*plugin, 2 * latency + 16);
    const double peak = MaxAbs(h);
    double worst = 0;
    for (size_t k = 1; k < 2000; ++k) worst = std::max(worst, std::fabs(h[latency + k] - h[latency - k]));
    EXPECT_LT(worst, 1e-6 * peak);
  }
}

TEST_F(FirModes, AbOffPassesTheInputDelayedByExactlyTheLatency) {
  for (int mode : {2, 6}) {
    SCOPED_TRACE(testing::Message() << "mode " << mode);
    OrrisanPtr plugin = MakeAt(kRate);
    SetSomeBands(*plugin);
    Set(*plugin, kFilterMode, mode);
    Set(*plugin, kOutputGain, -6);
    Set(*plugin, kAb, 0);
    Settle(*plugin);
    const size_t latency = size_t(plugin->pluginLatency), n = latency + 8192;
    const Channels in{Noise(n, 3), Noise(n, 4)};
    const Channels out = RunBlocks(*plugin, in, 2, 333);
    for (int c = 0; c < 2; ++c) {
      bool same = true;
      for (size_t i = 0; i + latency < n; ++i) same = same && out[c][i + latency] == in[c][i];
      EXPECT_TRUE(same) << "channel " << c;
    }
  }
}

TEST_F(OrrisanSignals, OutputGainAndPhaseScaleTheEqualiserOnly) {
  struct Case {
    double gainDb;
    int ab, phase;
    double factor;
  };
  const Case cases[] = {{-6, 1, 0, std::pow(10.0, -6.0 / 20)},
                        {-6, 0, 0, 1.0},
                        {0, 1, 1, -1.0},
                        {6, 1, 1, -std::pow(10.0, 6.0 / 20)},
                        {6, 0, 1, -1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.gainDb << " dB, AB " << c.ab << ", phase " << c.phase);
    OrrisanPtr plugin = MakeAt(kRate);
    Set(*plugin, kOutputGain, c.gainDb);
    Set(*plugin, kAb, c.ab);
    Set(*plugin, kPhase, c.phase);
    const Channels in{Noise(2048, 5), Noise(2048, 6)};
    const Channels out = RunBlocks(*plugin, in, 2, 512);
    double worst = 0;
    for (int ch = 0; ch < 2; ++ch)
      for (size_t i = 0; i < in[ch].size(); ++i) worst = std::max(worst, std::fabs(out[ch][i] - c.factor * in[ch][i]));
    EXPECT_LT(worst, 1e-12);
  }
}

// The match takes a change of level back, by no more than 12 dB.
TEST_F(OrrisanSignals, TheLoudnessMatchTakesBackAtMostTwelveDecibels) {
  for (double lift : {20.0, -20.0, 6.0}) {
    SCOPED_TRACE(lift);
    OrrisanPtr plugin = MakeAt(kRate);
    Set(*plugin, kFennickLiteMode, 1);
    Set(*plugin, kOutputGain, lift);
    const size_t n = size_t(6 * kRate);
    const Channels in{Tone(n, 1000, 0.1), Tone(n, 1000, 0.1)};
    const Channels out = RunBlocks(*plugin, in, 2, 512);
    const size_t from = n - size_t(kRate);
    const double heard = 20 * std::log10(Amplitude(out[0], from, 1000) / Amplitude(in[0], from, 1000));
    const double expected = lift > 12 ? lift - 12 : lift < -12 ? lift + 12 : 0.0;
    EXPECT_NEAR(heard, expected, 0.5);
  }
}

// One channel: a band on the left or the right acts on it, in either path.
TEST_F(OrrisanSignals, InAMonoInstanceLeftAndRightBandsActOnTheOneChannel) {
  for (int mode : {0, 4}) {
    for (int channel : {1, 2}) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << ", ChMode " << channel);
      OrrisanPtr plugin = MakeAt(kRate);
      SetBand(*plugin, 0, 0, 1000, 12, 1, 0, channel);
      Set(*plugin, kFilterMode, mode);
      Settle(*plugin);
      const size_t latency = size_t(plugin->pluginLatency), n = latency + 24000;
      const Channels in{Tone(n, 1000, 0.1)};
      const Channels out = RunBlocks(*plugin, in, 1, 512);
      const double heard = 20 * std::log10(Amplitude(out[0], n - 9600, 1000) / Amplitude(in[0], n - 9600, 1000));
      EXPECT_NEAR(heard, 12.0, 0.1);
    }
  }
}

}  // namespace

namespace {

// A call a host makes outside real time finishes what changes while blocks ran left to the
// background tick (stopped here, so that nothing else builds): once it returns the kernels of a
// new filter mode and a band edit are in force, with their latency, and a restart from silence
// plays as an instance set up with them.
TEST_F(FirModes, ACallOutsideRealTimeBuildsTheKernelsChangesWhileBlocksRunAskedFor) {
  const Channels noise{Noise(1024, 31), Noise(1024, 32)}, probe{Noise(16384, 33), Noise(16384, 34)};
  for (const OutsideRealTimeCall& call : CallsOutsideRealTime(kRate, 512)) {
    SCOPED_TRACE(call.name);
    OrrisanPtr plugin = MakeAt(kRate, 512, false);
    if (plugin->editor) plugin->editor->StopIdleThread();
    SetBand(*plugin, 0, 0, 1000, 9, 1);
    RunBlocks(*plugin, noise, 2, 512);
    Set(*plugin, kFilterMode, 4);
    Set(*plugin, BandParam(0, kFilterGain), -6);
    RunBlocks(*plugin, noise, 2, 512);
    ASSERT_TRUE(plugin->fir.awaitingKernels) << "the blocks play the dry signal at the new latency";
    call.make(*plugin);
    EXPECT_FALSE(plugin->firHandover.Pending());
    EXPECT_FALSE(plugin->fir.awaitingKernels);

    OrrisanPtr fresh = MakeAt(kRate);
    SetBand(*fresh, 0, 0, 1000, -6, 1);
    Set(*fresh, kFilterMode, 4);
    Settle(*fresh);
    EXPECT_EQ(plugin->pluginLatency, fresh->pluginLatency);
    EXPECT_EQ(plugin->latency.load(), fresh->pluginLatency) << "what a host reads after the call";
    EXPECT_LE(LargestDifferenceFromSilence(*plugin, *fresh, probe, 512), 1e-12);
  }
}

// A restart while the direct path's bands glide to new settings ends the glides at their targets:
// nothing of the settings before is heard, as in an instance that started with them.
TEST_F(FirModes, ARestartPlaysTheSettingsAsAFreshInstanceDoes) {
  const Channels noise{Noise(1024, 41), Noise(1024, 42)}, probe{Noise(8192, 43), Noise(8192, 44)};
  OrrisanPtr plugin = MakeAt(kRate, 512, false);
  SetBand(*plugin, 0, 0, 1000, 9, 1);
  RunBlocks(*plugin, noise, 2, 512);
  Set(*plugin, BandParam(0, kFilterGain), -12);
  Set(*plugin, BandParam(0, kFilterFreq), 4000);
  OrrisanPtr fresh = MakeAt(kRate, 512, false);
  SetBand(*fresh, 0, 0, 4000, -12, 1);
  EXPECT_LE(LargestDifferenceFromSilence(*plugin, *fresh, probe, 512), 1e-12);
}

// A change of the meters' channels, and one of the latency, restart the input meters' delay
// silent (nothing cleared under the lock): nothing heard before either comes out of it.
TEST_F(FirModes, TheInputMeterDelayRestartsSilentAfterAMeterChannelOrLatencyChange) {
  OrrisanPtr plugin = MakeAt(kRate);
  ExpectInputMeterDelayRestartsSilent(*plugin, kFilterMode, 5, kMainMeterChannelMode, 1, [](Orrisan&) {});
}

using OrrisanThreadsKernels = FirModes;

// Online, a band edit's kernels come from the background tick while blocks run; once they are in,
// the output is an offline instance's, which builds them in the call that changes the band.
TEST_F(OrrisanThreadsKernels, ABandEditsKernelsComeFromTheBackgroundTick) {
  OrrisanPtr online = MakeAt(kRate, 512, false);
  OrrisanPtr offline = MakeAt(kRate);
  const Channels silence{std::vector<double>(512), std::vector<double>(512)};
  for (Orrisan* plugin : {online.get(), offline.get()}) {
    // Blocks run: a change then no longer builds in the call (before any block nothing was heard).
    RunBlocks(*plugin, silence, 2, 512);
    SetSomeBands(*plugin);
    Set(*plugin, kFilterMode, 4);
    Settle(*plugin);
  }
  RunBlocks(*offline, silence, 2, 512);
  for (int attempt = 0; attempt < 100000; ++attempt) {
    RunBlocks(*online, silence, 2, 512);
    IScopedLock lock(&online->instanceLock);
    if (!online->firHandover.Pending()) break;
    std::this_thread::yield();
  }
  {
    IScopedLock lock(&online->instanceLock);
    ASSERT_FALSE(online->firHandover.Pending()) << "no kernels came";
  }
  ClearAndCompare(*online, *offline);
}

// Until done() holds, asked under the instance lock (a block or the tick takes kernels up).
template <class Done>
void AwaitUnderTheLock(Orrisan& plugin, Done&& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (;;) {
    {
      IScopedLock lock(&plugin.instanceLock);
      if (done()) return;
    }
    ASSERT_LT(std::chrono::steady_clock::now(), end) << "it never came";
    std::this_thread::yield();
  }
}

// A band edit in any FIR mode, made while the host's audio thread waits for the lock to run its
// first block, and again while blocks run, leaves the kernels to the background tick: the call
// that holds the lock builds none, so no block waits for a build. Once a block has taken them
// up, the output is that of an instance that built them in the call (offline).
TEST_F(OrrisanThreadsKernels, ABandEditInAnyFirModeBuildsNoKernelsUnderTheLock) {
  for (int mode = 1; mode <= 6; ++mode) {
    SCOPED_TRACE(testing::Message() << "mode " << mode);
    OrrisanPtr online = MakeAt(kRate, 512, false);
    ASSERT_TRUE(online->editor && online->editor->IdleThreadRunning());
    std::atomic<bool> running{true};
    std::atomic<int> blocks{0};
    std::thread audio;
    {
      IScopedLock lock(&online->instanceLock);
      audio = std::thread([&] {
        std::vector<double> in0(512), in1(512), out0(512), out1(512);
        double* inputs[] = {in0.data(), in1.data()};
        double* outputs[] = {out0.data(), out1.data()};
        while (running) {
          online->ProcessDoubleBlock(inputs, 2, outputs, 2, 512);
          ++blocks;
          std::this_thread::sleep_for(std::chrono::microseconds(500));  // a host's pace, roughly
        }
      });
      SetSomeBands(*online);
      Set(*online, kFilterMode, mode);
      Set(*online, BandParam(0, kFilterGain), -4);
      ASSERT_EQ(blocks.load(), 0);
      EXPECT_TRUE(online->firHandover.Pending()) << "built under the lock before the first block";
    }
    AwaitUnderTheLock(*online, [&] { return !online->firHandover.Pending() && blocks.load() > 0; });
    {
      IScopedLock lock(&online->instanceLock);
      Set(*online, BandParam(1, kFilterGain), 5);
      EXPECT_TRUE(online->firHandover.Pending()) << "built under the lock while blocks run";
    }
    AwaitUnderTheLock(*online, [&] { return !online->firHandover.Pending(); });
    running = false;
    audio.join();

    OrrisanPtr offline = MakeAt(kRate);
    SetSomeBands(*offline);
    Set(*offline, kFilterMode, mode);
    Set(*offline, BandParam(0, kFilterGain), -4);
    Set(*offline, BandParam(1, kFilterGain), 5);
    ClearAndCompare(*online, *offline);
  }
}

}  // namespace
