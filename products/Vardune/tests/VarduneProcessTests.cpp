// Vardune's audio path measured with signals through the recording wrapper: a dynamic band's
// gain for a tone above its threshold, the side chain in every layout, the bypass, the mix, the
// delta monitor and the latency against an impulse, the loudness matcher's alignment, the meters
// and the display's curves, and clean output at the ends of every range.
#include <cmath>
#include <random>

#include "framework/core/IScopedLock.h"
#include "framework/core/testing/ProductSignals.h"
#include "framework/core/testing/BandTypeTrial.h"
#include "products/Vardune/tests/VarduneTesting.h"

namespace {

using namespace vardune;
using namespace product_signals;

class VarduneProcess : public VarduneTest {
 public:
  static VardunePtr MakeAt(double rate, int block) {
    VardunePtr plugin = Make();
    plugin->IFxWrapper::Setup(rate, block);
    return plugin;
  }
  // Band b as a dynamic peak at f: threshold, ratio, 1 ms attack, 500 ms release, full range.
  static void DynamicPeak(Vardune& plugin, int b, double f, double threshold, double ratio) {
    Set(plugin, BandParam(b, kType), DynamicBand::kPeak);
    Set(plugin, BandParam(b, kFreq), f);
    Set(plugin, BandParam(b, kThreshold), threshold);
    Set(plugin, BandParam(b, kRatio), ratio);
    Set(plugin, BandParam(b, kAttack), 1);
    Set(plugin, BandParam(b, kRelease), 500);
    Set(plugin, BandParam(b, kRange), -60);
    Set(plugin, BandParam(b, kActive), kDynamic);
  }
  static double Db(double x) { return 20 * std::log10(x); }
};

TEST_F(VarduneProcess, ADynamicPeakTakesHalfATenDbExcessAtRatioTwo) {
  for (double ratio : {2.0, 0.5}) {
    SCOPED_TRACE(ratio);
    VardunePtr plugin = MakeAt(48000, 512);
    DynamicPeak(*plugin, 3, 1000, -16, ratio);
    const size_t n = 96000;
    const Channels tone{Tone(n, 1000, 0.5), Tone(n, 1000, 0.5)};
    const Channels out = RunBlocks(*plugin, tone, 2, 512);
    // -6 dBFS is 10 dB over the threshold: half of it off at ratio 2, all of it on at 0.5.
    const double change = Db(Amplitude(out[0], 48000, 1000) / 0.5);
    EXPECT_NEAR(change, ratio > 1 ? -5.0 : 10.0, 0.5);
    EXPECT_NEAR(Db(Amplitude(out[1], 48000, 1000) / 0.5), change, 1e-6);
  }
}

TEST_F(VarduneProcess, TheSideChainDrivesOnlyTheBandsThatListenToItInEveryLayout) {
  const size_t n = 48000;
  const std::vector<double> quiet = Tone(n, 1000, 0.01), key = Tone(n, 1000, 0.9);
  struct Case {
    int inputs, outputs;
    int sideChain;  // "ExtSC" of the band
    bool reacts;
  } cases[] = {
      {3, 2, 2, true},  {3, 2, 0, false},  // a stereo signal and a key of one channel
      {4, 2, 3, true},  {4, 2, 1, false},  // and of two, heard unfiltered ("+")
      {2, 1, 2, true},  {2, 1, 0, false},  // a mono signal and its key
      {2, 2, 2, false},                    // no key: the side chain is the signal itself
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.inputs << "-" << c.outputs << " ExtSC " << c.sideChain);
    VardunePtr plugin = MakeAt(48000, 512);
    DynamicPeak(*plugin, 3, 1000, -20, 4);
    Set(*plugin, BandParam(3, kExtSc), c.sideChain);
    Channels in(size_t(c.inputs), quiet);
    for (int k = c.outputs; k < c.inputs; ++k) in[size_t(k)] = key;
    const Channels out = RunBlocks(*plugin, in, c.outputs, 256);
    const double change = Db(Amplitude(out[0], 24000, 1000) / 0.01);
    if (c.reacts) {
      EXPECT_LT(change, -10);
    } else {
      EXPECT_NEAR(change, 0, 0.01);
    }
  }
}

