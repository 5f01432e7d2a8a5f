// Morvane's audio path measured with signals through the recording wrapper: latency against the
// delay of an impulse in every mode, the bands' effect on the detection, the side chain, the
// channel routing, the monitors, meters, level match and delta, block-length independence and
// the processing mode while rendering offline.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/core/IScopedLock.h"
#include "framework/core/testing/HostCall.h"
#include "framework/graphics/core/IGraphics.h"
#include "platform/os/testing/WaitFor.h"
#include "products/Morvane/MorvaneRouting.h"
#include "products/Morvane/tests/MorvaneSignals.h"

namespace {

using namespace morvane;
using namespace morvane_signals;

class MorvaneProcess : public MorvaneTest {
 public:
  static MorvanePtr MakeAt(double rate, int block) {
    MorvanePtr plugin = Make();
    plugin->IFxWrapper::Setup(rate, block);
    return plugin;
  }
  // The latency the host hears of: the processing records it, the editor's tick reports it. The
  // editor's own idle thread may be the one that reports it, and a tick that finds the lock held
  // leaves the change to it; the report is recorded under the lock, so taking the lock once the
  // figure has changed waits for the record.
  static void ReportPending(Morvane& plugin) {
    platform::WaitFor([&] {
      plugin.HelperThreadTick();
      return plugin.latency == plugin.requestedLatency;
    });
    IScopedLock lock(&plugin.instanceLock);
  }
  static void ActivateBand(Morvane& plugin, int band, int type, double frequency, double gain, double q) {
    Set(plugin, BandParam(band, kFilterType), type);
    Set(plugin, BandParam(band, kFilterFreq), frequency);
    Set(plugin, BandParam(band, kFilterGain), gain);
    Set(plugin, BandParam(band, kFilterQ), q);
    Set(plugin, BandParam(band, kFilterActive), 1);
  }
};

struct Mode {
  int osMode;
  int quality;
};

std::vector<Mode> EveryMode() {
  std::vector<Mode> modes;
  for (int os = 0; os <= 2; ++os)
    for (int q = 0; q <= 4; ++q) modes.push_back({os, q});
  return modes;
}

std::string Name(const Mode& m) { return "OS Mode " + std::to_string(m.osMode) + " quality " + std::to_string(m.quality); }

TEST_F(MorvaneProcess, ReportedLatencyIsTheDelayOfAnImpulseAndBypassMonitorAndDeltaStayAligned) {
  for (const Mode& mode : EveryMode()) {
    SCOPED_TRACE(Name(mode));
    MorvanePtr plugin = MakeAt(48000, 512);
    const int first = plugin->latency;
    Set(*plugin, kOsMode, mode.osMode);
    Set(*plugin, kVrdQuality, mode.quality);
    const int latency = plugin->latencySamples;
    ASSERT_GT(latency, 0);
    if (mode.osMode == 0) {
      EXPECT_EQ(latency, 768 << mode.quality);
    }
    const size_t at = 100, n = at + size_t(latency) + 2048;

    // The processed path: a quiet impulse stays below the threshold, so the gains are unity.
    const Channels impulse{Impulse(n, at, 0.01), Impulse(n, at, 0.01)};
    Channels out = RunBlocks(*plugin, impulse, 2, 512);
    EXPECT_TRUE(ImpulseAt(out[0], at + size_t(latency)));
    EXPECT_TRUE(ImpulseAt(out[1], at + size_t(latency)));
    EXPECT_EQ(plugin->requestedLatency, latency);
    ReportPending(*plugin);
    EXPECT_EQ(plugin->latency, latency);
    // The host hears of a latency other than the one it read first, and of no other.
    const std::vector<HostCall> reports = plugin->CallsOf(HostCallKind::ChangeLatency);
    if (latency == first) {
      EXPECT_TRUE(reports.empty());
    } else {
      ASSERT_FALSE(reports.empty());
      EXPECT_EQ(reports.back().index, latency);
    }

    // Bypass through the framework's delay line of the reported latency.
    plugin->bypassed = true;
    out = RunBlocks(*plugin, impulse, 2, 512);
    EXPECT_TRUE(ImpulseAt(out[0], at + size_t(latency)));
    EXPECT_DOUBLE_EQ(out[0][at + size_t(latency)], 0.01);
    plugin->bypassed = false;

    // The side-chain monitor: the (unfiltered) detector exactly one latency late.
    Set(*plugin, kScMonitorToggle, 1);
    out = RunBlocks(*plugin, impulse, 2, 512);
    EXPECT_TRUE(ImpulseAt(out[1], at + size_t(latency)));
    EXPECT_DOUBLE_EQ(out[1][at + size_t(latency)], 0.01);
    Set(*plugin, kScMonitorToggle, 0);

    // Delta: the aligned input less the output; with the engine's unit gains a tone cancels.
    Set(*plugin, kAb, 1);
    Set(*plugin, kDeltaMonitor, 1);
    const size_t tail = size_t(latency) + 4096;
    const Channels tone{Tone(tail + 4800, 1000, 0.1), Tone(tail + 4800, 1000, 0.1)};
    out = RunBlocks(*plugin, tone, 2, 512);
    EXPECT_LT(Amplitude(out[0], tail, 1000), 0.1 * 0.01);
  }
}

TEST_F(MorvaneProcess, ABandThatRaisesTheDetectorCutsAToneInItsRegionAndLeavesTheRest) {
  for (int osMode : {0, 1}) {
    SCOPED_TRACE(osMode);
    // Both tones well below the threshold until the band raises the detector at 1 kHz.
    const size_t n = 48000;
    const Channels input{Sum(Tone(n, 1000, 0.01), Tone(n, 8000, 0.01)), Sum(Tone(n, 1000, 0.01), Tone(n, 8000, 0.01))};
    MorvanePtr flat = MakeAt(48000, 512);
    Set(*flat, kOsMode, osMode);
    const Channels reference = RunBlocks(*flat, input, 2, 512);

    MorvanePtr cut = MakeAt(48000, 512);
    Set(*cut, kOsMode, osMode);
    ActivateBand(*cut, 6, 0, 1000, 30, 4);  // "A-Peak" at 1 kHz: 30 dB more sensitive there
    const Channels out = RunBlocks(*cut, input, 2, 512);
    const size_t from = n / 2;
    for (int c = 0; c < 2; ++c) {
      const double near = Amplitude(out[c], from, 1000) / Amplitude(reference[c], from, 1000);
      const double far = Amplitude(out[c], from, 8000) / Amplitude(reference[c], from, 8000);
      EXPECT_LT(20 * std::log10(near), -3.0);
      EXPECT_NEAR(20 * std::log10(far), 0.0, 0.5);
      EXPECT_NEAR(20 * std::log10(Amplitude(reference[c], from, 8000) / 0.01), 0.0, 0.1);
    }
  }
}

TEST_F(MorvaneProcess, TheSideChainToggleMovesDetectionToTheSideChainInputs) {
  const size_t n = 48000, from = n / 2;
  const std::vector<double> quiet = Tone(n, 1000, 0.001), loud = Tone(n, 1000, 0.9), silence(n, 0.0);
  struct Case {
    int scToggle;
    const std::vector<double>* main;
    const std::vector<double>* sideChain;
    bool reduced;
  };
  const Case cases[] = {
      {0, &loud, &silence, true},  // the main input detects itself
      {1, &loud, &silence, false},  // a silent side chain reduces nothing
      {1, &quiet, &loud, true},     // a loud side chain reduces a quiet main input
      {0, &quiet, &loud, false},    // unless detection stays on the main input
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scToggle);
    MorvanePtr plugin = MakeAt(48000, 512);
    Set(*plugin, kVrdThreshold, -20);
    Set(*plugin, kScToggle, c.scToggle);
    const Channels out = RunBlocks(*plugin, {*c.main, *c.main, *c.sideChain, *c.sideChain}, 2, 512);
    const double change = 20 * std::log10(Amplitude(out[0], from, 1000) / Amplitude(*c.main, from, 1000));
    if (c.reduced) {
      EXPECT_LT(change, -3.0);
    } else {
      EXPECT_NEAR(change, 0.0, 0.5);
    }
  }
}

