// The signal path measured through the plug-in: channel modes, the band split, the detector
// filter, the latency at every factor and tap, the side chain in each layout, block lengths,
// restarts and hostile input.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "framework/graphics/core/IGraphics.h"
#include "products/Corvith/tests/CorvithTesting.h"

namespace {

using namespace corvith;
using namespace product_signals;

class CorvithProcess : public CorvithTest {};

constexpr double kRate = 48000;

// Strong compression: every noise sample above the threshold is taken down.
void Compress(Corvith& plugin) {
  SetPlain(plugin, kThreshold_db, -30);
  SetPlain(plugin, kRatio, 8);
  SetPlain(plugin, kAttack_ms, 0.5);
}

// The band and detector filters, the look-ahead and strong compression at work: what a change
// that sets the stage up again must carry over.
void WorkEverything(Corvith& plugin) {
  SetPlain(plugin, kin_enable_filter, 1);
  SetPlain(plugin, kMB_SL, 2);
  SetPlain(plugin, kdet_enable_filter, 1);
  SetPlain(plugin, kDF_HP, 150);
  SetPlain(plugin, klookahead, 3);
  Compress(plugin);
}

// With the core idle (ratio 1) every channel mode decodes back to the input; compressing, "Left"
// and "Right" leave the other channel as it came, "Mid" leaves the side and "Side" the mid.
TEST_F(CorvithProcess, ChannelModesDecodeBackToLeftAndRight) {
  const size_t n = 4800;
  const Channels in{Noise(n, 1, 0.5), Noise(n, 2, 0.5)};
  for (int mode = 0; mode <= 5; ++mode) {
    SCOPED_TRACE(mode);
    CorvithPtr plugin = MakeAt(kRate, 512);
    SetPlain(*plugin, kin_cfg, mode);
    const Channels idle = RunBlocks(*plugin, in, 2, 512);
    for (int c = 0; c < 2; ++c)
      for (size_t i = 0; i < n; ++i) ASSERT_NEAR(idle[size_t(c)][i], in[size_t(c)][i], 1e-14) << c << " at " << i;
    Compress(*plugin);
    const Channels out = RunBlocks(*plugin, in, 2, 512);
    double changed = 0;
    for (size_t i = 0; i < n; ++i) {
      changed = std::max(changed, std::abs(out[0][i] - in[0][i]) + std::abs(out[1][i] - in[1][i]));
      // What the mode leaves as it came: the right, the left, the side or the mid.
      const double kept[] = {0,
                             out[1][i] - in[1][i],
                             out[0][i] - in[0][i],
                             0,
                             (out[0][i] - out[1][i]) - (in[0][i] - in[1][i]),
                             (out[0][i] + out[1][i]) - (in[0][i] + in[1][i])};
      ASSERT_NEAR(kept[mode], 0, 1e-15) << i;
    }
    EXPECT_GT(changed, 0.05);
  }
}

// The band split with the core idle is the crossover's all-pass: flat, but not the input.
TEST_F(CorvithProcess, TheBandFilterWithAnIdleCoreIsTheCrossoversAllPass) {
  for (int slope : {0, 3, 7}) {
    SCOPED_TRACE(slope);
    CorvithPtr plugin = MakeAt(kRate, 512);
    SetPlain(*plugin, kin_enable_filter, 1);
    SetPlain(*plugin, kMB_SL, slope);
    const size_t n = 16384;
    const Channels out = RunBlocks(*plugin, {Impulse(n, 0, 1.0), Impulse(n, 0, 1.0)}, 2, 512);
    for (double f : {40.0, 300.0, 1000.0, 3400.0, 12000.0})
      EXPECT_NEAR(ResponseDb(out[0], 0, n, f, kRate), 0, 0.01) << f << " Hz";
    EXPECT_LT(out[0][0], 0.9);  // the phase of the split: an all-pass, not a wire
  }
}

// The Linkwitz-Riley magnitude of order 4 (s + 1) at f, in dB: a Butterworth filter of order
// 2 (s + 1) squared, its frequency warped as the bilinear transform warps it.
double LinkwitzRileyDb(bool highPass, double f, double cutOff, int slope, double rate) {
  const double ratio = std::tan(std::numbers::pi * f / rate) / std::tan(std::numbers::pi * cutOff / rate);
  const double w = std::pow(highPass ? 1 / ratio : ratio, 4.0 * (slope + 1));
  return -20 * std::log10(1 + w);
}

// The amplitude of the tone at f in x[from, end) through a Hann window: tones of whole numbers of
// cycles two or more bins apart do not leak into each other, nor does the slow start-up of the
// other filter of the pair, set far out of the way.
double HannAmplitude(const std::vector<double>& x, size_t from, double f, double rate) {
  const size_t n = x.size() - from;
  double re = 0, im = 0;
  for (size_t i = 0; i < n; ++i) {
    const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(n));
    const double phase = 2 * std::numbers::pi * f * double(from + i) / rate;
    re += w * x[from + i] * std::cos(phase);
    im += w * x[from + i] * std::sin(phase);
  }
  return 4 * std::hypot(re, im) / double(n);
}

