// The signal path measured through the plug-in: latency against an impulse at every factor,
// blocks of any length, the make-up, the link, Mid/Side meters, the monitor modes, mono blocks,
// restarts, and hostile input at the ends of every range.
#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "products/Kestrow/tests/KestrowTesting.h"

namespace {

using namespace kestrow;
using namespace product_signals;

class KestrowProcess : public KestrowTest {};

constexpr double kRate = 48000;


// An impulse after the fade-in leaves with its largest sample exactly the reported latency late,
// at least twice either neighbour, at every factor, character and detector.
TEST_F(KestrowProcess, TheReportedLatencyIsTheImpulsesDelay) {
  struct Case {
    double rate;
    int os;
    double character;
    int detection;
  };
  std::vector<Case> cases;
  for (int os = 0; os < 4; ++os) {
    for (double character : {0.0, 12.0, 100.0})
      for (int detection : {0, 1}) cases.push_back({kRate, os, character, detection});
    for (double rate : {22050.0, 44100.0, 96000.0, 192000.0}) cases.push_back({rate, os, 12, 1});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << " Hz, OS Mode " << c.os << ", " << c.character << " %, detection "
                                    << c.detection);
    KestrowPtr plugin = MakeAt(c.rate, 512);
    Set(*plugin, kOsMode, c.os);
    Set(*plugin, kCharacter, c.character);
    Set(*plugin, kTruePeak, c.detection);
    RunBlocks(*plugin, {std::vector<double>(512), std::vector<double>(512)}, 2, 512);  // the latency reaches the host
    const int latency = plugin->latency;
    EXPECT_EQ(latency, plugin->LatencySamples());
    const size_t at = size_t(0.25 * c.rate);
    const Channels out = RunBlocks(*plugin, {Impulse(at + latency + 2000, at, 0.25), Impulse(at + latency + 2000, at, -0.25)}, 2, 512);
    for (int ch = 0; ch < 2; ++ch) {
      const std::vector<double>& y = out[size_t(ch)];
      ASSERT_EQ(PeakIndex(y), at + latency) << ch;
      const double peak = std::fabs(y[at + latency]);
      EXPECT_GT(peak, 0.2);
      EXPECT_GE(peak, 2 * std::fabs(y[at + latency - 1]));
      EXPECT_GE(peak, 2 * std::fabs(y[at + latency + 1]));
    }
  }
}

// Blocks of 1, 7, 512 and 4096 frames back to back give what one long block gives, bit for bit,
// at every factor: no block is silenced or cut, whatever the chains hold back.
TEST_F(KestrowProcess, BlocksOfAnyLengthGiveWhatOneLongBlockGives) {
  const Channels in = Music(kRate, kSanitized ? 0.1 : 0.3, 9);
  for (int os : {0, 1, 3}) {
    SCOPED_TRACE(os);
    auto run = [&](int block) {
      KestrowPtr plugin = MakeAt(kRate, block);
      Set(*plugin, kOsMode, os);
      Set(*plugin, kTruePeak, 1);
      Set(*plugin, kStereoLink, 50);
      Set(*plugin, kThreshold, -6);
      return RunBlocks(*plugin, in, 2, block);
    };
    const Channels whole = run(int(in[0].size()));
    for (int block : {1, 7, 512, 4096}) EXPECT_EQ(run(block), whole) << block;
  }
}

// A full-scale step with threshold -6 dB and ceiling 0 dB settles at 0 dBFS: the make-up maps the
// threshold to the ceiling.
TEST_F(KestrowProcess, AFullScaleStepSettlesAtTheCeiling) {
  for (int os : {0, 1}) {
    KestrowPtr plugin = MakeAt(kRate, 512);
    Set(*plugin, kOsMode, os);
    Set(*plugin, kThreshold, -6);
    std::vector<double> step(24000, 1.0);
    std::fill(step.begin(), step.begin() + 4800, 0.0);
    const Channels out = RunBlocks(*plugin, {step, step}, 2, 512);
    EXPECT_NEAR(out[0].back(), 1.0, os ? 1e-4 : 1e-8) << os;
    EXPECT_NEAR(out[1].back(), 1.0, os ? 1e-4 : 1e-8) << os;
  }
}