TEST_F(MorvaneProcess, OversampledASideChainSwitchedOnPlaysAsIfItsChainsHadRunOnTheMainPair) {
  // Detection on the main pair, then on a side chain of its own: bit for bit what a side chain
  // that was on throughout gives when fed the main pair until then, at each factor.
  const size_t n = 24000, half = n / 2;
  const Channels main{Noise(n, 21, 0.5), Noise(n, 22, 0.5)};
  const Channels side{Tone(n, 3000, 0.9), Tone(n, 500, 0.9)};
  auto part = [](const Channels& x, size_t from, size_t to) {
    Channels y;
    for (const std::vector<double>& c : x) y.emplace_back(c.begin() + long(from), c.begin() + long(to));
    return y;
  };
  for (int osMode : {1, 2}) {
    SCOPED_TRACE(osMode);
    auto played = [&](bool onThroughout) {
      MorvanePtr plugin = MakeAt(48000, 512);
      Set(*plugin, kOsMode, osMode);
      Set(*plugin, kVrdThreshold, -30);
      Set(*plugin, kScToggle, onThroughout);
      const Channels& early = onThroughout ? main : side;
      Channels out = RunBlocks(*plugin, part({main[0], main[1], early[0], early[1]}, 0, half), 2, 512);
      Set(*plugin, kScToggle, 1);
      const Channels late = RunBlocks(*plugin, part({main[0], main[1], side[0], side[1]}, half, n), 2, 512);
      for (int c = 0; c < 2; ++c) out[size_t(c)].insert(out[size_t(c)].end(), late[size_t(c)].begin(), late[size_t(c)].end());
      return out;
    };
    const Channels switched = played(false), throughout = played(true);
    for (int c = 0; c < 2; ++c)
      for (size_t i = 0; i < n; ++i) ASSERT_EQ(switched[size_t(c)][i], throughout[size_t(c)][i]) << c << " at " << i;
  }
}