// "Det + Flt" monitors the detector pair after its filter: each slope's high-pass and low-pass
// have -6 dB at the cut-off and fall by 24 to 192 dB per octave, the closed form's response
// within 0.05 dB down to -120 dB.
TEST_F(CorvithProcess, TheDetectorFiltersSlopesAndCutOffsFromSines) {
  const double frequencies[] = {240, 500, 700, 800, 1000, 1200, 1400, 2000, 4000};
  const size_t n = 7200, from = 4800;  // 2400 samples: a whole number of cycles of each tone
  std::vector<double> tones(n, 0.0);
  for (double f : frequencies) tones = Sum(tones, Tone(n, f, 0.1, kRate));
  for (bool highPass : {false, true}) {
    for (int slope = 0; slope <= 7; ++slope) {
      SCOPED_TRACE(testing::Message() << (highPass ? "high-pass " : "low-pass ") << slope);
      CorvithPtr plugin = MakeAt(kRate, 512);
      SetPlain(*plugin, klisten_mode, CorvithEngine::kMonitorDetectorFilter);
      SetPlain(*plugin, kdet_enable_filter, 1);
      SetPlain(*plugin, kDF_SL, slope);
      // The other filter of the pair out of the way.
      SetPlain(*plugin, kDF_HP, highPass ? 1000 : 1);
      SetPlain(*plugin, kDF_LP, highPass ? 22049 : 1000);
      const Channels out = RunBlocks(*plugin, {tones, tones}, 2, 512);
      for (double f : frequencies) {
        const double db = 20 * std::log10(HannAmplitude(out[0], from, f, kRate) / 0.1);
        const double expected = LinkwitzRileyDb(highPass, f, 1000, slope, kRate);
        // Below that the low-pass reads the high-pass's slow start at 1 Hz, not itself.
        if (expected < -120) continue;
        EXPECT_NEAR(db, expected, 0.05) << f << " Hz";
        if (f == 1000) {
          EXPECT_NEAR(db, -6.02, 0.01);
        }
      }
    }
  }
}

// An impulse leaves at the reported latency, at every factor, with and without look-ahead, on
// every monitor tap, blocks back to back: the sample there is the largest and at least twice
// either neighbour.
TEST_F(CorvithProcess, TheReportedLatencyIsTheImpulsesDelayAtEveryFactorAndTap) {
  for (int os = 0; os <= 3; ++os) {
    for (double lookAhead : {0.0, 10.0}) {
      CorvithPtr plugin = MakeAt(kRate, 512);
      SetPlain(*plugin, kos_mode, os);
      SetPlain(*plugin, klookahead, lookAhead);
      const int factor = 1 << os;
      const int latency = plugin->LatencySamples();
      EXPECT_EQ(plugin->stage->engine.LookAheadSamples(), lookAhead > 0 ? 480 * factor : 0);
      for (int monitor = 0; monitor <= 5; ++monitor) {
        SCOPED_TRACE(testing::Message() << factor << "x, look-ahead " << lookAhead << " ms, monitor " << monitor);
        // Each impulse has left every tap before the next comes.
        SetPlain(*plugin, klisten_mode, monitor);
        const size_t n = size_t(latency) + 1024;
        const Channels out = RunBlocks(*plugin, {Impulse(n, 0), Impulse(n, 0)}, 2, 512);
        EXPECT_EQ(plugin->latency, latency);
        for (int c = 0; c < 2; ++c) {
          const std::vector<double>& x = out[size_t(c)];
          ASSERT_TRUE(ImpulseAt(x, size_t(latency)));
        }
      }
      // The side chain's own up-sampling, started now, delays its inputs as much: an impulse on
      // them alone reaches the detector tap at the latency.
      SCOPED_TRACE("side chain");
      SetPlain(*plugin, ksc_cfg, CorvithEngine::kSideChainSource);
      SetPlain(*plugin, klisten_mode, CorvithEngine::kMonitorDetector);
      const size_t n = size_t(latency) + 1024;
      const std::vector<double> silence(n, 0.0);
      const Channels out = RunBlocks(*plugin, {silence, silence, Impulse(n, 0), Impulse(n, 0)}, 2, 512);
      EXPECT_TRUE(ImpulseAt(out[0], size_t(latency)));
      EXPECT_NEAR(out[0][size_t(latency)], 0.5, 0.005);  // the chains keep the band below the cut-off
      SetPlain(*plugin, ksc_cfg, CorvithEngine::kMainSource);
    }
  }
}

