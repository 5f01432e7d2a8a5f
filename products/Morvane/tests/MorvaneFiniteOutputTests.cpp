// Morvane's outputs stay numbers: every band type at the ends of frequency, Q and gain at the
// host rates (8 kHz up), with and without the side-chain monitor, at each factor; a band state
// that goes non-finite is cleared within its block; a NaN or an infinity from the host is heard
// as silence and leaves nothing behind; random automation of every parameter over many
// instances, blocks of one frame among them.
#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/os/testing/RunLength.h"
#include "products/Morvane/tests/MorvaneSignals.h"

namespace {

using namespace morvane;
using namespace morvane_signals;

constexpr double kRates[] = {22050.0, 44100.0, 48000.0, 96000.0, 192000.0};
// The lowest rates a host offers, where a band's frequency and a type's fixed corners may lie
// above the Nyquist frequency, and the host rates above.
constexpr double kBandRates[] = {8000.0, 11025.0, 16000.0, 22050.0, 44100.0, 48000.0, 96000.0, 192000.0};

size_t NonFinite(const Channels& channels, size_t from = 0) {
  size_t count = 0;
  for (const std::vector<double>& channel : channels)
    for (size_t i = from; i < channel.size(); ++i) count += !std::isfinite(channel[i]);
  return count;
}

class MorvaneFiniteOutput : public MorvaneTest {};

// One instance per host rate, kept through the cases: a non-finite detector shows in the engine's
// output a latency later, in a later case's blocks at the latest.
class MorvaneBandEnds : public MorvaneTest, public ::testing::WithParamInterface<double> {};

TEST_P(MorvaneBandEnds, EveryBandTypeAtTheEndsOfFrequencyQAndGain) {
  const double rate = GetParam();
  const Channels in = {Noise(512, 5, 0.5), Noise(512, 6, 0.5)};
  struct Path {
    int osMode, monitor;
  };
  // The monitor hears the host-rate bank; the engine's detector at two and four times the rate.
  for (const Path path : {Path{0, 1}, Path{1, 0}, Path{2, 0}}) {
    MorvanePtr plugin = Make();
    plugin->IFxWrapper::Setup(rate, 512);
    Set(*plugin, kOsMode, path.osMode);
    Set(*plugin, kScMonitorToggle, path.monitor);
    Set(*plugin, BandParam(0, kFilterActive), 1);
    for (int type = 0; type <= 16; ++type) {
      for (const int slope : {0, 15}) {
        Set(*plugin, BandParam(0, kFilterType), type);
        Set(*plugin, BandParam(0, kFilterSlope), slope);
        for (const double frequency : {50.0, 8000.0, 20000.0}) {
          for (const double q : {0.01, 30.0}) {
            for (const double gain : {-48.0, 30.0}) {
              Set(*plugin, BandParam(0, kFilterFreq), frequency);
              Set(*plugin, BandParam(0, kFilterQ), q);
              Set(*plugin, BandParam(0, kFilterGain), gain);
              ASSERT_EQ(NonFinite(RunBlocks(*plugin, in, 2, 512)), 0u)
                  << "OS Mode " << path.osMode << ", monitor " << path.monitor << ", type " << type << ", slope "
                  << slope << ", " << frequency << " Hz, Q " << q << ", " << gain << " dB";
            }
          }
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(HostRates, MorvaneBandEnds, ::testing::ValuesIn(kBandRates));

// What the field trial found: a peak at 8 kHz with the lowest Q and -47 dB, heard through the
// side-chain monitor, was not a number on almost every sample, and stayed so at 0 dB.
TEST_F(MorvaneFiniteOutput, TheDeepNarrowestPeakNearTheTopIsHeardAndLetsGo) {
  MorvanePtr plugin = Make();
  plugin->IFxWrapper::Setup(48000.0, 512);
  Set(*plugin, kScMonitorToggle, 1);
  Set(*plugin, BandParam(0, kFilterFreq), 8000.0);
  Set(*plugin, BandParam(0, kFilterQ), 0.01);
  Set(*plugin, BandParam(0, kFilterGain), -47.0);
  Set(*plugin, BandParam(0, kFilterActive), 1);
  const size_t n = 48000;
  const Channels in = {Tone(n, 8000.0, 0.5), Tone(n, 8000.0, 0.5)};
  const Channels cut = RunBlocks(*plugin, in, 2, 512);
  EXPECT_EQ(NonFinite(cut), 0u);
  // A Q this low spreads the cut over the whole band: the tone comes out some 47 dB down.
  const size_t settled = n / 2;
  EXPECT_NEAR(20 * std::log10(Amplitude(cut[0], settled, 8000.0) / 0.5), -47.0, 1.5);
  Set(*plugin, BandParam(0, kFilterGain), 0.0);
  const Channels flat = RunBlocks(*plugin, in, 2, 512);
  EXPECT_EQ(NonFinite(flat), 0u);
  EXPECT_NEAR(Amplitude(flat[0], settled, 8000.0), 0.5, 0.01);
}

// However a band's history came to hold a NaN, the block it appeared in is the last to hear it.
TEST_F(MorvaneFiniteOutput, ABandStateThatIsNotANumberIsClearedWithinItsBlock) {
  for (const int osMode : {0, 1}) {
    for (const int block : {1, 64, 512}) {
      MorvanePtr plugin = Make();
      plugin->IFxWrapper::Setup(48000.0, 512);
      Set(*plugin, kOsMode, osMode);
      Set(*plugin, kScMonitorToggle, 1);
      Set(*plugin, BandParam(3, kFilterType), 11);  // a kit band after a section band
      Set(*plugin, BandParam(3, kFilterActive), 1);
      Set(*plugin, BandParam(1, kFilterActive), 1);
      const Channels in = {Noise(4096, 7), Noise(4096, 8)};
      RunBlocks(*plugin, in, 2, 512);
      for (auto* bank : {plugin->monitorBank, plugin->detectorBank})
        for (int c = 0; c < 2; ++c) bank[c][1].sections[0].y1 = std::numeric_limits<double>::quiet_NaN();
      plugin->audition[0].y1 = std::numeric_limits<double>::infinity();
      const Channels first = RunBlocks(*plugin, {{in[0].begin(), in[0].begin() + block},
                                                 {in[1].begin(), in[1].begin() + block}}, 2, block);
      (void)first;  // the block in which it appeared may carry it
      const size_t latency = size_t(plugin->latencySamples);
      const Channels after = RunBlocks(*plugin, {Noise(latency + 8192, 9), Noise(latency + 8192, 10)}, 2, block);
      EXPECT_EQ(NonFinite(after, latency), 0u) << "OS Mode " << osMode << ", blocks of " << block;
    }
  }
}

TEST_F(MorvaneFiniteOutput, ANonFiniteInputIsHeardAsSilenceAndLeavesNothingBehind) {
  struct Case {
    std::string what;
    std::vector<std::pair<int, double>> settings;
    int inputs;
  };
  const Case cases[] = {
      {"defaults", {}, 2},
      {"monitor, level match, RMS meters", {{kScMonitorToggle, 1}, {kFennickLiteMode, 1}, {kMainMeterMode, 1}}, 2},
      {"2x, mid/side, delta, EBU meters",
       {{kOsMode, 1}, {kFilterMode, 1}, {kDeltaMonitor, 1}, {kMainMeterMode, 2}, {kMainMeterChannelMode, 3}}, 2},
      {"side chain, VU meters", {{kScToggle, 1}, {kMainMeterMode, 4}}, 4},
  };
  for (const Case& c : cases) {
    for (const double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
      MorvanePtr plugin = Make();
      plugin->IFxWrapper::Setup(48000.0, 512);
      for (const auto& [index, value] : c.settings) Set(*plugin, index, value);
      Set(*plugin, kVrdThreshold, -30.0);
      for (int b = 0; b < 3; ++b) Set(*plugin, BandParam(b, kFilterActive), 1);
      const size_t n = 48000;
      Channels in;
      for (int ch = 0; ch < c.inputs; ++ch) in.push_back(Noise(n, 20 + unsigned(ch)));
      in[size_t(c.inputs - 1)][1000] = bad;
      in[0][20000] = bad;
      const Channels out = RunBlocks(*plugin, in, 2, 256);
      EXPECT_EQ(NonFinite(out), 0u) << c.what;
      EXPECT_GT(MaxAbs(out[0], n - 4800), 0.01) << c.what;
      for (const CLevelMeter* meter : {&plugin->mainMeters.meterA, &plugin->mainMeters.meterB})
        EXPECT_TRUE(std::isfinite(meter->envelopeReadout) && std::isfinite(meter->maximumReadout))
            << c.what;
    }
  }
}

// A finite input gives a finite output however large it is: a burst at the ends of the double
// range (whose squares and sums overflow) and at the ends of the single one, through the 64-bit
// and the 32-bit paths, after which the noise comes through again.
TEST_F(MorvaneFiniteOutput, AHugeFiniteBurstGivesFiniteOutputInBothPrecisions) {
  struct Case {
    std::string what;
    std::vector<std::pair<int, double>> settings;
  };
  const Case cases[] = {
      {"defaults", {}},
      {"monitor, level match, RMS meters", {{kScMonitorToggle, 1}, {kFennickLiteMode, 1}, {kMainMeterMode, 1}}},
      {"4x, mid/side, delta, EBU meters, Ultra 2",
       {{kOsMode, 2}, {kFilterMode, 1}, {kDeltaMonitor, 1}, {kMainMeterMode, 2}, {kVrdQuality, 4}}},
      {"bands and output at their highest gains",
       {{BandParam(0, kFilterGain), 30}, {BandParam(1, kFilterGain), 30}, {kOutputGain, 48}, {kVrdThreshold, 30}}},
  };
  for (const Case& c : cases) {
    for (const bool doublePrecision : {true, false}) {
      SCOPED_TRACE(c.what + (doublePrecision ? ", 64-bit" : ", 32-bit"));
      MorvanePtr plugin = Make();
      plugin->IFxWrapper::Setup(48000.0, 256);
      Set(*plugin, kVrdThreshold, -30.0);
      for (const auto& [index, value] : c.settings) Set(*plugin, index, value);
      for (int b = 0; b < 3; ++b) Set(*plugin, BandParam(b, kFilterActive), 1);
      const size_t n = 188 * 256;
      Channels in{Noise(n, 30), Noise(n, 31)};
      const double huge = doublePrecision ? 1e308 : std::numeric_limits<float>::max();
      for (size_t i = 4800; i < 4800 + 512; ++i)
        for (std::vector<double>& channel : in) channel[i] = (i % 3 == 0 ? -1 : 1) * huge;
      Channels out(2, std::vector<double>(n));
      for (size_t done = 0; done < n; done += 256) {
        if (doublePrecision) {
          double* ip[2] = {in[0].data() + done, in[1].data() + done};
          double* op[2] = {out[0].data() + done, out[1].data() + done};
          ASSERT_TRUE(plugin->ProcessDoubleBlock(ip, 2, op, 2, 256));
        } else {
          std::vector<float> fi[2], fo[2];
          for (int ch = 0; ch < 2; ++ch) {
            fi[ch].assign(in[size_t(ch)].begin() + long(done), in[size_t(ch)].begin() + long(done) + 256);
            fo[ch].assign(256, 0.0f);
          }
          float* ip[2] = {fi[0].data(), fi[1].data()};
          float* op[2] = {fo[0].data(), fo[1].data()};
          ASSERT_TRUE(plugin->ProcessFloatBlock(ip, 2, op, 2, 256));
          for (int ch = 0; ch < 2; ++ch) std::copy(fo[ch].begin(), fo[ch].end(), out[size_t(ch)].begin() + long(done));
        }
      }
      EXPECT_EQ(NonFinite(out), 0u);
      EXPECT_GT(MaxAbs(out[0], n - 4800), 0.01) << "the noise comes through again";
    }
  }
}

// A host automating every parameter at random, at every rate, in blocks of 1 to 4096 frames:
// 32 instances of 10 s each (2 s under a sanitizer), in groups that ctest runs side by side.
class MorvaneRandomAutomation : public MorvaneTest, public ::testing::WithParamInterface<int> {
 public:
  static constexpr int kGroups = 16, kPerGroup = 2;
};

TEST_P(MorvaneRandomAutomation, EveryParameterAtEveryRateGivesOnlyNumbers) {
  constexpr double kSeconds = platform::RunLength(10.0, 2.0);
  for (int instance = GetParam() * kPerGroup; instance < (GetParam() + 1) * kPerGroup; ++instance) {
    std::mt19937 random(1000u + unsigned(instance));
    const double rate = kRates[size_t(instance) % std::size(kRates)];
    MorvanePtr plugin = Make();
    plugin->IFxWrapper::Setup(rate, 512);
    std::uniform_real_distribution<double> unit(0.0, 1.0), sample(-0.7, 0.7);
    std::uniform_int_distribution<int> parameter(0, plugin->NumParameters() - 1);
    const int blockSizes[] = {1, 1, 3, 64, 512, 1024, 4096};
    constexpr int kInputs = 4;
    std::vector<std::vector<double>> buffers(kInputs + 2, std::vector<double>(4096));
    std::vector<double*> in, out;
    for (int c = 0; c < kInputs; ++c) in.push_back(buffers[size_t(c)].data());
    for (int c = 0; c < 2; ++c) out.push_back(buffers[size_t(kInputs + c)].data());
    const int64_t total = int64_t(kSeconds * rate);
    int64_t done = 0, sinceChange = 0;
    size_t nonFinite = 0;
    while (done < total) {
      // A stretch of one block size, 10 to 100 ms long.
      const int block = blockSizes[random() % std::size(blockSizes)];
      const int64_t stretch = std::min<int64_t>(total - done, int64_t((0.01 + 0.09 * unit(random)) * rate));
      for (int64_t t = 0; t < stretch; t += block) {
        const int frames = int(std::min<int64_t>(block, stretch - t));
        if (sinceChange >= 256 || frames >= 256) {
          for (int k = 0; k < 3; ++k) {
            // A third of the values at the ends of their ranges, where the designs are hardest.
            const double r = unit(random);
            plugin->SetParameterFromHost(parameter(random), r < 1.0 / 6 ? 0.0 : r < 1.0 / 3 ? 1.0 : unit(random));
          }
          sinceChange = 0;
        }
        for (double* channel : in)
          for (int i = 0; i < frames; ++i) channel[i] = sample(random);
        plugin->ProcessDoubleBlock(in.data(), kInputs, out.data(), 2, frames);
        for (const double* channel : out)
          for (int i = 0; i < frames; ++i) nonFinite += !std::isfinite(channel[i]);
        sinceChange += frames;
      }
      done += stretch;
    }
    EXPECT_EQ(nonFinite, 0u) << "instance " << instance << " at " << rate << " Hz";
  }
}

INSTANTIATE_TEST_SUITE_P(Instances, MorvaneRandomAutomation, ::testing::Range(0, MorvaneRandomAutomation::kGroups));

}  // namespace