TEST_F(MorvaneProcess, EveryRowOfTheRoutingTable) {
  struct Row {
    bool sc;
    int inputs, outputs;
    ChannelRoute route;
  };
  const Row rows[] = {
      {false, 2, 2, {{0, 1}, {0, 1}}}, {false, 3, 2, {{0, 1}, {0, 1}}}, {false, 4, 2, {{0, 1}, {0, 1}}},
      {false, 1, 2, {{0, 0}, {0, 0}}}, {false, 2, 1, {{0, 0}, {0, 0}}}, {false, 1, 1, {{0, 0}, {0, 0}}},
      {false, 4, 1, {{0, 0}, {0, 0}}}, {true, 2, 1, {{0, 0}, {1, 1}}},  {true, 2, 2, {{0, 1}, {0, 1}}},
      {true, 3, 2, {{0, 1}, {2, 2}}},  {true, 4, 2, {{0, 1}, {2, 3}}},  {true, 3, 1, {{0, 1}, {0, 1}}},
      {true, 4, 1, {{0, 1}, {0, 1}}},  {true, 1, 2, {{0, 0}, {0, 0}}},  {true, 1, 1, {{0, 0}, {0, 0}}},
  };
  const size_t n = 8192;
  const Channels inputs{Noise(n, 1), Noise(n, 2), Noise(n, 3), Noise(n, 4)};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.sc) + " " + std::to_string(row.inputs) + "-" + std::to_string(row.outputs));
    const ChannelRoute route = SelectChannels(row.sc, row.inputs, row.outputs);
    EXPECT_EQ(route.main[0], row.route.main[0]);
    EXPECT_EQ(route.main[1], row.route.main[1]);
    EXPECT_EQ(route.sideChain[0], row.route.sideChain[0]);
    EXPECT_EQ(route.sideChain[1], row.route.sideChain[1]);

    // Heard through the plug-in: the engine bypassed by "AB" gives the main pair one latency
    // late, the side-chain monitor the detector pair (mean of both on one output).
    const Channels connected(inputs.begin(), inputs.begin() + row.inputs);
    for (bool monitor : {false, true}) {
      MorvanePtr plugin = MakeAt(48000, 512);
      Set(*plugin, kScToggle, row.sc);
      Set(*plugin, kAb, 1);
      Set(*plugin, kScMonitorToggle, monitor);
      const size_t latency = size_t(plugin->latencySamples);
      const Channels out = RunBlocks(*plugin, connected, row.outputs, 512);
      const int* heard = monitor && row.sc ? row.route.sideChain : row.route.main;
      for (size_t i = latency; i < n; i += 97) {
        const double left = inputs[size_t(heard[0])][i - latency], right = inputs[size_t(heard[1])][i - latency];
        if (row.outputs == 1) {
          EXPECT_NEAR(out[0][i], monitor ? 0.5 * (left + right) : right, 1e-9) << i;
        } else {
          EXPECT_NEAR(out[0][i], left, 1e-9) << i;
          EXPECT_NEAR(out[1][i], right, 1e-9) << i;
        }
      }
    }
  }
}

TEST_F(MorvaneProcess, AMonoOutputCarriesTheMonitorOfBothChannels) {
  // A band on the left detector only: the two monitor channels differ, one output hears both.
  const size_t n = 8192;
  const std::vector<double> x = Noise(n, 9);
  MorvanePtr plugin = MakeAt(48000, 512);
  ActivateBand(*plugin, 0, 1, 2000, 0, 0.7);  // "A-Low Cut"
  Set(*plugin, BandParam(0, kFilterSource), 1);
  Set(*plugin, kScMonitorToggle, 1);
  const Channels mono = RunBlocks(*plugin, {x}, 1, 512);
  MorvanePtr stereo = MakeAt(48000, 512);
  ActivateBand(*stereo, 0, 1, 2000, 0, 0.7);
  Set(*stereo, BandParam(0, kFilterSource), 1);
  Set(*stereo, kScMonitorToggle, 1);
  const Channels pair = RunBlocks(*stereo, {x, x}, 2, 512);
  double difference = 0;
  for (size_t i = 0; i < n; ++i) {
    EXPECT_NEAR(mono[0][i], 0.5 * (pair[0][i] + pair[1][i]), 1e-12);
    difference = std::max(difference, std::fabs(pair[0][i] - pair[1][i]));
  }
  EXPECT_GT(difference, 0.01);
}

TEST_F(MorvaneProcess, BlocksOfAnyLengthGiveTheOutputOfOneLongBlock) {
  const size_t n = 30000;
  const Channels input{Noise(n, 5, 0.5), Noise(n, 6, 0.5), Noise(n, 7, 0.5), Noise(n, 8, 0.5)};
  for (int osMode : {0, 1, 2}) {
    SCOPED_TRACE(osMode);
    auto configured = [&](int block) {
      MorvanePtr plugin = MakeAt(48000, block);
      Set(*plugin, kOsMode, osMode);
      Set(*plugin, kVrdThreshold, -25);
      Set(*plugin, kScToggle, 1);
      Set(*plugin, kFilterMode, 1);
      ActivateBand(*plugin, 3, 0, 500, 12, 1);
      return plugin;
    };
    MorvanePtr whole = configured(int(n));
    const Channels reference = RunBlocks(*whole, input, 2, int(n));
    // The last one is longer than the 512 frames declared: the host grows its block.
    for (int block : {1, 7, 64, 512, 4096, 1500}) {
      SCOPED_TRACE(block);
      MorvanePtr plugin = configured(block == 1500 ? 512 : block);
      const Channels out = RunBlocks(*plugin, input, 2, block);
      for (int c = 0; c < 2; ++c) {
        double error = 0;
        for (size_t i = 0; i < n; ++i) error = std::max(error, std::fabs(out[c][i] - reference[c][i]));
        EXPECT_LT(error, 1e-12) << c;
      }
    }
  }
}

TEST_F(MorvaneProcess, ABlockLongerThanTheProcessingSlicesIsProcessedWhole) {
  const size_t n = size_t(3 * Morvane::kSliceFrames + 17);
  MorvanePtr plugin = MakeAt(48000, 512);
  Set(*plugin, kAb, 1);
  const Channels input{Noise(n, 3), Noise(n, 4)};
  RunBlocks(*plugin, {std::vector<double>(1, 0.0), std::vector<double>(1, 0.0)}, 2, 1);  // connects both pairs
  plugin->IFxWrapper::Setup(48000, 512);  // and starts again
  std::vector<double> left(n, 7.0), right(n, 7.0);  // stale values must not survive
  double* in[2] = {const_cast<double*>(input[0].data()), const_cast<double*>(input[1].data())};
  double* out[2] = {left.data(), right.data()};
  {
    // As the framework calls it: the editor's background tick may be reporting the latency.
    IScopedLock lock(&plugin->instanceLock);
    plugin->ProcessAudioBlock(in, out, int(n));
  }
  const size_t latency = size_t(plugin->latencySamples);
  for (size_t i = 0; i < n; ++i) EXPECT_NEAR(left[i], i < latency ? 0.0 : input[0][i - latency], 1e-12) << i;
}