TEST_F(VarduneProcess, InAMonoLayoutTheKeyIsNoSecondMainChannel) {
  VardunePtr plugin = MakeAt(48000, 512);
  Set(*plugin, kSidechainSpectrum, 1);
  const size_t n = 4800;
  const Channels in{Tone(n, 1000, 0.01), Tone(n, 1000, 0.9)};
  RunBlocks(*plugin, in, 1, 480);
  IScopedLock lock(&plugin->instanceLock);
  // The input meter reads the mono signal alone.
  EXPECT_LT(plugin->mainMeters.meterA.maximumReadout, 0.02);
  // The spectra before the bands and of the side chain (no band listens to the key) hear it alone.
  for (const CSpectrumAnalyser* analyser : {&plugin->preAnalyser, &plugin->sideChainAnalyser}) {
    ASSERT_GT(analyser->pending, 0);
    double largest = 0;
    for (int i = 0; i < analyser->pending; ++i) largest = std::max(largest, std::fabs(analyser->ring[i]));
    EXPECT_LT(largest, 0.02);
  }
  // Once a band listens to the key, the side-chain spectrum shows the key.
  Set(*plugin, BandParam(0, kExtSc), 2);
  plugin->sideChainAnalyser.Reset();
  RunBlocks(*plugin, in, 1, 480);
  double largest = 0;
  for (int i = 0; i < plugin->sideChainAnalyser.pending; ++i)
    largest = std::max(largest, std::fabs(plugin->sideChainAnalyser.ring[i]));
  EXPECT_GT(largest, 0.8);
}

// An "OS Mode" change plays as an instance set up at the new factor from the start, with bands at
// work whose histories the change must not carry over, whether the background tick tidied the
// factor's chain between the changes or not (changes back to back).
TEST_F(VarduneProcess, AnOsChangePlaysAsAFreshInstanceAtTheNewFactor) {
  const Channels noise{Noise(512, 1), Noise(512, 2)}, probe{Noise(2048, 3), Noise(2048, 4)};
  auto working = [](Vardune& plugin) {
    for (int b = 0; b < 3; ++b) DynamicPeak(plugin, b, 300.0 * (b + 1), -30, 4);
  };
  VardunePtr plugin = MakeAt(48000, 512);
  working(*plugin);
  for (int os : {1, 2}) {
    VardunePtr fresh = MakeAt(48000, 512);
    working(*fresh);
    Set(*fresh, kOsMode, os);
    const Channels expected = RunBlocks(*fresh, probe, 2, 512);
    for (bool tick : {false, true})
      EXPECT_EQ(PlayAfterFactorChanges(*plugin, kOsMode, os, tick, noise, probe), expected) << "OS " << os << ", tick " << tick;
  }
}

TEST_F(VarduneProcess, BypassMixDeltaAndLatencyAgainstAnImpulse) {
  for (int os : {0, 1, 2}) {
    SCOPED_TRACE(os);
    // What the oversampling chain alone makes of the signal: the plug-in with every band off.
    VardunePtr reference = MakeAt(48000, 512);
    Set(*reference, kOsMode, os);
    const int latency = reference->latencySamples;
    // Long enough for the chain to settle after its latency.
    const size_t settled = size_t(latency) + 2400, n = settled + 4800;
    const Channels noise{Noise(n, 1), Noise(n, 2)};
    const Channels chainOnly = RunBlocks(*reference, noise, 2, 512);
    if (os == 0) {
      EXPECT_EQ(chainOnly, noise);
    }

    VardunePtr plugin = MakeAt(48000, 512);
    Set(*plugin, kOsMode, os);
    // Every band acting, and the chain left out ("AB" 0) or the dry signal only ("Mix" 0 %):
    // the main inputs exactly, through the oversampling chain.
    for (int b = 0; b < kBands; ++b) DynamicPeak(*plugin, b, 200.0 * (b + 1), -40, 4);
    Set(*plugin, kAb, 0);
    EXPECT_EQ(RunBlocks(*plugin, noise, 2, 333), chainOnly);
    Set(*plugin, kAb, 1);
    Set(*plugin, kMix, 0);
    Channels out = RunBlocks(*plugin, noise, 2, 512);
    // Oversampled, within the float chains' rounding of inputs that differ by double rounding:
    // measured up to 1.8e-7 of full scale (-135 dB); at 1x exactly.
    const double bound = os == 0 ? 1e-12 : 1e-6;
    for (size_t c = 0; c < 2; ++c)
      for (size_t i = settled; i < n; ++i) ASSERT_NEAR(out[c][i], chainOnly[c][i], bound) << c << " " << i;
    Set(*plugin, kMix, 100);

    // The impulse leaves the plug-in as late as the host is told, in blocks back to back.
    for (int b = 0; b < kBands; ++b) Set(*plugin, BandParam(b, kActive), kOff);
    const Channels impulse{Impulse(n, 100), Impulse(n, 100)};
    out = RunBlocks(*plugin, impulse, 2, 64);
    EXPECT_TRUE(ImpulseAt(out[0], 100 + size_t(latency)));
    EXPECT_EQ(plugin->requestedLatency, latency);
    // The delta monitor with every band off: silence at the host rate, at 2x and 4x only what
    // the oversampling chain does to the signal, far below it and alike at every frequency.
    Set(*plugin, kMonitor, 1);
    const Channels tones{Sum(Tone(n, 100, 0.4), Tone(n, 9000, 0.4)), Tone(n, 3000, 0.5)};
    out = RunBlocks(*plugin, tones, 2, 512);
    if (os == 0) {
      EXPECT_LT(MaxAbs(out[0], settled), 1e-7);  // below -140 dBFS
      EXPECT_LT(MaxAbs(out[1], settled), 1e-7);
    } else {
      for (double f : {100.0, 9000.0}) EXPECT_LT(Db(Amplitude(out[0], settled, f) / 0.4), -50) << f;
      EXPECT_LT(Db(Amplitude(out[1], settled, 3000) / 0.5), -50);
    }
  }
}

