// Cavrel's needles measured with signals through the recording wrapper: each meter mode's reading
// of a full-scale sine, the EBU loudness of the standard's stereo sine and its 100 ms steps, the
// peak needle's hold and fall, the programme meter's return, the VU needle's rise and overshoot,
// the delay, the channel modes of one and two needles with the gains and what passes through,
// the restarts of the needles, and what no host input may leave behind.
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "products/Cavrel/tests/CavrelTesting.h"

namespace {

using namespace cavrel;
using namespace product_signals;

constexpr double kRate = 48000;

double Db(double x) { return 20 * std::log10(x); }

class CavrelMeters : public CavrelTest {
 public:
  static CavrelPtr Made(double rate = kRate) {
    CavrelPtr plugin = Make();
    plugin->IFxWrapper::Setup(rate, 512);
    return plugin;
  }
  // The first needle's reading times its reference gain, what the editor is handed.
  static double Level(const Cavrel& plugin, int needle = 0) {
    return plugin.needles[needle].referenceGain * plugin.needles[needle].envelopeReadout;
  }
};

// A full-scale 1 kHz sine on both channels, settled: "VU" and "PPM" read 1.0, "RMS" 0.7071 and
// "RMS+3dB" 3 dB more, in both layouts.
TEST_F(CavrelMeters, EachModeReadsAFullScaleSineByItsMeasure) {
  struct Case {
    int mode;
    double db, tolerance;
  };
  const Case cases[] = {{kVu, 0.0, 0.05},
                        {kPpm, 0.0, 0.05},
                        {kRms, Db(std::sqrt(0.5)), 0.01},
                        {kRmsPlus3, Db(std::sqrt(0.5)) + 3.0, 0.02},
                        {kPeak, 0.0, 0.01}};
  const std::vector<double> sine = Tone(size_t(2.5 * kRate), 1000, 1.0);
  for (int layout : {kOneNeedle, kTwoNeedles}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "mode " << c.mode << " layout " << layout);
      CavrelPtr plugin = Made();
      Set(*plugin, kGUILayout, layout);
      Set(*plugin, kMeterMode, c.mode);
      RunBlocks(*plugin, {sine, sine}, 2, 512);
      for (int k = 0; k <= layout; ++k) {
        EXPECT_NEAR(Db(Level(*plugin, k)), c.db, c.tolerance) << k;
        // What the editor was handed last: the reading of a display period's end.
        EXPECT_NEAR(Db(Readings(*plugin).level[k]), c.db, c.tolerance + 0.02) << k;
      }
    }
  }
}

// The stereo 1 kHz sine at -23 dBFS reads -23 LUFS in "EBU ML" and "EBU SL" (EBU Tech 3341's
// first case), and a rising signal moves the needle only every 100 ms.
TEST_F(CavrelMeters, EbuNeedlesReadTheStandardsSineAndStepEvery100Milliseconds) {
  const double amplitude = std::pow(10.0, -23.0 / 20);
  for (int mode : {kEbuMl, kEbuSl}) {
    SCOPED_TRACE(mode);
    CavrelPtr plugin = Made();
    Set(*plugin, kGUILayout, kOneNeedle);
    Set(*plugin, kMeterMode, mode);
    const std::vector<double> sine = Tone(size_t(4 * kRate), 1000, amplitude);
    RunBlocks(*plugin, {sine, sine}, 2, 480);
    EXPECT_NEAR(Db(Level(*plugin)), -23.0, 0.1);
    // A sine rising by 20 dB a second, read every 48 samples: each step of the needle lies 100 ms
    // after the one before.
    const size_t length = size_t(1.2 * kRate);
    std::vector<double> rising(length);
    for (size_t i = 0; i < length; ++i)
      rising[i] = amplitude * std::pow(10.0, double(i) / kRate) * std::sin(0.13 * double(i));
    double last = Level(*plugin);
    std::vector<size_t> steps;
    for (size_t from = 0; from < length; from += 48) {
      RunBlocks(*plugin,
                {std::vector<double>(rising.begin() + long(from), rising.begin() + long(from + 48)),
                 std::vector<double>(rising.begin() + long(from), rising.begin() + long(from + 48))},
                2, 48);
      if (Level(*plugin) != last) steps.push_back(from);
      last = Level(*plugin);
    }
    ASSERT_GE(steps.size(), 10u);
    for (size_t s = 1; s < steps.size(); ++s) EXPECT_EQ(steps[s] - steps[s - 1], 4800u) << s;
  }
}