TEST_F(MorvaneProcess, LevelMatchOnSilenceStaysFiniteAndStaysWithinTwelveDecibels) {
  const size_t n = 96000, from = 72000;
  const Channels silence{std::vector<double>(n, 0.0), std::vector<double>(n, 0.0)};
  struct Case {
    double amplitude;
    double plain;     // the engine's change without the level match, dB
    double matched;   // with it
  };
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    MorvanePtr plugin = MakeAt(48000, 512);
    Set(*plugin, kFennickLiteMode, mode);
    Set(*plugin, kDeltaMonitor, 1);
    const Channels out = RunBlocks(*plugin, silence, 2, 512);
    for (double v : out[0]) ASSERT_TRUE(std::isfinite(v));
    EXPECT_TRUE(std::isfinite(plugin->mainMeters.meterB.envelopeReadout));
    // A deep reduction is made up by at most 12 dB; a slight one entirely.
    for (double amplitude : {0.9, 0.01}) {
      SCOPED_TRACE(amplitude);
      const Channels tone{Tone(n, 1000, amplitude), Tone(n, 1000, amplitude)};
      MorvanePtr plain = MakeAt(48000, 512);
      Set(*plain, kVrdThreshold, -20);
      const double reduced = 20 * std::log10(Amplitude(RunBlocks(*plain, tone, 2, 512)[0], from, 1000) / amplitude);
      MorvanePtr matched = MakeAt(48000, 512);
      Set(*matched, kVrdThreshold, -20);
      Set(*matched, kFennickLiteMode, mode);
      const double level = 20 * std::log10(Amplitude(RunBlocks(*matched, tone, 2, 512)[0], from, 1000) / amplitude);
      if (reduced < -12) {
        EXPECT_NEAR(level, reduced + 12, 0.5);
      } else {
        EXPECT_LT(reduced, -0.5);
        EXPECT_NEAR(level, 0.0, 0.2);
      }
    }
  }
}

TEST_F(MorvaneProcess, OutputGainAndMetersFollowTheirSettings) {
  const size_t n = 24000;
  const Channels tone{Tone(n, 1000, 0.0025), Tone(n, 1000, 0.005)};  // below the threshold
  {
    MorvanePtr plugin = MakeAt(48000, 512);
    Set(*plugin, kOutputGain, -6);
    Channels out = RunBlocks(*plugin, tone, 2, 512);
    EXPECT_NEAR(20 * std::log10(Amplitude(out[1], n / 2, 1000) / 0.005), -6.0, 0.05);
    Set(*plugin, kAb, 1);  // no gain while the equalisation is bypassed
    out = RunBlocks(*plugin, tone, 2, 512);
    EXPECT_NEAR(Amplitude(out[1], n / 2, 1000), 0.005, 1e-8);
  }
  // "Out L/R" shows the left output on the first meter and the right one on the second; "Off"
  // leaves both untouched.
  MorvanePtr plugin = MakeAt(48000, 512);
  Set(*plugin, kMainMeterChannelMode, 2);
  RunBlocks(*plugin, tone, 2, 512);
  EXPECT_NEAR(plugin->mainMeters.meterA.envelopeReadout, 0.0025, 0.0002);
  EXPECT_NEAR(plugin->mainMeters.meterB.envelopeReadout, 0.005, 0.0004);
  // The editor gets the same in dB through the hand-over, the lamps dark.
  ASSERT_TRUE(plugin->meterHandover.Fetch());
  const Morvane::MeterReadings& shown = plugin->meterHandover.Current();
  EXPECT_NEAR(shown.levelDb[0], 20 * std::log10(0.0025), 0.8);
  EXPECT_NEAR(shown.levelDb[1], 20 * std::log10(0.005), 0.8);
  EXPECT_NEAR(shown.maximumDb[1], 20 * std::log10(0.005), 0.8);
  EXPECT_EQ(shown.clipLamp[0], 0.0);
  EXPECT_EQ(shown.clipLamp[1], 0.0);
  Set(*plugin, kMainMeterChannelMode, 5);
  RunBlocks(*plugin, tone, 2, 512);
  EXPECT_EQ(plugin->mainMeters.meterA.envelopeReadout, 0.0);
  EXPECT_EQ(plugin->mainMeters.meterB.envelopeReadout, 0.0);
}

TEST_F(MorvaneProcess, MeterSetsArriveAboutSixtyTimesASecondAndSurviveVeryLowRates) {
  for (double rate : {48000.0, 30.0}) {
    SCOPED_TRACE(rate);
    MorvanePtr plugin = MakeAt(rate, 64);
    const Channels input{Noise(4096, 1), Noise(4096, 2)};
    int rises = 0;
    for (int block = 0; block < 64; ++block) {
      RunBlocks(*plugin, {std::vector<double>(input[0].begin(), input[0].begin() + 64),
                    std::vector<double>(input[1].begin(), input[1].begin() + 64)},
          2, 64);
      rises += plugin->meterHandover.Fetch();
    }
    if (rate > 1000) {
      EXPECT_NEAR(rises, 64 * 64 * 60 / 48000.0, 1.0);
    } else {
      EXPECT_EQ(rises, 64);  // at least one sample per period
    }
    plugin->hostOffline = true;
    RunBlocks(*plugin, input, 2, 64);
    EXPECT_FALSE(plugin->meterHandover.Fetch()) << "nothing while rendering offline";
  }
}