TEST_F(VarduneProcess, TheMatcherComparesTheInputOfTheMomentAfterAnOversamplingChange) {
  VardunePtr plugin = MakeAt(48000, 512);
  Set(*plugin, kFennickLiteMode, 1);
  for (int os : {1, 2, 0, 2}) {
    Set(*plugin, kOsMode, os);
    EXPECT_EQ(plugin->levelMatch.follower.window.length, plugin->latencySamples) << os;
    EXPECT_EQ(plugin->deltaDelay[0].length, plugin->latencySamples) << os;
  }
  // So does a new sample rate.
  plugin->IFxWrapper::Setup(96000, 512);
  EXPECT_EQ(plugin->levelMatch.follower.window.length, plugin->latencySamples);
}

TEST_F(VarduneProcess, BandMetersAsTheEditorShowsThem) {
  VardunePtr plugin = MakeAt(48000, 512);
  DynamicPeak(*plugin, 3, 1000, -16, 2);
  const size_t n = 24000;
  RunBlocks(*plugin, {Tone(n, 1000, 0.5), Tone(n, 1000, 0.5)}, 2, 512);
  plugin->GuiRefreshTick(nullptr);
  const Vardune::MeterReadings& readings = plugin->meterHandover.Current();
  const Vardune::BandDisplay& settings = plugin->bandDisplay.Current();
  Vardune::BandMeterView view =
      Vardune::MakeBandMeterView(readings.band[3], settings.band[3].threshold, settings.ab, settings.grMeterMode);
  EXPECT_NEAR(view.levelDb, -6, 0.5);
  EXPECT_NEAR(view.gainDb, -5, 0.6);
  EXPECT_NEAR(view.threshold, 1 - 44.0 / 60, 1e-12);
  EXPECT_NEAR(view.level, 54.0 / 72, 0.01);
  EXPECT_STREQ(view.maximumText, "-6.0");
  // The meter modes: a 3 dB scale shows -3 dB as the 12 dB one shows -12.
  const Vardune::MeterReadings::Band three{0, 0, std::pow(10.0, -3 / 20.0), 1};
  const Vardune::MeterReadings::Band twelve{0, 0, std::pow(10.0, -12 / 20.0), 1};
  EXPECT_NEAR(Vardune::MakeBandMeterView(three, 0, 1, 2).gain, Vardune::MakeBandMeterView(twelve, 0, 1, 0).gain,
              1e-9);
  // A maximum of exactly 0 is no level; with "AB" at 0 every meter rests.
  EXPECT_STREQ(Vardune::MakeBandMeterView({0.5, 0, 0.5, 0.5}, 0, 1, 0).maximumText, "-inf");
  Set(*plugin, kAb, 0);
  plugin->GuiRefreshTick(nullptr);
  const Vardune::BandDisplay& bypassed = plugin->bandDisplay.Current();
  view = Vardune::MakeBandMeterView(readings.band[3], bypassed.band[3].threshold, bypassed.ab, bypassed.grMeterMode);
  EXPECT_EQ(view.level, 0);
  EXPECT_EQ(view.maximum, 1);
  EXPECT_DOUBLE_EQ(view.gain, 60.0 / 72);
  EXPECT_DOUBLE_EQ(view.heldGain, 1 - 60.0 / 72);
  EXPECT_STREQ(view.maximumText, "-inf");
  EXPECT_STREQ(view.heldGainText, "0.0");
  // A meter reset asked for by the editor is carried out by the next block.
  plugin->RequestBandMeterReset(1u << 3);
  RunBlocks(*plugin, {std::vector<double>(512), std::vector<double>(512)}, 2, 512);
  EXPECT_EQ(plugin->band[3].dynamics.detectorPeak, 0);
}