// A tone on the side-chain pair alone takes the main signal down; with that bus unconnected the
// detector's "SideChain" is the main input, as "Main" is.
TEST_F(CorvithProcess, TheSideChainAloneReducesTheMainAndUnconnectedIsTheMain) {
  const size_t n = 19200, from = n - 4800;  // past the oversampling chain's latency (5.8 k at 2x)
  const std::vector<double> main = Tone(n, 440, 0.05), key = Tone(n, 100, 0.9);
  auto run = [&](int source, int inputs, const std::vector<double>& side, int os = 0) {
    CorvithPtr plugin = MakeAt(kRate, 512);
    SetPlain(*plugin, kos_mode, os);
    SetPlain(*plugin, ksc_cfg, source);
    SetPlain(*plugin, kThreshold_db, -20);
    SetPlain(*plugin, kRatio, 4);
    Channels in{main, main};
    if (inputs == 4) in.insert(in.end(), {side, side});
    return RunBlocks(*plugin, in, 2, 512);
  };
  const std::vector<double> silence(n, 0.0);
  for (int os : {0, 1}) {
    SCOPED_TRACE(os);
    const Channels keyed = run(1, 4, key, os), unkeyed = run(1, 4, silence, os);
    // The key at -0.9 dB is 19.1 dB over the threshold: 3/4 of it taken away.
    EXPECT_NEAR(20 * std::log10(Amplitude(keyed[0], from, 440) / 0.05), -0.75 * 19.08, 0.3);
    EXPECT_NEAR(Amplitude(unkeyed[0], from, 440), 0.05, os ? 1e-4 : 1e-9);
    EXPECT_EQ(run(1, 2, key, os), run(0, 2, key, os));
  }
}

// Blocks of 1, 7, 512 and 4096 frames, back to back, give what one long block gives at every
// factor: none of them comes out silent.
TEST_F(CorvithProcess, AnyBlockLengthGivesWhatOneLongBlockGives) {
  const size_t n = 9000;
  const Channels in{Noise(n, 3), Noise(n, 4), Noise(n, 5), Noise(n, 6)};
  for (int os : {0, 2}) {
    auto run = [&](int block) {
      CorvithPtr plugin = MakeAt(kRate, 4096);
      SetPlain(*plugin, kos_mode, os);
      SetPlain(*plugin, kin_enable_filter, 1);
      SetPlain(*plugin, klookahead, 2);
      Compress(*plugin);
      return RunBlocks(*plugin, in, 2, block);
    };
    const Channels whole = run(int(n));
    EXPECT_GT(MaxAbs(whole[0], n - 1000), 0.01);
    for (int block : {1, 7, 512, 4096})
      EXPECT_EQ(run(block), whole) << "factor " << (1 << os) << ", blocks of " << block;
  }
}

// A host's restart forgets the audio and keeps every design: afterwards the instance plays what
// a fresh one with the same settings plays, sample for sample.
TEST_F(CorvithProcess, ARestartPlaysAsAFreshInstance) {
  auto setUp = [](Corvith& plugin) {
    SetPlain(plugin, kos_mode, 1);
    WorkEverything(plugin);
  };
  const size_t n = 6000;
  const Channels in{Noise(n, 7), Noise(n, 8)};
  CorvithPtr played = MakeAt(kRate, 512);
  setUp(*played);
  RunBlocks(*played, in, 2, 512);
  // As the wrappers restart it: switched off, on, and started from silence.
  played->SetActive(false);
  played->SetActive(true);
  played->StartFromSilence();
  CorvithPtr fresh = MakeAt(kRate, 512);
  setUp(*fresh);
  EXPECT_EQ(RunBlocks(*played, in, 2, 512), RunBlocks(*fresh, in, 2, 512));
}