// The latency follows the engine whatever the blocks between do: a quality change while the
// host bypasses the plug-in, or while no input is connected, is the latency from the next block.
TEST_F(MorvaneProcess, LatencyFollowsAQualityChangeMadeWhileBlocksDoNotProcess) {
  struct Case {
    const char* name;
    bool hostBypass;
  };
  for (const Case& c : {Case{"host bypass", true}, Case{"no input connected", false}}) {
    SCOPED_TRACE(c.name);
    MorvanePtr plugin = MakeAt(48000, 512);
    const Channels silence{std::vector<double>(512, 0.0), std::vector<double>(512, 0.0)};
    Set(*plugin, kVrdLinkQualityToRate, 1);
    Set(*plugin, kVrdQuality, 4);
    RunBlocks(*plugin, silence, 2, 512);
    ASSERT_EQ(plugin->latency, 12288);

    plugin->bypassed = c.hostBypass;
    Set(*plugin, kVrdQuality, 1);
    Set(*plugin, kOsMode, 2);
    Set(*plugin, kOsMode, 0);
    WaitForEngine(*plugin);
    std::vector<double> left(512), right(512);
    double* out[2] = {left.data(), right.data()};
    for (int block = 0; block < 2; ++block) {
      if (c.hostBypass) {
        RunBlocks(*plugin, silence, 2, 512);
      } else {
        ASSERT_TRUE(plugin->ProcessDoubleBlock(nullptr, 0, out, 2, 512));
      }
    }

    MorvanePtr fresh = MakeAt(48000, 512);
    Set(*fresh, kVrdLinkQualityToRate, 1);
    Set(*fresh, kVrdQuality, 1);
    EXPECT_EQ(plugin->latencySamples, fresh->latencySamples);
    EXPECT_EQ(plugin->latency, fresh->latencySamples);
    plugin->bypassed = false;
    const size_t at = 100, n = at + size_t(fresh->latencySamples) + 2048;
    const Channels impulse{Impulse(n, at, 0.01), Impulse(n, at, 0.01)};
    const Channels heard = RunBlocks(*plugin, impulse, 2, 512);
    EXPECT_TRUE(ImpulseAt(heard[0], at + size_t(plugin->latency.load())));
  }
}

// A processing-mode change while blocks run swaps in an engine built on the background tick:
// from then on the output is that of an instance made with the new setting, sample for sample.
TEST_F(MorvaneProcess, AfterAProcessingModeChangeWhileBlocksRunTheOutputIsThatOfAFreshInstance) {
  using Settings = std::vector<std::pair<int, double>>;
  struct Case {
    const char* name;
    Settings before, after;
  };
  const Case cases[] = {
      {"OS Mode off to 4x", {}, {{kOsMode, 2}}},
      {"OS Mode 4x to 2x", {{kOsMode, 2}}, {{kOsMode, 1}}},
      {"Vrd Quality Mode Normal to Ultra 2", {}, {{kVrdQuality, 4}}},
      {"Vrd Quality Mode Ultra 2 to Eco at 2x", {{kOsMode, 1}, {kVrdQuality, 4}}, {{kVrdQuality, 0}}},
      {"Link Quality to SRate on", {}, {{kVrdLinkQualityToRate, 1}}},
  };
  constexpr double kRate = 96000;
  const Settings dynamics = {{kVrdThreshold, -30}, {kVrdAttack, 5}, {kVrdSlope, 0}};
  auto apply = [](Morvane& plugin, const Settings& settings) {
    for (const auto& [index, plain] : settings) Set(plugin, index, plain);
  };
  const size_t n = 16384;
  const Channels signal{Sum(Noise(n, 3, 0.2), Tone(n, 1000, 0.5, kRate)), Noise(n, 4, 0.3)};
  const Channels silence{std::vector<double>(1024, 0.0), std::vector<double>(1024, 0.0)};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MorvanePtr changed = MakeAt(kRate, 512);
    apply(*changed, dynamics);
    ActivateBand(*changed, 0, 0, 1000, 12, 1);
    apply(*changed, c.before);
    RunBlocks(*changed, silence, 2, 512);
    const int before = changed->latency;
    apply(*changed, c.after);
    WaitForEngine(*changed);

    MorvanePtr fresh = MakeAt(kRate, 512);
    apply(*fresh, dynamics);
    ActivateBand(*fresh, 0, 0, 1000, 12, 1);
    apply(*fresh, c.before);
    apply(*fresh, c.after);
    ASSERT_NE(fresh->latencySamples, before);
    ReportPending(*changed);
    EXPECT_EQ(changed->latency, fresh->latencySamples);

    const Channels heard = RunBlocks(*changed, signal, 2, 512), expected = RunBlocks(*fresh, signal, 2, 512);
    ASSERT_GT(MaxAbs(expected[0]), 0.1);
    for (int channel = 0; channel < 2; ++channel) {
      double difference = 0;
      for (size_t i = 0; i < n; ++i) difference = std::max(difference, std::abs(heard[channel][i] - expected[channel][i]));
      EXPECT_LE(difference, 1e-12) << "channel " << channel;
    }
  }
}

// A call a host makes outside real time finishes what a change while blocks ran left to the
// background tick (here stopped, so that nothing else builds): once it returns the latency is the
// new engine's and the output that of an instance made with the new setting.
TEST_F(MorvaneProcess, ACallOutsideRealTimeBuildsTheEngineAChangeWhileBlocksRunAskedFor) {
  const Channels noise{Noise(1024, 7), Noise(1024, 8)}, probe{Noise(16384, 9), Noise(16384, 10)};
  for (const product_signals::OutsideRealTimeCall& call : product_signals::CallsOutsideRealTime(48000, 512)) {
    SCOPED_TRACE(call.name);
    MorvanePtr plugin = MakeAt(48000, 512);
    plugin->editor->StopIdleThread();
    ActivateBand(*plugin, 0, 0, 1000, 12, 1);
    RunBlocks(*plugin, noise, 2, 512);
    const int before = plugin->latencySamples;
    Set(*plugin, kOsMode, 1);
    Set(*plugin, kVrdQuality, 3);
    RunBlocks(*plugin, noise, 2, 512);
    ASSERT_EQ(plugin->latency.load(), before) << "the blocks run the engine they had";
    call.make(*plugin);
    EXPECT_FALSE(plugin->engineHandover.Pending());
    EXPECT_EQ(plugin->oversampling, 2);

    MorvanePtr fresh = MakeAt(48000, 512);
    ActivateBand(*fresh, 0, 0, 1000, 12, 1);
    Set(*fresh, kOsMode, 1);
    Set(*fresh, kVrdQuality, 3);
    EXPECT_EQ(plugin->latencySamples, fresh->latencySamples);
    EXPECT_EQ(plugin->latency.load(), fresh->latencySamples) << "what a host reads after the call";
    EXPECT_LE(product_signals::LargestDifferenceFromSilence(*plugin, *fresh, probe, 512), 1e-12);
  }
}

