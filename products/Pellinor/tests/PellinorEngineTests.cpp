// The twelve-band engine measured with signals through the recording wrapper: band types against
// their analog designs, channel modes, the latency of every filter mode against an impulse's
// delay, "AB", the loudness match, factory presets as curves, and block-length independence.
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <span>
#include <thread>
#include <vector>

#include "framework/core/IScopedLock.h"
#include "framework/core/SampleConversion.h"
#include "framework/core/testing/ProductSignals.h"
#include "framework/core/testing/BandTypeTrial.h"
#include "framework/graphics/core/IGraphics.h"
#include "platform/os/testing/RunLength.h"
#include "platform/os/testing/WaitFor.h"
#include "products/Pellinor/dsp/testing/EqProductChecks.h"
#include "products/Pellinor/tests/PellinorTesting.h"

namespace {

using namespace pellinor;
using namespace product_signals;

constexpr double kRate = 48000.0;

class PellinorEngine : public PellinorTest {
 public:
  static PellinorPtr MakeAt(double rate, int block = 512) {
    PellinorPtr plugin = Make();
    plugin->IFxWrapper::Setup(rate, block);
    return plugin;
  }
  static void SetBand(Pellinor& plugin, int band, int type, double frequency, double gain, double q, int slope = 0,
                      int channel = 0) {
    Set(plugin, BandParam(band, kFilterType), type);
    Set(plugin, BandParam(band, kFilterFreq), frequency);
    Set(plugin, BandParam(band, kFilterGain), gain);
    Set(plugin, BandParam(band, kFilterQ), q);
    Set(plugin, BandParam(band, kFilterSlope), slope);
    Set(plugin, BandParam(band, kFilterSource), channel);
    Set(plugin, BandParam(band, kFilterActive), 1);
  }
  // The kernels of the last changes built, as the background tick builds them, for the next block
  // to take in: this thread builds them too, whichever thread comes first.
  static void AwaitKernels(Pellinor& plugin) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
      plugin.BuildRequestedFirKernels();
      {
        IScopedLock lock(&plugin.instanceLock);
        if (!plugin.firHandover.Pending() || plugin.firHandover.ReadyForNewest()) return;
      }
      ASSERT_LT(std::chrono::steady_clock::now(), end) << "no kernels were built";
      std::this_thread::yield();
    }
  }
  // The bands at their values at once, not gliding there from the last ones, and their kernels.
  static void Settle(Pellinor& plugin) {
    plugin.SetUpForSampleRate();
    AwaitKernels(plugin);
  }
  // The left output's response to an impulse on both inputs, from the impulse on.
  static std::vector<double> ImpulseResponse(Pellinor& plugin, size_t n, size_t at = 0) {
    const Channels in{Impulse(n + at, at, 1.0), Impulse(n + at, at, 1.0)};
    Channels out = RunBlocks(plugin, in, 2, 512);
    return std::vector<double>(out[0].begin() + long(at), out[0].end());
  }
};

// The analog bell of gain g dB and quality q at f0: (s^2 + s A / q + 1) / (s^2 + s / (A q) + 1).
double AnalogBellDb(double f, double f0, double gainDb, double q) {
  const double a = std::pow(10.0, gainDb / 40.0);
  const std::complex<double> s(0.0, f / f0);
  return 20 * std::log10(std::abs((s * s + s * (a / q) + 1.0) / (s * s + s / (a * q) + 1.0)));
}

// The same bell by the bilinear transform with the frequency prewarped at f0 (the cookbook peak).
double BilinearBellDb(double f, double f0, double gainDb, double q, double rate) {
  const double a = std::pow(10.0, gainDb / 40.0), w0 = 2 * std::numbers::pi * f0 / rate;
  const double alpha = std::sin(w0) / (2 * q);
  const std::complex<double> z = std::polar(1.0, -2 * std::numbers::pi * f / rate);
  const std::complex<double> num = (1 + alpha * a) - 2 * std::cos(w0) * z + (1 - alpha * a) * z * z;
  const std::complex<double> den = (1 + alpha / a) - 2 * std::cos(w0) * z + (1 - alpha / a) * z * z;
  return 20 * std::log10(std::abs(num / den));
}