// The left channel 12 dB over the threshold, the right 12 dB under it: unlinked the right passes
// as it came, fully linked it takes the left's gain, half linked the gain halfway between.
TEST_F(KestrowProcess, TheLinkBlendsTheQuieterChannelsGainTowardsTheLouders) {
  const struct {
    double link, rightGain;
  } cases[] = {{0, 1.0}, {50, 0.625}, {100, 0.25}};
  for (const auto& c : cases) {
    KestrowPtr plugin = MakeAt(kRate, 512);
    Set(*plugin, kStereoLink, c.link);
    Set(*plugin, kAutoRelease, 0);
    const Channels out = RunBlocks(*plugin, {Tone(48000, 1000, 4.0), Tone(48000, 1000, 0.25)}, 2, 512);
    EXPECT_NEAR(Amplitude(out[0], 24000, 1000), 1.0, 1e-3) << c.link;
    EXPECT_NEAR(Amplitude(out[1], 24000, 1000), 0.25 * c.rightGain, 1e-3) << c.link;
  }
}

// The meters read left and right, or in Mid/Side mid and side: a tone on the left alone is mid
// and side at half its level each.
TEST_F(KestrowProcess, MidSideMetersShowMidAndSide) {
  const struct {
    int midSide;
    double left, right;
  } cases[] = {{0, -6.0, -144.0}, {1, -12.0, -12.0}};
  for (const auto& c : cases) {
    KestrowPtr plugin = MakeAt(kRate, 512);
    Set(*plugin, kChannelMode, c.midSide);
    RunBlocks(*plugin, {Tone(24000, 1000, 0.5), std::vector<double>(24000)}, 2, 512);
    ASSERT_TRUE(plugin->meterHandover.Fetch());
    const KestrowMeterReadings& r = plugin->meterHandover.Current();
    EXPECT_EQ(r.maximumDb[MultiChannelLimiter::kInputLeft], c.left) << c.midSide;
    EXPECT_EQ(r.maximumDb[MultiChannelLimiter::kInputRight], c.right) << c.midSide;
    EXPECT_EQ(r.maximumDb[MultiChannelLimiter::kOutputLeft], c.left) << c.midSide;
    EXPECT_EQ(r.maximumDb[MultiChannelLimiter::kOutputRight], c.right) << c.midSide;
    EXPECT_EQ(r.maximumDb[MultiChannelLimiter::kReductionLeft], 0.0);
  }
}

// On a signal the limiter never touches, "Unity Gain" gives the input back (as late as the
// latency) and "Delta" nothing, after the fade-in: the make-up is taken out, or in Drive Mode
// the drive alone, whatever the ceiling.
TEST_F(KestrowProcess, MonitorModesAreLevelMatchedAndDeltaNulls) {
  const struct {
    int driveMode;
    double driveDb, thresholdDb, ceilingDb, inputDb;
  } cases[] = {{0, 0, -6, 0, -20}, {0, 0, -6, -3, -20}, {1, 12, 0, -3, -40}, {1, 12, 0, -20, -40}, {1, 30, 0, -6, -50}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "drive mode " << c.driveMode << ", ceiling " << c.ceilingDb);
    const Channels in = Music(kRate, 0.6, c.inputDb);
    for (int monitor : {kMonitorUnityGain, kMonitorDelta}) {
      KestrowPtr plugin = MakeAt(kRate, 512);
      Set(*plugin, kDriveMode, c.driveMode);
      Set(*plugin, kDrive, c.driveDb);
      Set(*plugin, kThreshold, c.thresholdDb);
      Set(*plugin, kCeiling, c.ceilingDb);
      Set(*plugin, kMonitorMode, monitor);
      const Channels out = RunBlocks(*plugin, in, 2, 512);
      const size_t latency = size_t(plugin->LatencySamples()), settled = size_t(0.2 * kRate) + latency;
      for (int ch = 0; ch < 2; ++ch) {
        double worst = 0;
        for (size_t i = settled; i < in[0].size(); ++i) {
          const double expected = monitor == kMonitorDelta ? 0.0 : in[size_t(ch)][i - latency];
          worst = std::max(worst, std::fabs(out[size_t(ch)][i] - expected));
        }
        EXPECT_LT(worst, 1e-6) << "monitor " << monitor;  // -120 dBFS
      }
    }
  }
}