// "Peak": a single full-scale sample, then silence: 1.0 for 0.1 s, then 20 dB down every 0.3 s.
TEST_F(CavrelMeters, PeakNeedleHoldsForATenthOfASecondThenFalls20DecibelsEvery300Milliseconds) {
  CavrelPtr plugin = Made();
  Set(*plugin, kGUILayout, kOneNeedle);
  Set(*plugin, kMeterMode, kPeak);
  const size_t hold = size_t(0.1 * kRate), fall = size_t(0.3 * kRate);
  RunBlocks(*plugin, {Impulse(hold + 1, 0, 1.0), std::vector<double>(hold + 1, 0.0)}, 2, 512);
  EXPECT_EQ(Level(*plugin), 1.0);
  RunBlocks(*plugin, {std::vector<double>(fall, 0.0), std::vector<double>(fall, 0.0)}, 2, 512);
  EXPECT_NEAR(Db(Level(*plugin)), -20.0, 1e-6);
  RunBlocks(*plugin, {std::vector<double>(fall, 0.0), std::vector<double>(fall, 0.0)}, 2, 512);
  EXPECT_NEAR(Db(Level(*plugin)), -40.0, 1e-6);
}

// "PPM": after the tone stops the needle returns 24 dB in 2.8 s, the programme meter's return time.
TEST_F(CavrelMeters, ProgrammeNeedleReturns24DecibelsInAbout2Point8Seconds) {
  CavrelPtr plugin = Made();
  Set(*plugin, kMeterMode, kPpm);
  const std::vector<double> sine = Tone(size_t(kRate), 1000, 0.5);
  RunBlocks(*plugin, {sine, sine}, 2, 480);
  const double settled = Level(*plugin);
  int blocks = 0;
  const std::vector<double> silence(48, 0.0);
  while (Db(Level(*plugin)) > Db(settled) - 24 && blocks < 4000) {
    RunBlocks(*plugin, {silence, silence}, 2, 48);
    ++blocks;
  }
  EXPECT_NEAR(blocks * 0.001, 2.8, 0.3);
}

// "VU": a sine switched on reaches 99 % of its steady reading in 300 ms (within 10 %) and
// overshoots it by 1 to 1.5 % (IEC 60268-17). Read once a millisecond, always at the same phase
// of the sine, so that its ripple drops out.
TEST_F(CavrelMeters, VuNeedleReaches99PercentIn300MillisecondsAndOvershootsSlightly) {
  CavrelPtr plugin = Made();
  Set(*plugin, kMeterMode, kVu);
  const std::vector<double> period = Tone(48, 1000, 0.5);
  std::vector<double> readings;
  for (int ms = 0; ms < 3000; ++ms) {
    RunBlocks(*plugin, {period, period}, 2, 48);
    readings.push_back(Level(*plugin));
  }
  const double steady = readings.back();
  size_t reach = 0;
  while (reach < readings.size() && readings[reach] < 0.99 * steady) ++reach;
  EXPECT_NEAR(double(reach + 1), 300.0, 30.0);
  double peak = 0;
  for (double r : readings) peak = std::max(peak, r);
  EXPECT_GE(peak / steady, 1.01);
  EXPECT_LE(peak / steady, 1.015);
}