TEST_F(VarduneProcess, DisplayCurvesOfTheBandsTakingPart) {
  VardunePtr plugin = MakeAt(48000, 512);
  auto response = [&](int band, int kind, int mode = 0) {
    Vardune::BeginCurveRead(plugin.get());
    return Vardune::BandResponseCallback(plugin.get(), 1000, mode, band, kind);
  };
  Set(*plugin, BandParam(3, kMakeup), 6);
  EXPECT_EQ(response(3, 1), 0.0);  // off: no curve of its own
  EXPECT_EQ(response(-1, 1), 0.0);
  Set(*plugin, BandParam(3, kActive), kStatic);
  EXPECT_NEAR(response(-1, 1), 6, 1e-6);
  EXPECT_NEAR(response(-1, 2), 6, 1e-6);  // a static band's range is its fixed curve
  EXPECT_NEAR(response(3, 1), 0, 0.5);    // the detector's band pass at its centre
  Set(*plugin, BandParam(3, kActive), kDynamic);
  EXPECT_NEAR(response(-1, 2), 6 - 9, 1e-6);
  // Another channel mode's sum leaves the band out; solo leaves out the bands not soloed.
  Set(*plugin, BandParam(3, kChMode), 2);
  EXPECT_EQ(response(-1, 1, 1), 0.0);
  EXPECT_NEAR(response(-1, 1, 2), 6, 1e-6);
  Set(*plugin, BandParam(1, kActive), kStatic);
  Set(*plugin, BandParam(1, kSolo), 1);
  EXPECT_EQ(response(3, 1), 0.0);
  EXPECT_EQ(response(-1, 1, 2), 0.0);
}

TEST_F(VarduneProcess, CleanOutputAtTheEndsOfEveryRangeAndANonFiniteInputLetGo) {
  std::mt19937 random(5);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (double rate : {22050.0, 44100.0, 96000.0, 192000.0}) {
    for (int setting : {0, 1, 2}) {  // every parameter at its minimum, its maximum, at random
      SCOPED_TRACE(testing::Message() << rate << " Hz, setting " << setting);
      VardunePtr plugin = MakeAt(rate, 8192);
      for (int i = 0; i < plugin->NumParameters(); ++i) {
        if (i == kGuiScale || i == kMonitor) continue;
        plugin->SetParameterFromHost(i, setting == 2 ? unit(random) : setting);
      }
      for (int b = 0; b < kBands; ++b) Set(*plugin, BandParam(b, kActive), b % 2 ? kDynamic : kStatic);
      const size_t n = 9000;
      Channels in{Noise(n, 3, 0.9), Noise(n, 4, 0.9), Noise(n, 5, 0.9), Noise(n, 6, 0.9)};
      in[0][100] = std::nan("");
      in[1][200] = INFINITY;
      in[2][300] = -INFINITY;
      for (int block : {1, 7, 8192}) {
        const Channels out = RunBlocks(*plugin, in, 2, block);
        for (const auto& channel : out)
          for (size_t i = 0; i < n; ++i) ASSERT_TRUE(std::isfinite(channel[i])) << block << " at " << i;
        // Long after the bad samples the output still carries the signal.
        EXPECT_GT(MaxAbs(out[0], n - 2000), 0.0);
      }
    }
  }
}

// Every band type, static and dynamic, at the ends of frequency, Q, makeup and range, at each
// factor of the lowest rates a host offers: only finite numbers come out.
TEST_F(VarduneProcess, EveryBandTypeStaysFiniteAtTheLowestRatesAndEachFactor) {
  std::vector<product_signals::BandTypeTrial> trials;
  for (int active : {kStatic, kDynamic})
    trials.push_back({BandParam(0, kType),
                      {BandParam(0, kFreq), BandParam(0, kQ), BandParam(0, kMakeup), BandParam(0, kRange)},
                      {{BandParam(0, kActive), double(active)}, {BandParam(0, kThreshold), -60}}});
  product_signals::ExpectEveryBandTypeFinite<Vardune>(trials, kOsMode, product_signals::kLowHostRates);
}

}  // namespace