// One input and one output: the channel is both limiter channels, as a stereo pair of two equal
// channels is, link, Mid/Side and meters included.
TEST_F(KestrowProcess, AMonoBlockIsAPairOfEqualChannels) {
  const Channels music = Music(kRate, 0.5, 12);
  KestrowPtr mono = MakeAt(kRate, 512), stereo = MakeAt(kRate, 512);
  for (Kestrow* p : {mono.get(), stereo.get()}) {
    Set(*p, kChannelMode, 1);
    Set(*p, kStereoLink, 30);
    Set(*p, kThreshold, -12);
  }
  const Channels one = RunBlocks(*mono, {music[0]}, 1, 512);
  const Channels two = RunBlocks(*stereo, {music[0], music[0]}, 2, 512);
  EXPECT_EQ(one[0], two[0]);
  EXPECT_EQ(two[0], two[1]);
  ASSERT_TRUE(mono->meterHandover.Fetch());
  const KestrowMeterReadings& r = mono->meterHandover.Current();
  // Mid and side of two equal channels: all mid.
  EXPECT_GT(r.maximumDb[MultiChannelLimiter::kInputLeft], -6.0);
  EXPECT_EQ(r.maximumDb[MultiChannelLimiter::kInputRight], -144.0);
  EXPECT_EQ(r.maximumDb[MultiChannelLimiter::kOutputRight], -144.0);
  EXPECT_LT(r.maximumDb[MultiChannelLimiter::kReductionLeft], -6.0);
}

// A NaN or an infinity enters as silence and leaves nothing behind; a finite sample far beyond
// any audio is held to a size the chains and meters take: the output stays finite, at or below
// the ceiling, and the loudness read-outs stay numbers.
TEST_F(KestrowProcess, BadInputSamplesLeaveNothingBehind) {
  const Channels music = Music(kRate, 1.0, 0);
  Channels bad = music, zeroed = music;
  const double values[] = {std::nan(""), std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()};
  for (int k = 0; k < 3; ++k) {
    bad[size_t(k % 2)][size_t(1000 + 700 * k)] = values[k];
    zeroed[size_t(k % 2)][size_t(1000 + 700 * k)] = 0.0;
  }
  for (int os : {0, 2}) {
    KestrowPtr a = MakeAt(kRate, 512), b = MakeAt(kRate, 512);
    Set(*a, kOsMode, os);
    Set(*b, kOsMode, os);
    EXPECT_EQ(RunBlocks(*a, bad, 2, 512), RunBlocks(*b, zeroed, 2, 512)) << os;
  }
  for (int mode : {kLoudnessRms, kLoudnessEbuIntegrated, kLoudnessDialog}) {
    KestrowPtr plugin = MakeAt(kRate, 512);
    Set(*plugin, kLoudnessMode, mode);
    Channels huge = music;
    for (int k = 0; k < 50; ++k) huge[size_t(k % 2)][size_t(2000 + 13 * k)] = k % 3 ? 1e300 : -1e300;
    const Channels out = RunBlocks(*plugin, huge, 2, 512);
    for (const auto& channel : out)
      for (double y : channel) ASSERT_LE(std::fabs(y), 1.0) << mode;
    ASSERT_TRUE(plugin->meterHandover.Fetch());
    for (double v : plugin->meterHandover.Current().loudness) EXPECT_TRUE(std::isfinite(v)) << mode;
    for (double v : plugin->meterHandover.Current().bar) EXPECT_TRUE(std::isfinite(v)) << mode;
  }
}