// The swap where the threads meet: an audio thread runs blocks while the host changes the modes,
// the background tick builds and swaps, and the editor reads the engine's read-outs.
TEST_F(MorvaneProcess, ProcessingModeChangesSwapInWhileAnAudioThreadRunsBlocks) {
  MorvanePtr plugin = MakeAt(48000, 256);
  Set(*plugin, kVrdThreshold, -40);
  const Channels noise{Noise(256, 5, 0.5), Noise(256, 6, 0.5)};
  std::atomic<bool> stop{false}, finite{true};
  std::atomic<int> blocks{0};
  std::thread audio([&] {
    std::vector<double> left(256), right(256);
    double* in[2] = {const_cast<double*>(noise[0].data()), const_cast<double*>(noise[1].data())};
    double* out[2] = {left.data(), right.data()};
    while (!stop.load()) {
      plugin->ProcessDoubleBlock(in, 2, out, 2, 256);
      for (double v : left) finite = finite && std::isfinite(v);
      ++blocks;
      std::this_thread::yield();
    }
  });
  const std::pair<int, double> changes[] = {{kOsMode, 2}, {kVrdQuality, 3}, {kOsMode, 1}, {kVrdLinkQualityToRate, 1}};
  for (const auto& [index, plain] : changes) {
    const int before = blocks.load();
    ASSERT_TRUE(platform::WaitFor([&] { return blocks.load() > before + 2; }));
    Set(*plugin, index, plain);
    WaitForEngine(*plugin);
    EXPECT_LE(plugin->GainReductionReadout(), 1.0);
  }
  stop = true;
  audio.join();
  EXPECT_TRUE(finite.load());
  EXPECT_EQ(plugin->oversampling, 2);
  ReportPending(*plugin);
  EXPECT_EQ(plugin->latency, plugin->latencySamples);
}

// While rendering offline a quality change reconfigures the engine at once (nothing waits for a
// render's block), so a render plays what it is set to however fast it runs; the oversampling
// factor stays the render's until the next reset.
TEST_F(MorvaneProcess, DuringAnOfflineRenderAQualityChangeAppliesAtOnceAndTheFactorAtTheNextReset) {
  MorvanePtr plugin = MakeAt(48000, 512);
  const int before = plugin->latencySamples;
  plugin->hostOffline = true;
  plugin->IFxWrapper::Setup(48000, 512);
  EXPECT_EQ(plugin->latencySamples, before);
  RunBlocks(*plugin, {std::vector<double>(512), std::vector<double>(512)}, 2, 512);
  Set(*plugin, kOsMode, 2);
  EXPECT_EQ(plugin->latencySamples, before);
  EXPECT_EQ(plugin->oversampling, 1);
  EXPECT_EQ(plugin->mirror.osMode, 2);
  Set(*plugin, kVrdQuality, 3);
  EXPECT_EQ(plugin->quality, 3);
  EXPECT_EQ(plugin->oversampling, 1);
  EXPECT_EQ(plugin->latencySamples, 6144) << "\"Ultra\" without oversampling";
  const Channels impulse{Impulse(8192, 10, 0.01), Impulse(8192, 10, 0.01)};
  const Channels out = RunBlocks(*plugin, impulse, 2, 512);
  EXPECT_EQ(plugin->latency.load(), 6144);
  EXPECT_TRUE(ImpulseAt(out[0], 10 + size_t(6144)));
  // The render is over: the next reset applies the factor.
  plugin->hostOffline = false;
  plugin->IFxWrapper::Setup(48000, 512);
  EXPECT_EQ(plugin->oversampling, 4);
  EXPECT_EQ(plugin->quality, 3);
  EXPECT_NE(plugin->latencySamples, 6144);
  // The offline settings of their own choose factor 1 and "Eco" while rendering.
  Set(*plugin, kOsModeOffline, 1);
  Set(*plugin, kVrdQualityOffline, 1);
  plugin->hostOffline = true;
  plugin->IFxWrapper::Setup(48000, 512);
  EXPECT_EQ(plugin->oversampling, 1);
  EXPECT_EQ(plugin->latencySamples, 768);
}

TEST_F(MorvaneProcess, TheAuditionPlaysTheDetectorThroughItsBandPassWithoutTheOutputGain) {
  const size_t n = 48000;
  const Channels input{Sum(Tone(n, 1000, 0.001), Tone(n, 6000, 0.001)), Sum(Tone(n, 1000, 0.001), Tone(n, 6000, 0.001))};
  MorvanePtr plugin = MakeAt(48000, 512);
  Set(*plugin, kOutputGain, -20);
  plugin->StartAudition(6000, 0);
  EXPECT_TRUE(plugin->auditionOn);
  Channels out = RunBlocks(*plugin, input, 2, 512);
  EXPECT_GT(Amplitude(out[0], n / 2, 6000), 0.0005);
  EXPECT_LT(Amplitude(out[0], n / 2, 1000), 0.0002);
  plugin->StopAudition();
  plugin->StartAudition(30000, 60);  // capped
  EXPECT_EQ(plugin->auditionFrequency, 22000.0);
  EXPECT_EQ(plugin->auditionGain, 30.0);
  plugin->StopAudition();
  out = RunBlocks(*plugin, input, 2, 512);
  EXPECT_NEAR(20 * std::log10(Amplitude(out[0], n / 2, 1000) / 0.001), -20, 0.1);
}