TEST_F(PellinorEngine, BandTypesFollowTheirAnalogDesigns) {
  constexpr size_t n = 16384;
  {
    SCOPED_TRACE("A - Peak +12 dB, Q 2 at 15 kHz");
    PellinorPtr plugin = MakeAt(kRate);
    SetBand(*plugin, 0, 0, 15000, 12, 2);
    Settle(*plugin);
    const std::vector<double> h = ImpulseResponse(*plugin, n);
    double worstMatched = 0, worstBilinear = 0;
    for (double f = 1000; f <= 20000; f += 250) {
      const double analog = AnalogBellDb(f, 15000, 12, 2);
      worstMatched = std::max(worstMatched, std::fabs(ResponseDb(h, 0, n, f, kRate) - analog));
      worstBilinear = std::max(worstBilinear, std::fabs(BilinearBellDb(f, 15000, 12, 2, kRate) - analog));
    }
    EXPECT_LT(worstMatched, 1.0);
    EXPECT_GT(worstBilinear, 1.0);
  }
  for (int type : {10, 11}) {
    for (int slope : {1, 3}) {
      SCOPED_TRACE(testing::Message() << "type " << type << " order " << slope + 1);
      PellinorPtr plugin = MakeAt(kRate);
      // Low enough for the high cut that the bilinear transform's warping does not steepen it.
      const double corner = type == 10 ? 1000 : 500;
      SetBand(*plugin, 0, type, corner, 0, 0.7, slope);
      Settle(*plugin);
      const std::vector<double> h = ImpulseResponse(*plugin, n);
      EXPECT_NEAR(ResponseDb(h, 0, n, corner, kRate), -3.01, 0.05);
      // Two octaves into the stop band, one octave apart.
      const double near = type == 10 ? corner / 4 : corner * 4, far = type == 10 ? corner / 8 : corner * 8;
      const double fall = ResponseDb(h, 0, n, near, kRate) - ResponseDb(h, 0, n, far, kRate);
      EXPECT_NEAR(fall, 6.0 * (slope + 1), 1.0);
    }
  }
  {
    SCOPED_TRACE("A - Notch");
    PellinorPtr plugin = MakeAt(kRate);
    SetBand(*plugin, 0, 8, 1000, 0, 2);
    Settle(*plugin);
    const std::vector<double> h = ImpulseResponse(*plugin, n);
    EXPECT_LT(ResponseDb(h, 0, n, 1000, kRate), -60.0);
  }
}

TEST_F(PellinorEngine, ChannelModesActOnTheirChannelOnly) {
  const size_t n = 8192;
  const std::vector<double> a = Noise(n, 1), b = Noise(n, 2), tone = Tone(n, 1000, 0.1);
  {
    SCOPED_TRACE("Side band, mono signal");
    PellinorPtr plugin = MakeAt(kRate);
    SetBand(*plugin, 0, 0, 1000, 12, 1, 0, 4);
    const Channels out = RunBlocks(*plugin, {a, a}, 2, 512);
    for (size_t i = 0; i < n; ++i) ASSERT_NEAR(out[0][i], a[i], 1e-12) << i;
  }
  {
    SCOPED_TRACE("Left band");
    PellinorPtr plugin = MakeAt(kRate);
    SetBand(*plugin, 0, 0, 1000, 12, 1, 0, 1);
    Settle(*plugin);
    const Channels out = RunBlocks(*plugin, {tone, b}, 2, 512);
    for (size_t i = 0; i < n; ++i) ASSERT_EQ(out[1][i], b[i]) << i;
    EXPECT_NEAR(Amplitude(out[0], n / 2, 1000), 0.4, 0.01);
  }
  {
    SCOPED_TRACE("Right band in a mono instance");
    PellinorPtr plugin = MakeAt(kRate);
    SetBand(*plugin, 0, 0, 1000, 12, 1, 0, 2);
    Settle(*plugin);
    const Channels out = RunBlocks(*plugin, {tone}, 1, 512);
    EXPECT_NEAR(Amplitude(out[0], n / 2, 1000), 0.4, 0.01);
  }
}

const char* const kFilterModes[] = {"Zero Latency",    "MinimumPhase Eco", "MinimumPhase High", "MinimumPhase Max",
                                    "LinearPhase Eco", "LinearPhase High", "LinearPhase Max"};

TEST_F(PellinorEngine, ReportedLatencyIsTheDelayOfAnImpulseInEveryModeAndFactor) {
  constexpr int kFirLatency[] = {0, 4096, 8192, 32768, 6144, 12288, 49152};
  for (int os = 0; os <= 2; ++os) {
    for (int mode = 0; mode <= 6; ++mode) {
      SCOPED_TRACE(testing::Message() << kFilterModes[mode] << " at " << (1 << os) << "x");
      PellinorPtr plugin = MakeAt(kRate);
      Set(*plugin, kOsMode, os);
      Set(*plugin, kFilterMode, mode);
      const int latency = plugin->pluginLatency;
      EXPECT_EQ(latency - plugin->Oversampling().LatencySamples(), kFirLatency[mode]);
      const size_t at = 100;
      std::vector<double> h = ImpulseResponse(*plugin, size_t(latency) + 1024, at);
      EXPECT_TRUE(ImpulseAt(h, size_t(latency)));
      EXPECT_EQ(plugin->requestedLatency, latency);
      if (os == 0 && mode > 0) {
        // No band: the input delayed, through a window that starts a hair below 1; around it only
        // the rounding of the convolvers' float spectra (up to 2.8e-8 measured, -151 dB).
        EXPECT_NEAR(h[size_t(latency)], 1.0, 1e-6);
        h[size_t(latency)] = 0;
        EXPECT_LT(MaxAbs(h), 1e-7);
      }
    }
  }
}