// "Delay" 1000 ms delays what the needles read by exactly one second's samples; 0 not at all.
TEST_F(CavrelMeters, TheDelayHoldsBackWhatTheNeedlesReadByItsTime) {
  for (double rate : {44100.0, 96000.0}) {
    for (double delayMs : {0.0, 1000.0}) {
      SCOPED_TRACE(testing::Message() << rate << " " << delayMs);
      CavrelPtr plugin = Made(rate);
      Set(*plugin, kMeterMode, kPeak);
      Set(*plugin, kDelay, delayMs);
      const size_t delay = size_t(delayMs / 1000 * rate);
      const std::vector<double> in = Impulse(delay + 1, 0, 1.0);
      if (delay > 0) {
        RunBlocks(*plugin, {std::vector<double>(in.begin(), in.end() - 1), std::vector<double>(delay, 0.0)}, 2, 1000);
        EXPECT_EQ(Level(*plugin, 0), 0.0);
      }
      RunBlocks(*plugin, {std::vector<double>(1, delay == 0 ? 1.0 : 0.0), std::vector<double>(1, 0.0)}, 2, 1);
      EXPECT_EQ(Level(*plugin, 0), 1.0);
      // The audio passes undelayed.
      const Channels out = RunBlocks(*plugin, {Impulse(16, 3), Impulse(16, 5)}, 2, 16);
      EXPECT_EQ(out[0], Impulse(16, 3));
      EXPECT_EQ(out[1], Impulse(16, 5));
    }
  }
}

// One needle in each processing mode, left and right of different levels and a gain of +6 dB: what
// the needle reads (peak, and RMS, whose detector copies the chosen channel to both sides) and
// what each output carries, back as left and right from the gained mid or side.
TEST_F(CavrelMeters, OneNeedleReadsTheChosenChannelAndPassesItGained) {
  const double l = 0.6, r = 0.2, g = std::pow(10.0, 6.0 / 20);
  struct Case {
    int mode;
    double peak, rms;   // the needle's readings
    double outL, outR;  // what passes
  };
  const double mid = (l + r) / 2, side = (l - r) / 2;
  const Case cases[] = {
      {kStereo, g * l, g * std::sqrt((l * l + r * r) / 2), g * l, g * r},
      {kLeft, g * l, g * l, g * l, r},
      {kRight, g * r, g * r, l, g * r},
      {kMid, g * mid, g * mid, g * mid + side, g * mid - side},
      {kSide, g * side, g * side, mid + g * side, mid - g * side},
  };
  for (const Case& c : cases) {
    for (int meterMode : {kPeak, kRms}) {
      SCOPED_TRACE(testing::Message() << "processing " << c.mode << " meter " << meterMode);
      CavrelPtr plugin = Made();
      Set(*plugin, kGUILayout, kOneNeedle);
      Set(*plugin, kMeterMode, meterMode);
      Set(*plugin, kProcessingMode, c.mode);
      Set(*plugin, kPreGainLeft, 6.0);
      Set(*plugin, kPreGainRight, -12.0);  // not the single needle's
      const Channels out = RunBlocks(*plugin, {std::vector<double>(48000, l), std::vector<double>(48000, r)}, 2, 512);
      EXPECT_NEAR(Level(*plugin), meterMode == kPeak ? c.peak : c.rms, 1e-9);
      EXPECT_NEAR(out[0].back(), c.outL, 1e-12);
      EXPECT_NEAR(out[1].back(), c.outR, 1e-12);
    }
  }
}