TEST_F(MorvaneProcess, SolosAHostSetsStayAlsoWhileTheButtonIsDown) {
  MorvanePtr plugin = MakeAt(48000, 512);
  // A host (or a state) sets the solos it carries.
  Set(*plugin, BandParam(0, kFilterSolo), 1);
  Set(*plugin, BandParam(4, kFilterSolo), 1);
  EXPECT_EQ(plugin->bands.solo[0], 1);
  EXPECT_EQ(plugin->bands.solo[4], 1);
  // A value sent while the button is down but outside the editor's own handling of it (a
  // host's automation then) is no click: the solos stay. The click is MorvaneBandEditing's.
  plugin->editor->mouseDown = true;
  plugin->SetParameterFromGUI(BandParam(2, kFilterSolo), 1.0);
  plugin->editor->mouseDown = false;
  for (int b = 0; b < kBands; ++b) EXPECT_EQ(plugin->bands.solo[b], b == 0 || b == 2 || b == 4 ? 1 : 0) << b;
  for (int b : {0, 2, 4}) Set(*plugin, BandParam(b, kFilterSolo), 0);
  for (int b = 0; b < kBands; ++b) EXPECT_EQ(plugin->bands.solo[b], 0);
}

TEST_F(MorvaneProcess, TheEqCurveSumsTheActiveBands) {
  MorvanePtr plugin = MakeAt(48000, 512);
  EXPECT_NEAR(Morvane::BandResponseCallback(plugin.get(), 1000, 0, -1), 0.0, 1e-9);
  ActivateBand(*plugin, 6, 0, 1000, 6, 1);
  ActivateBand(*plugin, 9, 0, 8000, -4, 1);
  EXPECT_NEAR(Morvane::BandResponseCallback(plugin.get(), 1000, 0, 6), 6.0, 0.05);
  EXPECT_NEAR(Morvane::BandResponseCallback(plugin.get(), 8000, 0, 9), -4.0, 0.05);
  const double sum = Morvane::BandResponseCallback(plugin.get(), 3000, 0, -1);
  EXPECT_NEAR(sum,
              Morvane::BandResponseCallback(plugin.get(), 3000, 0, 6) + Morvane::BandResponseCallback(plugin.get(), 3000, 0, 9),
              1e-9);
  Set(*plugin, BandParam(9, kFilterSolo), 1);
  EXPECT_NEAR(Morvane::BandResponseCallback(plugin.get(), 1000, 0, -1),
              Morvane::BandResponseCallback(plugin.get(), 1000, 0, 9), 1e-9);
}

}  // namespace