// With bands set, an impulse's largest output sample need not sit at the latency: a linear-phase
// response peaks wherever its ringing adds up, a minimum-phase one after its onset. What places
// the latency is a linear-phase response's centre of symmetry, and a minimum-phase response's
// lag behind the direct path's. Random bands at 96 kHz in every factor.
TEST_F(PellinorEngine, WithRandomBandsTheLatencyIsTheLinearPhaseCentreAndTheMinimumPhaseLag) {
  constexpr double kHighRate = 96000.0;
  constexpr size_t kSpan = 2048;
  for (int os = 0; os <= 2; ++os) {
    for (int mode : {1, 4, 5, 6}) {
      SCOPED_TRACE(testing::Message() << kFilterModes[mode] << " at " << (1 << os) << "x");
      auto make = [&](int filterMode) {
        PellinorPtr plugin = MakeAt(kHighRate);
        Set(*plugin, kOsMode, os);
        std::mt19937 random(unsigned(10 * os + mode));
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        // On both channels (the mid/side pass stays a plain delay), decaying within the kernels.
        for (int band = 0; band < kBands; ++band) {
          if (unit(random) < 0.5)
            SetBand(*plugin, band, int(unit(random) * 16), 40.0 * std::pow(400.0, unit(random)),
                    -15.0 + 30.0 * unit(random), 0.3 + 3.7 * unit(random), int(unit(random) * 4));
        }
        Set(*plugin, kFilterMode, filterMode);
        Settle(*plugin);
        return plugin;
      };
      PellinorPtr plugin = make(mode);
      const size_t latency = size_t(plugin->pluginLatency);
      const std::vector<double> h = ImpulseResponse(*plugin, latency + kSpan + 4);
      if (IsLinearPhaseMode(mode)) {
        // The convolvers' float spectra: measured at most 3.3e-7 of the response's peak (-130 dB;
        // far less of full scale, since these responses peak at 0.001 to 0.02).
        const double tolerance = 1e-6 * MaxAbs(h);
        for (size_t k = 1; k <= kSpan; ++k)
          ASSERT_NEAR(h[latency - k], h[latency + k], tolerance) << "not symmetric about the latency at " << k;
      } else {
        PellinorPtr direct = make(0);
        const size_t directLatency = size_t(direct->pluginLatency), lag = latency - directLatency;
        const std::vector<double> reference = ImpulseResponse(*direct, directLatency + kSpan);
        auto correlation = [&](size_t shift) {
          double sum = 0;
          for (size_t i = directLatency; i < directLatency + kSpan; ++i) sum += h[shift + i] * reference[i];
          return sum;
        };
        for (size_t shift : {lag - 3, lag - 2, lag - 1, lag + 1, lag + 2, lag + 3})
          EXPECT_GT(correlation(lag), correlation(shift)) << "shifted by " << shift;
      }
    }
  }
}

TEST_F(PellinorEngine, AbOffGivesTheInputExactlyOrDelayedByTheLatency) {
  const size_t n = 4096;
  const std::vector<double> a = Noise(n + 49152, 3);
  for (int mode : {0, 1, 6}) {
    SCOPED_TRACE(kFilterModes[mode]);
    PellinorPtr plugin = MakeAt(kRate);
    SetBand(*plugin, 0, 0, 1000, 12, 1);
    Set(*plugin, kFilterMode, mode);
    Set(*plugin, kAb, 0);
    const size_t latency = size_t(plugin->pluginLatency);
    const Channels out = RunBlocks(*plugin, {a, a}, 2, 512);
    for (size_t i = 0; i < n; ++i) ASSERT_EQ(out[0][latency + i], a[i]) << i;
  }
}

TEST_F(PellinorEngine, LinearPhaseFollowsTheBandChainAndMinimumPhaseMatchesTheDirectPath) {
  // The same bands through "Zero Latency" and through each FIR mode: the FIR output, shifted by
  // the latency, has the direct path's magnitude.
  const size_t n = 16384;
  PellinorPtr direct = MakeAt(kRate);
  auto configure = [](Pellinor& plugin) {
    SetBand(plugin, 0, 0, 200, 6, 1);
    SetBand(plugin, 1, 0, 3000, -9, 2);
    SetBand(plugin, 2, 13, 8000, 4, 0.7, 1);
    Settle(plugin);
  };
  configure(*direct);
  const std::vector<double> reference = ImpulseResponse(*direct, n);
  for (int mode : {1, 4, 6}) {
    SCOPED_TRACE(kFilterModes[mode]);
    PellinorPtr plugin = MakeAt(kRate);
    configure(*plugin);
    Set(*plugin, kFilterMode, mode);
    AwaitKernels(*plugin);
    const size_t latency = size_t(plugin->pluginLatency);
    const std::vector<double> h = ImpulseResponse(*plugin, latency + n);
    const double lowest = mode == 6 ? 30 : 100;
    // A linear-phase kernel's taps mirror about its centre, so the response's start is fixed.
    const size_t start = IsLinearPhaseMode(mode) ? latency - size_t(plugin->fir.impulseLength / 2) : latency;
    const size_t length = size_t(plugin->fir.impulseLength);
    for (double f = lowest; f <= 16000; f *= 1.25)
      EXPECT_NEAR(ResponseDb(h, start, length, f, kRate), ResponseDb(reference, 0, n, f, kRate), 0.2) << f;
  }
}