// Two needles: left and right, or with "Processing Mode1" mid and side, each with its own gain;
// the outputs are left and right again, made from the gained pair.
TEST_F(CavrelMeters, TwoNeedlesReadLeftAndRightOrMidAndSideEachWithItsGain) {
  const double l = 0.6, r = 0.2, gl = std::pow(10.0, 6.0 / 20), gr = std::pow(10.0, -6.0 / 20);
  for (int midSide : {0, 1}) {
    for (int meterMode : {kPeak, kRms, kVu}) {
      SCOPED_TRACE(testing::Message() << "mid/side " << midSide << " meter " << meterMode);
      CavrelPtr plugin = Made();
      Set(*plugin, kMeterMode, meterMode);
      Set(*plugin, kProcessingMode1, midSide);
      Set(*plugin, kGainLink, 0);
      Set(*plugin, kPreGainLeft, 6.0);
      Set(*plugin, kPreGainRight, -6.0);
      const Channels out = RunBlocks(*plugin, {std::vector<double>(96000, l), std::vector<double>(96000, r)}, 2, 512);
      const double a = gl * (midSide ? (l + r) / 2 : l), b = gr * (midSide ? (l - r) / 2 : r);
      // A constant reads as itself in every one of these modes but the VU, whose ballistics
      // read a sine's peak from its rectified mean: a constant c reads c times the needle's
      // calibration.
      const double calibration = meterMode == kVu ? 2.01 / 3.01 * 3 * std::numbers::pi / 4 : 1.0;
      EXPECT_NEAR(Level(*plugin, 0), calibration * a, 1e-4 * a);
      EXPECT_NEAR(Level(*plugin, 1), calibration * b, 1e-4 * b);
      EXPECT_NEAR(out[0].back(), midSide ? a + b : a, 1e-12);
      EXPECT_NEAR(out[1].back(), midSide ? a - b : b, 1e-12);
    }
  }
}

// One input and one output: the needle reads the input, and the output is the input gained.
TEST_F(CavrelMeters, MonoInAndOutIsTheInputTimesTheLeftGain) {
  CavrelPtr plugin = Made();
  Set(*plugin, kGUILayout, kOneNeedle);
  Set(*plugin, kMeterMode, kPeak);
  Set(*plugin, kPreGainLeft, -6.0);
  const double gain = std::pow(10.0, -6.0 / 20);
  const std::vector<double> in = Noise(4096, 3, 0.5);
  const Channels out = RunBlocks(*plugin, {in}, 1, 512);
  for (size_t i = 0; i < in.size(); ++i) ASSERT_DOUBLE_EQ(out[0][i], in[i] * gain) << i;
  RunBlocks(*plugin, {std::vector<double>(2048, -0.5)}, 1, 512);
  EXPECT_DOUBLE_EQ(Level(*plugin), 0.5 * gain);
}

// The needles start again from rest when the layout, the meter mode, a processing mode or the
// delay changes, and after a host's restart; a reference level or the frame rate leaves them.
TEST_F(CavrelMeters, TheNeedlesRestartWhenWhatTheyMeasureChanges) {
  struct Case {
    int index;
    double plain;
    bool restarts;
  };
  const Case cases[] = {
      {kGUILayout, 0, true}, {kMeterMode, kPpm, true},  {kProcessingMode1, 1, true}, {kProcessingMode, kMid, true},
      {kDelay, 20, true},    {kRefLevelVU, -10, false}, {kFSP, 25, false},           {kTheme, kRetro, false}};
  const std::vector<double> sine = Tone(24000, 1000, 0.5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    CavrelPtr plugin = Made();
    Set(*plugin, kProcessingMode, kLeft);
    RunBlocks(*plugin, {sine, sine}, 2, 512);
    ASSERT_GT(Level(*plugin), 0.1);
    Set(*plugin, c.index, c.plain);
    EXPECT_EQ(plugin->needles[0].maximumReadout == 0 && Level(*plugin) == 0, c.restarts);
    if (c.restarts) {
      EXPECT_EQ(Readings(*plugin).maximum[0], 0.0);
      EXPECT_EQ(Readings(*plugin).held[0], 0.0);
    }
  }
  // A host's restart: the needles of a fresh instance, the delay's ring silent.
  CavrelPtr played = Made(), fresh = Made();
  for (Cavrel* p : {played.get(), fresh.get()}) Set(*p, kDelay, 50);
  RunBlocks(*played, {sine, sine}, 2, 512);
  played->SetActive(false);
  played->SetActive(true);
  played->StartFromSilence();
  const std::vector<double> quiet = Tone(4800, 440, 0.1);
  RunBlocks(*played, {quiet, quiet}, 2, 480);
  RunBlocks(*fresh, {quiet, quiet}, 2, 480);
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(played->needles[k].envelopeReadout, fresh->needles[k].envelopeReadout) << k;
    EXPECT_EQ(played->needles[k].maximumReadout, fresh->needles[k].maximumReadout) << k;
  }
}