namespace {

TEST_F(MorvaneProcess, MonitorsInMidSideAndWithAbAndOutputGain) {
  const size_t n = 8192;
  const std::vector<double> x = Noise(n, 12), silence(n, 0.0);
  struct Case {
    int filterMode;
    int ab;
  };
  for (const Case& c : {Case{1, 0}, Case{0, 1}, Case{1, 1}}) {
    SCOPED_TRACE(std::to_string(c.filterMode) + " " + std::to_string(c.ab));
    MorvanePtr plugin = MakeAt(48000, 512);
    ActivateBand(*plugin, 2, 1, 3000, 0, 0.7);  // "A-Low Cut" on both channels
    Set(*plugin, kFilterMode, c.filterMode);
    Set(*plugin, kAb, c.ab);
    Set(*plugin, kOutputGain, -12);  // the monitor is heard without it
    Set(*plugin, kScMonitorToggle, 1);
    const Channels out = RunBlocks(*plugin, {x, silence}, 2, 512);
    const size_t latency = size_t(plugin->latencySamples);
    // A left-only input is heard on the left only, mid/side or not.
    EXPECT_LT(MaxAbs(out[1]), 1e-12);
    double unfiltered = 0;
    for (size_t i = latency; i < n; ++i) unfiltered = std::max(unfiltered, std::fabs(out[0][i] - x[i - latency]));
    if (c.ab) {
      EXPECT_LT(unfiltered, 1e-12);  // "AB" lets the detector through unfiltered
    } else {
      EXPECT_GT(unfiltered, 0.05);
    }
  }
}

TEST_F(MorvaneProcess, TheAnalysersAreFedOnlyWhileTheEditorIsOpenAndAsTheModeSays) {
  const size_t n = 2048;
  struct Case {
    int mode;
    int channels;
    bool fed;
  };
  const Case cases[] = {{0, 2, true}, {1, 2, true}, {2, 2, true}, {3, 2, true}, {4, 2, true},
                        {0, 1, true}, {1, 1, true}, {2, 1, false}, {3, 1, true}, {4, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " on " + std::to_string(c.channels));
    MorvanePtr plugin = MakeAt(48000, 512);
    Set(*plugin, kAnalyzerSource, c.mode);
    const Channels input(size_t(c.channels), Noise(n, 3));
    RunBlocks(*plugin, input, c.channels, 512);
    EXPECT_EQ(plugin->inputAnalyser.pending, 0);  // the editor is closed
    plugin->editorOpen = true;
    RunBlocks(*plugin, input, c.channels, 512);
    EXPECT_EQ(plugin->outputAnalyser.pending > 0, c.fed);
    EXPECT_EQ(plugin->inputAnalyser.pending > 0, c.fed);
    plugin->ProcessAnalysers();
    EXPECT_LT(plugin->outputAnalyser.pending, plugin->outputAnalyser.bins);
    plugin->editorOpen = false;
  }
}

TEST_F(MorvaneProcess, BandChangesRedesignWhatTheyTouch) {
  MorvanePtr plugin = MakeAt(48000, 512);
  // An inactive band: only its curve follows.
  Set(*plugin, BandParam(4, kFilterGain), 9);
  EXPECT_EQ(plugin->curveBank[0][4].gain, 9.0);
  EXPECT_NE(plugin->detectorBank[0][4].gain, 9.0);
  // Switched on, its processing filters are designed, at the processing rate.
  Set(*plugin, BandParam(4, kFilterActive), 1);
  EXPECT_NEAR(plugin->detectorBank[1][4].gain, 9.0, 0.01);  // the plain rate corrects the peak slightly
  EXPECT_NEAR(plugin->monitorBank[1][4].gain, 9.0, 0.01);
  // Values are rounded before they count as changes.
  Set(*plugin, BandParam(4, kFilterFreq), 250.0004);
  EXPECT_EQ(plugin->bands.frequency[4], 250.0);
  Set(*plugin, BandParam(4, kFilterFreq), 1234.5678);
  EXPECT_EQ(plugin->bands.frequency[4], 1234.568);
  Set(*plugin, kOsMode, 1);
  EXPECT_EQ(plugin->detectorBank[0][4].sampleRate, 96000.0);
  EXPECT_EQ(plugin->monitorBank[0][4].sampleRate, 48000.0);
  EXPECT_EQ(plugin->curveBank[0][4].sampleRate, 96000.0);
}

TEST_F(MorvaneProcess, ControlCodesWithoutTheMouseDoNothing) {
  MorvanePtr plugin = MakeAt(48000, 512);
  const Channels tone{Tone(4800, 1000, 0.5), Tone(4800, 1000, 0.5)};
  RunBlocks(*plugin, tone, 2, 512);
  const double level = plugin->mainMeters.meterB.envelopeReadout;
  ASSERT_GT(level, 0.0);
  for (int code : {kCodeLeftMaxText, kCodeLeftPeakLed, kCodeRightMaxText, kCodeRightPeakLed, kCodePreviousFilter,
                   kCodeNextFilter, kCodeAbCopy})
    plugin->ApplyParameterChange(code);
  EXPECT_EQ(plugin->mainMeters.meterB.envelopeReadout, level);
  EXPECT_EQ(plugin->mirror.currentFilterNr, 6);
  // Nor with the button down outside the editor's handling of the press (the presses are the
  // editor tests').
  plugin->editor->mouseDown = true;
  plugin->ApplyParameterChange(kCodeNextFilter);
  plugin->ApplyParameterChange(kCodeLeftPeakLed);
  plugin->editor->mouseDown = false;
  EXPECT_EQ(plugin->mirror.currentFilterNr, 6);
  EXPECT_EQ(plugin->mainMeters.meterB.envelopeReadout, level);
}

TEST_F(MorvaneProcess, LatencyReachesTheHostsThatWantItAtOnceFromTheParameterChange) {
  struct Case {
    const char* host;
    bool atOnce;
  };
  for (const Case& c : {Case{"PreSonus Studio One", true}, Case{"Fruity Loops", true}, Case{"Logic Pro", true},
                        Case{"Reaper", false}}) {
    SCOPED_TRACE(c.host);
    MorvanePtr plugin = MakeAt(48000, 512);
    plugin->SetHost(c.host, 0);
    plugin->ClearCalls();
    Set(*plugin, kVrdQuality, 3);
    const std::vector<HostCall> reports = plugin->CallsOf(HostCallKind::ChangeLatency);
    if (c.atOnce) {
      ASSERT_EQ(reports.size(), 1u);
      EXPECT_EQ(reports[0].index, 6144);
    } else {
      // At the latest the next block makes it the latency.
      RunBlocks(*plugin, {std::vector<double>(64, 0.0), std::vector<double>(64, 0.0)}, 2, 64);
      EXPECT_EQ(plugin->latency, 6144);
    }
  }
}

}  // namespace

namespace {

TEST_F(MorvaneProcess, WithoutAConnectedInputTheOutputsAreSilent) {
  MorvanePtr plugin = MakeAt(48000, 512);
  RunBlocks(*plugin, {Noise(4096, 1), Noise(4096, 2)}, 2, 512);
  std::vector<double> left(512, 3.0), right(512, 3.0);
  double* out[2] = {left.data(), right.data()};
  ASSERT_TRUE(plugin->ProcessDoubleBlock(nullptr, 0, out, 2, 512));
  EXPECT_EQ(MaxAbs(left), 0.0);
  EXPECT_EQ(MaxAbs(right), 0.0);
}

}  // namespace

namespace {

// Blocks back to back with no background tick between them, as in an offline render: the block
// that makes a new latency applies it at its end in every format, so what a host reads from then
// on is the audio's delay.
TEST_F(MorvaneProcess, ANewLatencyHoldsFromTheEndOfTheBlockThatMadeItInEveryFormat) {
  for (int32_t format : {kFormatVST3, kFormatVST2, kFormatApp, kFormatAAX, kFormatRTAS}) {
    SCOPED_TRACE(format);
    MorvanePtr plugin = MakeAt(48000, 512);
    // A build's format never changes while its editor's background thread ticks: that thread
    // stops before this instance poses as another build.
    plugin->editor->StopIdleThread();
    plugin->formatId = format;
    Set(*plugin, kVrdQuality, 0);
    RunBlocks(*plugin, {std::vector<double>(64, 0.0), std::vector<double>(64, 0.0)}, 2, 64);
    EXPECT_EQ(plugin->latency, 768);
  }
}

}  // namespace