TEST_F(PellinorEngine, ABandEditsKernelsComeFromTheBackgroundTickAndThenGiveTheSettledOutput) {
  // Two edits in "LinearPhase Eco": the first one's kernels are built on the tick while the old
  // ones play on; the second one's come from a set-up before the audio thread takes the first
  // one's, which are then stale and must stay out. Each time, from the latency and two kernel
  // lengths after the change on, the output is that of an instance set up with its settings.
  constexpr int kMode = 4;
  const std::vector<double> a = Noise(64 * 512, 5), b = Noise(64 * 512, 6);
  auto settledWith = [&](double gain) {
    PellinorPtr settled = MakeAt(kRate);
    Set(*settled, kFilterMode, kMode);
    SetBand(*settled, 0, 0, 1000, gain, 1);
    Settle(*settled);
    return RunBlocks(*settled, {a, b}, 2, 512);
  };
  const Channels lifted = settledWith(12), cut = settledWith(-12), raised = settledWith(6);
  PellinorPtr plugin = MakeAt(kRate);
  // Only this test's ticks build.
  plugin->editor->StopIdleThread();
  Set(*plugin, kFilterMode, kMode);
  SetBand(*plugin, 0, 0, 1000, 12, 1);
  Settle(*plugin);
  const int latency = plugin->pluginLatency;
  const size_t kernel = size_t(plugin->fir.kernelSize);
  Channels out(2);
  auto run = [&](size_t from, size_t to) {
    const Channels part = RunBlocks(*plugin, {std::vector<double>(a.begin() + long(from), a.begin() + long(to)),
                                              std::vector<double>(b.begin() + long(from), b.begin() + long(to))},
                                    2, 512);
    for (int c = 0; c < 2; ++c) out[c].insert(out[c].end(), part[c].begin(), part[c].end());
  };
  auto expectFrom = [&](const Channels& expected, size_t from, size_t to, const char* what) {
    for (int c = 0; c < 2; ++c)
      for (size_t i = from; i < to; ++i) ASSERT_NEAR(out[c][i], expected[c][i], 1e-9) << what << ", sample " << i;
  };

  run(0, 4 * 512);
  Set(*plugin, BandParam(0, kFilterGain), -12);
  run(4 * 512, 8 * 512);
  // Until the tick has built them, the blocks play the kernels they had.
  expectFrom(lifted, 0, 8 * 512, "before the tick");
  AwaitKernels(*plugin);
  ASSERT_TRUE(plugin->firHandover.ReadyForNewest());
  run(8 * 512, 32 * 512);
  EXPECT_FALSE(plugin->firHandover.Pending());
  EXPECT_EQ(plugin->pluginLatency, latency);
  const size_t settling = size_t(latency) + 2 * kernel;
  expectFrom(cut, 8 * 512 + settling, 32 * 512, "after the swap");

  Set(*plugin, BandParam(0, kFilterGain), 3);
  AwaitKernels(*plugin);
  ASSERT_TRUE(plugin->firHandover.ReadyForNewest());
  Set(*plugin, BandParam(0, kFilterGain), 6);
  Settle(*plugin);
  run(32 * 512, 64 * 512);
  EXPECT_FALSE(plugin->firHandover.Ready());
  expectFrom(raised, 32 * 512 + settling, 64 * 512, "after the set-up");
}

TEST_F(PellinorEngine, AModeFactorOrRateChangeTakesItsLatencyAtOnceAndItsKernelsFromTheBackgroundTick) {
  // Until the kernels come, the input delayed by the new latency; once they are in, the output of
  // an instance set up with the new settings from the start. A host's set-up for a new rate is a
  // call outside real time: it builds its kernels before it returns.
  struct Change {
    const char* what;
    int mode, os;
    double rate;
    int newMode, newOs;
    double newRate;
  };
  const Change changes[] = {
      {"MinimumPhase Eco to LinearPhase High", 1, 0, kRate, 5, 0, kRate},
      {"Zero Latency to MinimumPhase High at 2x", 0, 1, kRate, 2, 1, kRate},
      {"LinearPhase Eco from 1x to 2x", 4, 0, kRate, 4, 1, kRate},
      {"MinimumPhase High from 48 to 96 kHz", 2, 0, kRate, 2, 0, 96000.0},
  };
  constexpr size_t kBlock = 512, kBefore = 8 * kBlock;
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    auto configure = [](Pellinor& plugin, int os, int mode) {
      SetBand(plugin, 0, 0, 1000, 9, 1);
      SetBand(plugin, 1, 10, 120, 0, 0.7, 1, 3);
      Set(plugin, kOsMode, os);
      Set(plugin, kFilterMode, mode);
      Settle(plugin);
    };
    PellinorPtr settled = MakeAt(change.newRate, int(kBlock));
    configure(*settled, change.newOs, change.newMode);
    PellinorPtr plugin = MakeAt(change.rate, int(kBlock));
    // Kernels come only when this test builds them.
    plugin->editor->StopIdleThread();
    configure(*plugin, change.os, change.mode);
    const Channels before{Noise(kBefore, 11), Noise(kBefore, 12)};
    Channels out = RunBlocks(*plugin, before, 2, int(kBlock));

    const bool setUp = change.newRate != change.rate;
    if (setUp) plugin->IFxWrapper::Setup(change.newRate, int(kBlock));
    Set(*plugin, kOsMode, change.newOs);
    Set(*plugin, kFilterMode, change.newMode);
    const int latency = plugin->pluginLatency;
    ASSERT_EQ(plugin->requestedLatency, latency);
    ASSERT_EQ(plugin->fir.awaitingKernels, !setUp) << "a set-up builds its kernels before it returns";
    const size_t at = 1000, waiting = size_t(latency) + 2048;
    const std::vector<double> impulse = Impulse(waiting, at, 1.0);
    const Channels delayed = RunBlocks(*plugin, {impulse, impulse}, 2, int(kBlock));
    EXPECT_EQ(plugin->latency.load(), latency) << "what hosts read from the next block";
    if (!setUp) {
      EXPECT_TRUE(ImpulseAt(delayed[0], at + size_t(latency)));
      if (change.newOs == 0) {
        for (size_t i = 0; i < waiting; ++i)
          ASSERT_EQ(delayed[0][i], i >= size_t(latency) ? impulse[i - size_t(latency)] : 0.0) << i;
      }
      ASSERT_TRUE(plugin->fir.awaitingKernels);
    }
    for (int c = 0; c < 2; ++c) out[c].insert(out[c].end(), delayed[c].begin(), delayed[c].end());

    AwaitKernels(*plugin);
    const size_t arrival = out[0].size();
    const size_t settling = size_t(latency) + 2 * size_t(plugin->fir.kernelSize) + kBlock;
    const Channels after{Noise(settling + 4096, 13), Noise(settling + 4096, 14)};
    const Channels filtered = RunBlocks(*plugin, after, 2, int(kBlock));
    EXPECT_FALSE(plugin->fir.awaitingKernels);
    EXPECT_FALSE(plugin->firHandover.Pending());
    EXPECT_EQ(plugin->pluginLatency, latency);
    for (int c = 0; c < 2; ++c) out[c].insert(out[c].end(), filtered[c].begin(), filtered[c].end());

    EXPECT_EQ(settled->pluginLatency, latency);
    Channels in = before;
    for (int c = 0; c < 2; ++c) {
      in[c].insert(in[c].end(), impulse.begin(), impulse.end());
      in[c].insert(in[c].end(), after[c].begin(), after[c].end());
    }
    const Channels expected = RunBlocks(*settled, in, 2, int(kBlock));
    for (int c = 0; c < 2; ++c)
      for (size_t i = arrival + settling; i < in[c].size(); ++i)
        // The convolvers' float spectra round with the block phase: two runs differ by up to
        // 2.6e-7 of full scale (-132 dB) measured; the bound is -120 dB.
        ASSERT_NEAR(out[c][i], expected[c][i], 1e-6) << "channel " << c << ", sample " << i;
  }
}