// The editor is handed one set of readings per display period: 1000 / "FSP" ms of audio.
TEST_F(CavrelMeters, ReadingsComeOncePerDisplayPeriod) {
  for (double fps : {60.0, 10.0, 1.0}) {
    SCOPED_TRACE(fps);
    CavrelPtr plugin = Made();
    Set(*plugin, kFSP, fps);
    plugin->meterHandover.Fetch();
    const size_t period = size_t(kRate / fps);
    RunBlocks(*plugin, {std::vector<double>(period - 1, 0.1), std::vector<double>(period - 1, 0.1)}, 2, 512);
    EXPECT_FALSE(plugin->meterHandover.Fetch());
    RunBlocks(*plugin, {std::vector<double>(1, 0.1), std::vector<double>(1, 0.1)}, 2, 1);
    EXPECT_TRUE(plugin->meterHandover.Fetch());
  }
}

// A NaN or an infinity from the host is read as silence, a huge sample as 400 dB over full scale;
// every parameter at its extremes and at random on every block, at the host rates and blocks of 1
// to 8192 frames, gives numbers only, and the needles read numbers.
TEST_F(CavrelMeters, NoHostInputLeavesAnythingButNumbers) {
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300}) {
    for (int mode = kPeak; mode <= kPpm; ++mode) {
      SCOPED_TRACE(testing::Message() << bad << " mode " << mode);
      CavrelPtr plugin = Made();
      Set(*plugin, kMeterMode, mode);
      Set(*plugin, kPreGainLeft, 24);
      std::vector<double> l = Noise(9600, 9), r = Noise(9600, 10);
      l[100] = bad;
      const Channels out = RunBlocks(*plugin, {l, r}, 2, 512);
      for (const auto& channel : out) {
        for (double v : channel) ASSERT_TRUE(std::isfinite(v));
      }
      if (std::isnan(bad)) {
        EXPECT_EQ(out[0][100], 0.0);
      }
      for (int k = 0; k < 2; ++k) {
        ASSERT_TRUE(std::isfinite(Level(*plugin, k))) << k;
        ASSERT_TRUE(std::isfinite(plugin->peakHold[k].envelope)) << k;
      }
    }
  }
  std::mt19937 random(11);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (double rate : {22050.0, 44100.0, 96000.0, 192000.0}) {
    CavrelPtr plugin = Made(rate);
    const int blocks[] = {1, 7, 64, 512, 4096, 8192};
    for (int b = 0; b < 40; ++b) {
      for (int p = 0; p < kNumParams; ++p) {
        // The editor's scale, layout and theme only resize or rebuild a window.
        if (p == kGUIScale || p == kTheme) continue;
        plugin->SetParameterFromHost(p, unit(random) < 0.3 ? double(b % 2) : unit(random));
      }
      const int n = blocks[b % 6];
      const Channels out = RunBlocks(*plugin, {Noise(size_t(n), b, 1.0), Noise(size_t(n), b + 1, 1.0)}, 2, n);
      for (const auto& channel : out)
        for (double v : channel) ASSERT_TRUE(std::isfinite(v)) << rate << " block " << b;
      for (int k = 0; k < 2; ++k) ASSERT_TRUE(std::isfinite(Level(*plugin, k))) << rate << " block " << b;
    }
  }
}

}  // namespace