// An "OS Mode" change, its stage built on the background tick and taken up by a block, plays as
// an instance set up at the new factor from the start, bit for bit: with the look-ahead, the
// filters and the compressor working, whether the tick also ran between the blocks or not.
TEST_F(CorvithProcess, AnOsChangePlaysAsAFreshInstanceAtTheNewFactor) {
  constexpr double kLowRate = 22050;
  // The background tick's build, here on this thread (the editor's is stopped), for the next
  // block to take up.
  auto built = [](RecordingWrapper& plugin) { static_cast<Corvith&>(plugin).stageHandover.Serve(); };
  // At the lowest rate, as a stage's look-ahead memory is smallest there; the chains' latency at
  // 2x is over 5000 samples, which the probe outlasts.
  const Channels noise{Noise(2048, 3), Noise(2048, 4)}, probe{Noise(12288, 5), Noise(12288, 6)};
  CorvithPtr plugin = MakeAt(kLowRate, 512);
  plugin->editor->StopIdleThread();
  WorkEverything(*plugin);
  // 2x and 4x; under a sanitizer 2x alone, the stages' memory being slow to fill there.
  for (int os : kSanitized ? std::vector<int>{1} : std::vector<int>{1, 2}) {
    CorvithPtr fresh = MakeAt(kLowRate, 512);
    WorkEverything(*fresh);
    SetPlain(*fresh, kos_mode, os);
    const Channels expected = RunBlocks(*fresh, probe, 2, 512);
    ASSERT_GT(MaxAbs(expected[0], size_t(fresh->latencySamples)), 0.01);
    for (bool tick : {false, true})
      EXPECT_EQ(PlayAfterFactorChanges(*plugin, kos_mode, os, tick, noise, probe, built), expected)
          << "OS " << os << ", tick " << tick;
  }
}

// Every parameter at its minimum, its maximum and at random, at rates from 22.05 to 192 kHz, in
// blocks of 1 to 8192 frames, with a NaN and infinities in the input: the output stays finite and
// still carries the signal long after the bad samples.
TEST_F(CorvithProcess, CleanOutputAtTheEndsOfEveryRangeAndANonFiniteInputLetGo) {
  std::mt19937 random(5);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<double> rates{22050.0, 44100.0, 96000.0, 192000.0};
  if (kSanitized) rates = {22050.0, 192000.0};  // the ends of the range
  for (double rate : rates) {
    for (int setting : {0, 1, 2}) {
      SCOPED_TRACE(testing::Message() << rate << " Hz, setting " << setting);
      CorvithPtr plugin = MakeAt(rate, 8192);
      for (int i = 0; i < plugin->NumParameters(); ++i)
        plugin->SetParameterFromHost(i, setting == 2 ? unit(random) : setting);
      // The largest factor at the lowest rate only: the lines hold 3 s at the engine rate, near
      // a gigabyte at 192 kHz x 8 (the memory tests take that case).
      SetPlain(*plugin, kos_mode, setting == 0 ? 0 : rate > 30000 ? 1 : setting == 1 ? 3 : 2);
      SetPlain(*plugin, klisten_mode, CorvithEngine::kMonitorOut);
      SetPlain(*plugin, klookahead, 20 * unit(random));
      SetPlain(*plugin, kdry_wet, 100);
      const size_t n = 9000;
      Channels in{Noise(n, 3, 0.9), Noise(n, 4, 0.9), Noise(n, 5, 0.9), Noise(n, 6, 0.9)};
      in[0][100] = std::numeric_limits<double>::quiet_NaN();
      in[1][200] = INFINITY;
      in[2][300] = -INFINITY;
      in[3][400] = 1e300;
      for (int block : {1, 7, 8192}) {
        const Channels out = RunBlocks(*plugin, in, 2, block);
        for (const auto& channel : out)
          for (size_t i = 0; i < n; ++i) ASSERT_TRUE(std::isfinite(channel[i])) << block << " at " << i;
        EXPECT_GT(MaxAbs(out[0], n - 2000), 0.0) << block;
      }
    }
  }
}

}  // namespace