// A call a host makes outside real time finishes what changes while blocks ran left to the
// background tick (here stopped, so that nothing else builds): once it returns the kernels of a new
// filter mode and a band edit are in force, the latency is theirs and the output is that of an
// instance set up with them.
TEST_F(PellinorEngine, ACallOutsideRealTimeBuildsTheKernelsChangesWhileBlocksRunAskedFor) {
  const Channels noise{Noise(1024, 31), Noise(1024, 32)}, probe{Noise(16384, 33), Noise(16384, 34)};
  for (const OutsideRealTimeCall& call : CallsOutsideRealTime(kRate, 512)) {
    SCOPED_TRACE(call.name);
    PellinorPtr plugin = MakeAt(kRate);
    plugin->editor->StopIdleThread();
    SetBand(*plugin, 0, 0, 1000, 9, 1);
    RunBlocks(*plugin, noise, 2, 512);
    Set(*plugin, kFilterMode, 4);
    Set(*plugin, BandParam(0, kFilterGain), -6);
    RunBlocks(*plugin, noise, 2, 512);
    ASSERT_TRUE(plugin->fir.awaitingKernels) << "the blocks play the dry signal at the new latency";
    call.make(*plugin);
    EXPECT_FALSE(plugin->firHandover.Pending());
    EXPECT_FALSE(plugin->fir.awaitingKernels);

    PellinorPtr fresh = MakeAt(kRate);
    SetBand(*fresh, 0, 0, 1000, -6, 1);
    Set(*fresh, kFilterMode, 4);
    Settle(*fresh);
    EXPECT_EQ(plugin->pluginLatency, fresh->pluginLatency);
    EXPECT_EQ(plugin->latency.load(), fresh->pluginLatency) << "what a host reads after the call";
    EXPECT_LE(LargestDifferenceFromSilence(*plugin, *fresh, probe, 512), 1e-12);
  }
}

// A session restored after activation and before the first block while the host's audio thread
// starts (the tick stopped, so that only the load builds): the load reads the state under the
// instance lock and builds its kernels after letting go of it. The audio thread, entering as soon
// as the read is done, holds the lock until the load has returned, which it could not with the
// build under the lock; the first block after it plays the state as an instance that built it in
// the call does, bit for bit.
TEST_F(PellinorEngine, AStateLoadedBeforeTheFirstBlockIsBuiltOutsideTheLockAndPlaysFromTheFirstBlock) {
  struct Case {
    int filterMode, osMode;
  };
  // "LinearPhase Max" at 4x, the longest build, and every FIR mode at 1x; a sanitizer's run, several
  // times slower, takes the first three.
  constexpr Case kCases[] = {{6, 2}, {1, 0}, {4, 0}, {2, 0}, {3, 0}, {5, 0}, {6, 0}};
  const Channels noise{Noise(3 * 512, 71), Noise(3 * 512, 72)};
  for (const Case& c : std::span(kCases, platform::RunLength<size_t>(std::size(kCases), 3))) {
    SCOPED_TRACE(testing::Message() << "filter mode " << c.filterMode << ", OS mode " << c.osMode);
    PellinorPtr source = MakeAt(kRate);
    SetBand(*source, 0, 0, 1000, 9, 1);
    SetBand(*source, 1, 0, 6000, -5, 2, 0, 3);
    Set(*source, kOsMode, c.osMode);
    Set(*source, kFilterMode, c.filterMode);
    IStateBuffer state;
    ASSERT_TRUE(source->SaveChunk(&state));

    PellinorPtr restored = MakeAt(kRate);
    restored->editor->StopIdleThread();
    restored->SetActive(true);
    std::atomic<bool> returned{false};
    int loaded = -1;
    std::thread host([&] {
      loaded = restored->LoadChunk(state);
      returned = true;
    });
    // The audio thread: the lock is free once the state's values are read.
    while (restored->ParameterAt(kFilterMode)->LoadValue() != c.filterMode) std::this_thread::yield();
    {
      IScopedLock lock(&restored->instanceLock);
      EXPECT_TRUE(restored->firHandover.Pending()) << "the kernels were built under the lock";
      EXPECT_TRUE(platform::WaitFor([&] { return returned.load(); })) << "the load waits for the lock";
      EXPECT_TRUE(restored->firHandover.ReadyForNewest()) << "the load returned without the kernels";
    }
    host.join();
    ASSERT_GT(loaded, 0);

    PellinorPtr built = MakeAt(kRate);
    built->SetActive(true);
    {
      IScopedLock lock(&built->instanceLock);
      ASSERT_GT(built->ReadState(&state, 0), 0);
    }
    ASSERT_FALSE(built->firHandover.Pending()) << "built in the call";
    EXPECT_EQ(restored->latency.load(), built->latency.load());
    const Channels heard = RunBlocks(*restored, noise, 2, 512), expected = RunBlocks(*built, noise, 2, 512);
    EXPECT_FALSE(restored->firHandover.Pending()) << "taken up by the first block";
    for (int ch = 0; ch < 2; ++ch)
      for (size_t i = 0; i < noise[0].size(); ++i) ASSERT_EQ(heard[ch][i], expected[ch][i]) << ch << ", " << i;
  }
}