// Switched off, on and started from silence as the wrappers restart it, the instance plays
// every factory program as a fresh one does, bit for bit: whether it played that program before
// the restart, or another one (another window, whose delays were still on their way to the new
// one's) and was switched to it just before.
TEST_F(KestrowProcess, ARestartPlaysAsAFreshInstance) {
  const Channels in = Music(kRate, 0.25, 9);
  for (bool switched : {false, true}) {
    for (int preset = 1; preset <= 14; ++preset) {
      for (int os : {0, 3}) {
        if (os == 3 && preset != 6) continue;
        auto setUp = [&](Kestrow& p, int program) {
          ASSERT_TRUE(p.SelectPreset(program, false));
          Set(p, kOsMode, os);
          Set(p, kThreshold, -6);
        };
        KestrowPtr played = MakeAt(kRate, 512), fresh = MakeAt(kRate, 512);
        setUp(*played, switched ? preset % 14 + 1 : preset);
        setUp(*fresh, preset);
        RunBlocks(*played, in, 2, 512);
        if (switched) setUp(*played, preset);
        played->SetActive(false);
        played->SetActive(true);
        played->StartFromSilence();
        EXPECT_EQ(RunBlocks(*played, in, 2, 512), RunBlocks(*fresh, in, 2, 512))
            << preset << " " << os << (switched ? " after another program" : "");
      }
    }
  }
}

// An "OS Mode" change plays as an instance set up at the new factor from the start, bit for bit,
// whether the stage it takes back was cleared by the background tick while idle or is cleared as
// it is taken (changes back to back).
TEST_F(KestrowProcess, AnOsChangePlaysAsAFreshInstanceAtTheNewFactor) {
  const Channels in = Music(kRate, 0.1, 9), probe = Music(kRate, 0.1, 4);
  KestrowPtr plugin = MakeAt(kRate, 512);
  Set(*plugin, kThreshold, -6);
  for (int os : {1, 3}) {
    KestrowPtr fresh = MakeAt(kRate, 512);
    Set(*fresh, kThreshold, -6);
    Set(*fresh, kOsMode, os);
    const Channels expected = RunBlocks(*fresh, probe, 2, 512);
    for (bool tick : {false, true})
      EXPECT_EQ(PlayAfterFactorChanges(*plugin, kOsMode, os, tick, in, probe), expected) << "OS " << os << ", tick " << tick;
  }
}

// Every parameter at its minimum, its maximum and at random, at rates from 22.05 to 192 kHz, in
// blocks of 1 to 8192 frames, with a NaN and infinities in the input: the output stays finite and
// still carries the signal long after the bad samples.
TEST_F(KestrowProcess, CleanOutputAtTheEndsOfEveryRangeAndANonFiniteInputLetGo) {
  std::mt19937 random(5);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<double> rates{22050.0, 44100.0, 96000.0, 192000.0};
  if (kSanitized) rates = {22050.0, 192000.0};
  for (double rate : rates) {
    for (int setting : {0, 1, 2}) {
      SCOPED_TRACE(testing::Message() << rate << " Hz, setting " << setting);
      KestrowPtr plugin = MakeAt(rate, 8192);
      for (int i = 0; i < plugin->NumParameters(); ++i)
        plugin->SetParameterFromHost(i, setting == 2 ? unit(random) : setting);
      // The monitor off: "Delta" on a signal the limiter leaves alone would be silence.
      Set(*plugin, kMonitorMode, 0);
      const size_t n = size_t(rate * (kSanitized ? 0.5 : 1.5));
      Channels in = Music(rate, double(n) / rate, 0, 3);
      in[0][n / 8] = std::nan("");
      in[1][n / 8 + 1] = std::numeric_limits<double>::infinity();
      in[0][n / 4] = -std::numeric_limits<double>::infinity();
      Channels out(2, std::vector<double>(n));
      size_t done = 0;
      for (int b = 0; done < n; ++b) {
        static constexpr int kBlocks[] = {1, 8192, 37, 512, 4096, 3, 2048, 64};
        const size_t block = std::min(size_t(kBlocks[b % 8]), n - done);
        double* ip[2] = {in[0].data() + done, in[1].data() + done};
        double* op[2] = {out[0].data() + done, out[1].data() + done};
        plugin->ProcessDoubleBlock(ip, 2, op, 2, int(block));
        done += block;
      }
      for (const auto& channel : out)
        for (double y : channel) ASSERT_TRUE(std::isfinite(y));
      EXPECT_GT(MaxAbs(out[0], n - n / 4), 1e-4);
    }
  }
}

}  // namespace