// "OS Mode" changed back to back (the chain taken back not yet reset by the background tick), with
// the tick between the changes, or with it on a thread of its own meanwhile: the output is that of
// an instance set up at the new factor from the start.
TEST_F(PellinorEngine, AnOsChangePlaysAsAFreshInstanceAtTheNewFactor) {
  enum Tick { kNone, kBetween, kOwnThread };
  const Channels noise{Noise(1024, 21), Noise(1024, 22)}, probe{Noise(4096, 23), Noise(4096, 24)};
  auto configure = [](Pellinor& plugin, int os) {
    SetBand(plugin, 0, 0, 1000, 9, 1);
    Set(plugin, kOsMode, os);
    Settle(plugin);
  };
  PellinorPtr plugin = MakeAt(kRate);
  configure(*plugin, 0);
  for (int os : {1, 2}) {
    PellinorPtr fresh = MakeAt(kRate);
    configure(*fresh, os);
    const Channels expected = RunBlocks(*fresh, probe, 2, 512);
    for (Tick tick : {kNone, kBetween, kOwnThread}) {
      SCOPED_TRACE(testing::Message() << (1 << os) << "x, tick " << tick);
      std::atomic<bool> ticking{tick == kOwnThread};
      std::thread ticker([&] {
        while (ticking.load()) plugin->HelperThreadTick();
      });
      for (int step : {os, 0, os, 0}) {
        if (tick == kBetween) plugin->HelperThreadTick();
        Set(*plugin, kOsMode, step);
        RunBlocks(*plugin, noise, 2, 512);
      }
      if (tick == kBetween) plugin->HelperThreadTick();
      Set(*plugin, kOsMode, os);
      const Channels out = RunBlocks(*plugin, probe, 2, 512);
      ticking.store(false);
      ticker.join();
      // The chains convolve in floats, where samples of two instances that differ by double
      // rounding may round to neighbouring floats: measured up to 4.5e-8 of full scale (-147 dB).
      for (int c = 0; c < 2; ++c)
        for (size_t i = 0; i < probe[0].size(); ++i)
          ASSERT_NEAR(out[c][i], expected[c][i], 2e-7) << "channel " << c << ", sample " << i;
    }
  }
}

TEST_F(PellinorEngine, AnImpulseInFlightWhenNewKernelsArriveComesOutOnceAtTheLatency) {
  // Kernels of a new size arrive in convolvers that have seen none of the input before them: the
  // dry signal must carry what it holds until their output is whole.
  struct Case {
    int mode;
    long before;  // the impulse's place relative to the block the kernels arrive with
  };
  const Case cases[] = {{4, -1500}, {4, -6000}, {4, 100}, {1, -1000}, {6, -10000}};
  constexpr size_t kBlock = 512, kArrival = 64 * kBlock;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << kFilterModes[c.mode] << ", impulse at " << c.before);
    PellinorPtr plugin = MakeAt(kRate, int(kBlock));
    // Kernels come only when this test builds them, after the change made while blocks run.
    plugin->editor->StopIdleThread();
    RunBlocks(*plugin, {std::vector<double>(kBlock), std::vector<double>(kBlock)}, 2, int(kBlock));
    Set(*plugin, kFilterMode, c.mode);
    const size_t latency = size_t(plugin->pluginLatency);
    const size_t at = size_t(long(kArrival) + c.before), n = kArrival + latency + 2 * kBlock;
    const std::vector<double> impulse = Impulse(n, at, 1.0);
    const std::vector<double> head(impulse.begin(), impulse.begin() + long(kArrival));
    const std::vector<double> tail(impulse.begin() + long(kArrival), impulse.end());
    Channels out = RunBlocks(*plugin, {head, head}, 2, int(kBlock));
    ASSERT_TRUE(plugin->fir.awaitingKernels);
    AwaitKernels(*plugin);
    const Channels rest = RunBlocks(*plugin, {tail, tail}, 2, int(kBlock));
    ASSERT_FALSE(plugin->fir.awaitingKernels);
    out[0].insert(out[0].end(), rest[0].begin(), rest[0].end());
    ASSERT_EQ(out[0].size(), n);
    EXPECT_NEAR(out[0][at + latency], 1.0, 1e-6);
    out[0][at + latency] = 0;
    EXPECT_LT(MaxAbs(out[0]), 1e-7);  // the float spectra's rounding: up to 1.4e-8 measured
  }
}

TEST_F(PellinorEngine, FennickLiteFastTakesBackALiftOfSixDecibels) {
  const size_t n = size_t(4 * kRate);
  const std::vector<double> noise = Noise(n, 4, 0.1);
  auto run = [&](int matcher) {
    PellinorPtr plugin = MakeAt(kRate);
    // A steep shelf that lifts nearly the whole band: twice the amplitude below 23 kHz.
    SetBand(*plugin, 0, 12, 23000, 6.0206, 0.7, 15);
    Set(*plugin, kFennickLiteMode, matcher);
    Settle(*plugin);
    return RunBlocks(*plugin, {noise, noise}, 2, 512)[0];
  };
  auto rmsDb = [&](const std::vector<double>& x) {
    double sum = 0;
    for (size_t i = n / 2; i < n; ++i) sum += x[i] * x[i];
    return 10 * std::log10(sum / double(n / 2));
  };
  const std::vector<double> lifted = run(0), matched = run(1);
  double input = 0;
  for (size_t i = n / 2; i < n; ++i) input += noise[i] * noise[i];
  const double lift = rmsDb(lifted) - 10 * std::log10(input / double(n / 2));
  EXPECT_NEAR(lift, 6.0, 0.5);
  // 6 dB for each doubling: the gain answers the measured lift.
  EXPECT_NEAR(rmsDb(matched) - rmsDb(lifted), -lift * 6.0 / (20 * std::log10(2.0)), 0.2);
}

// The IEC 61672-1 A curve in dB.
double AWeightingDb(double f) {
  const double f2 = f * f;
  const double ra = (148693636.0 * f2 * f2) /
                    ((f2 + 20.598997 * 20.598997) *
                     std::sqrt((f2 + 107.65265 * 107.65265) * (f2 + 737.86223 * 737.86223)) * (f2 + 148693636.0));
  return 20 * std::log10(ra) + 2.0;
}

TEST_F(PellinorEngine, FactoryPresetsAsCurves) {
  const size_t n = 65536;
  auto responseOf = [&](const char* name) {
    PellinorPtr plugin = MakeAt(kRate);
    EXPECT_TRUE(plugin->SelectPresetByName(name)) << name;
    Settle(*plugin);
    return ImpulseResponse(*plugin, n);
  };
  {
    SCOPED_TRACE("Track:A-Weighting");
    const std::vector<double> h = responseOf("Track:A-Weighting");
    for (double f : {31.5, 63.0, 125.0, 250.0, 500.0, 1000.0, 2000.0, 4000.0, 8000.0})
      EXPECT_NEAR(ResponseDb(h, 0, n, f, kRate), AWeightingDb(f), 0.5) << f;
  }
  {
    SCOPED_TRACE("Track:Hum 50Hz");
    const std::vector<double> h = responseOf("Track:Hum 50Hz");
    for (double f : {50.0, 100.0, 150.0, 200.0}) EXPECT_LT(ResponseDb(h, 0, n, f, kRate), -40.0) << f;
  }
  {
    SCOPED_TRACE("Master:Telephone");
    const std::vector<double> h = responseOf("Master:Telephone");
    for (double f = 400; f <= 3000; f *= 1.1) EXPECT_NEAR(ResponseDb(h, 0, n, f, kRate), 0.0, 3.0) << f;
    for (double f : {100.0, 8000.0}) EXPECT_LT(ResponseDb(h, 0, n, f, kRate), -20.0) << f;
  }
}

TEST_F(PellinorEngine, AnyBlockLengthsGiveWhatOneLongBlockGives) {
  const size_t n = 30000;
  const Channels in{Noise(n, 5), Noise(n, 6)};
  for (int os : {0, 1}) {
    for (int mode : {0, 5}) {
      SCOPED_TRACE(testing::Message() << kFilterModes[mode] << " at " << (1 << os) << "x");
      // The pieces' host announced shorter blocks than it sends: the buffers grow in the block.
      auto make = [&](int announced) {
        PellinorPtr plugin = MakeAt(kRate, announced);
        Set(*plugin, kOsMode, os);
        Set(*plugin, kFilterMode, mode);
        SetBand(*plugin, 0, 0, 700, 8, 1.5);
        SetBand(*plugin, 1, 10, 90, 0, 0.9, 3, 3);
        Settle(*plugin);
        return plugin;
      };
      PellinorPtr whole = make(8192), pieces = make(512);
      const Channels expected = RunBlocks(*whole, in, 2, 8192);
      Channels got(2, std::vector<double>(n));
      std::mt19937 random(7);
      std::uniform_int_distribution<int> length(1, 4096);
      for (size_t t = 0; t < n;) {
        const size_t frames = std::min(size_t(length(random)), n - t);
        double* i[2] = {const_cast<double*>(in[0].data()) + t, const_cast<double*>(in[1].data()) + t};
        double* o[2] = {got[0].data() + t, got[1].data() + t};
        pieces->ProcessDoubleBlock(i, 2, o, 2, int(frames));
        t += frames;
      }
      for (int c = 0; c < 2; ++c)
        for (size_t i = 0; i < n; ++i) ASSERT_NEAR(got[c][i], expected[c][i], 1e-12) << c << " " << i;
    }
  }
}

// A 32-bit host's input is made finite by its conversion, a 64-bit host's by the block's own copy
// (here in place): both give the same bits, NaNs and infinities in the input included.
TEST_F(PellinorEngine, A32BitHostHearsWhatA64BitHostHearsWhateverTheInputHolds) {
  constexpr int n = 3000, kBlock = 300;
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN(), kInf = std::numeric_limits<float>::infinity();
  std::vector<float> in32[2];
  for (int c = 0; c < 2; ++c) {
    const std::vector<double> noise = Noise(n, 11 + unsigned(c));
    in32[c].assign(noise.begin(), noise.end());
  }
  in32[0][100] = kNaN;
  in32[1][317] = kInf;
  in32[0][1500] = -kInf;
  in32[1][1500] = kNaN;
  in32[1][2999] = -0.0f;
  for (int mode : {0, 4}) {
    SCOPED_TRACE(kFilterModes[mode]);
    auto make = [&] {
      PellinorPtr plugin = MakeAt(kRate);
      Set(*plugin, kFilterMode, mode);
      SetBand(*plugin, 0, 0, 700, 8, 1.5);
      SetBand(*plugin, 1, 10, 90, 0, 0.9, 3, 3);
      Settle(*plugin);
      return plugin;
    };
    PellinorPtr narrow = make(), wide = make();
    std::vector<float> out32[2] = {std::vector<float>(n), std::vector<float>(n)};
    std::vector<double> io[2] = {{in32[0].begin(), in32[0].end()}, {in32[1].begin(), in32[1].end()}};
    for (int t = 0; t < n; t += kBlock) {
      float* i[2] = {in32[0].data() + t, in32[1].data() + t};
      float* o[2] = {out32[0].data() + t, out32[1].data() + t};
      ASSERT_TRUE(narrow->ProcessFloatBlock(i, 2, o, 2, kBlock));
      double* d[2] = {io[0].data() + t, io[1].data() + t};
      ASSERT_TRUE(wide->ProcessDoubleBlock(d, 2, d, 2, kBlock));
    }
    for (int c = 0; c < 2; ++c) {
      std::vector<float> expected(n);
      DoubleToFloat(expected.data(), io[c].data(), n);
      for (int k = 0; k < n; ++k) {
        ASSERT_TRUE(std::isfinite(out32[c][size_t(k)])) << c << " " << k;
        ASSERT_EQ(std::bit_cast<uint32_t>(out32[c][size_t(k)]), std::bit_cast<uint32_t>(expected[size_t(k)]))
            << c << " " << k;
      }
    }
  }
}

// A change of the meters' channels, and one of the latency, restart the input meters' delay
// silent: nothing heard before either comes out of it, at any later length.
TEST_F(PellinorEngine, TheInputMeterDelayRestartsSilentAfterAMeterChannelOrLatencyChange) {
  PellinorPtr plugin = MakeAt(kRate);
  ExpectInputMeterDelayRestartsSilent(*plugin, kFilterMode, 5, kMainMeterChannelMode, 1, AwaitKernels);
}

TEST_F(PellinorEngine, RandomValuesEvery32SamplesKeepTheOutputFinite) {
  PellinorPtr plugin = MakeAt(kRate, 32);
  std::mt19937 random(8);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const Channels in{Noise(32, 9), Noise(32, 10)};
  for (int step = 0; step < 400; ++step) {
    for (int k = 0; k < 6; ++k) {
      // The bands, the filter and oversampling modes, phase, matcher and output gain.
      const int index = step % 50 == 0 ? (k % 2 ? kOsMode : kFilterMode)
                        : k < 4        ? kFilterActive + int(unit(random) * 96)
                                       : kPhase + int(unit(random) * 2);
      plugin->SetParameterFromHost(index, unit(random));
    }
    const Channels out = RunBlocks(*plugin, in, 2, 32);
    for (const auto& channel : out)
      for (double v : channel) ASSERT_TRUE(std::isfinite(v)) << step;
  }
}

// Every band type at the ends of frequency (10 Hz to 48 kHz, far above the Nyquist frequency
// here), gain and Q at its steepest slope, at each factor of the lowest rates a host offers:
// only finite numbers come out ("A - Flat Tilt" kept a shelf at 10.5 kHz, above the Nyquist frequency of
// 11.025 and 16 kHz, whose design ran away).
TEST_F(PellinorEngine, EveryBandTypeStaysFiniteAtTheLowestRatesAndEachFactor) {
  const product_signals::BandTypeTrial trials[] = {
      {BandParam(0, kFilterType),
       {BandParam(0, kFilterFreq), BandParam(0, kFilterGain), BandParam(0, kFilterQ)},
       {{BandParam(0, kFilterActive), 1}, {BandParam(0, kFilterSlope), 15}}}};
  product_signals::ExpectEveryBandTypeFinite<Pellinor>(trials, kOsMode, product_signals::kLowHostRates);
}

}  // namespace
