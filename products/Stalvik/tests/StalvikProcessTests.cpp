/*
 * Runs signals through whole instances of the plug-in and compares samples, tone levels, gains and
 * meter readings with values worked out in the tests. A test typically makes an instance, sets it
 * as a host would, feeds it block by block and measures what comes out. A new instance fades in
 * over its first kFade samples, so exact comparisons with the input begin after them. Filters,
 * gains and meters carry on from one run to the next on the same instance, which several tests use
 * to let a level settle before reading it.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>

#include "products/Stalvik/tests/StalvikSignals.h"
#include "framework/core/testing/BandTypeTrial.h"
#include "products/Stalvik/tests/StalvikTesting.h"

namespace {

using namespace stalvik;
using namespace stalvik_test;

constexpr double kRate = 48000;
// A count of samples that stays the same when the rate is set afterwards: at 48 kHz these 8820
// samples last 183.75 ms.
constexpr int kFade = 8820;  // 0.2 s at the 44.1 kHz the plug-in is made with
constexpr int kSettled = 12000;

class StalvikProcess : public StalvikTest {
 public:
  StalvikPtr Made(double rate = kRate) {
    StalvikPtr plugin = Make();
    plugin->IFxWrapper::Setup(rate, 512);
    return plugin;
  }
  // The output of a tone through the plug-in, both channels alike.
  std::vector<double> Tone(Stalvik& plugin, double f, double amplitude, int frames = 2 * 48000) {
    // The default length is two seconds, so that a test can leave the first for the fade and the
    // filters to settle and measure in the second.
    const std::vector<double> x = Sine(f, amplitude, frames, kRate);
    return RunBlocks(plugin, {x, x}, 2, 512)[0];
  }
};

TEST_F(StalvikProcess, AMonoOutputIsTheMeanOfTheTwoInputsExactly) {
  StalvikPtr plugin = Made();
  // Different seeds give the two channels different noise; with equal channels the mean could not
  // be told from either input.
  const std::vector<double> left = Noise(0.5, 20000, 1), right = Noise(0.5, 20000, 2);
  const std::vector<double> out = RunBlocks(*plugin, {left, right}, 1, 512)[0];
  for (int n = kFade; n < 20000; ++n) ASSERT_EQ(out[size_t(n)], (left[size_t(n)] + right[size_t(n)]) / 2) << n;
}

TEST_F(StalvikProcess, TheStartFadesSampleBySampleWhateverTheFirstBlock) {
  // (t / 0.2 s)^2 of the held input; then the input unchanged, full scale or not.
  for (int block : {kFade, 1, 64, 4410, 20000}) {
    // The block lengths end exactly with the fade, step through it a sample at a time, split it in
    // halves at 4410, or exceed the whole input. A gain worked out once per block would fail for
    // some of them.
    StalvikPtr plugin = Made();
    const std::vector<double> x = Noise(1.5, 10000, 3);
    const std::vector<double> out = RunBlocks(*plugin, {x, x}, 2, block)[0];
    for (int n = 0; n < 10000; ++n) {
      // The first sample already has t = 1 / 8820, and the sample at n = 8819 reaches t = 1 but is
      // still clamped. An input of 1.2 at n = 4409 has t = 0.5 and gives 1 * 0.25 = 0.25; from n =
      // 8820 on it would pass as 1.2.
      const double t = std::min(n + 1, kFade) / double(kFade);
      const double expected = n < kFade ? std::clamp(x[size_t(n)], -1.0, 1.0) * t * t : x[size_t(n)];
      ASSERT_NEAR(out[size_t(n)], expected, 1e-15) << "block " << block << " sample " << n;
    }
  }
}

// Gate, every band, compressor and saturation acting.
void Busy(Stalvik& plugin) {
  // The analog noise is left off: it draws random numbers, and the tests that use these settings
  // compare the runs of two instances sample for sample.
  const std::pair<int, double> settings[] = {
      {kGate_offon, 1},      {kGate_thres, -40},     {kFilterHP_offon, 1},   {kFilterHP_freq, 80},
      {kFilterHP_slope, 1},  {kFilterLP_offon, 1},   {kFilterLP_freq, 9000}, {kFilterHF_offon, 1},
      {kFilterHF_gain, 4},   {kFilterHMF_offon, 1},  {kFilterHMF_gain, -5},  {kFilterMF_offon, 1},
      {kFilterMF_gain, 6},   {kFilterLMF_offon, 1},  {kFilterLMF_gain, -3},  {kFilterLF_offon, 1},
      {kFilterLF_type, 1},   {kFilterLF_gain, 5},    {kComp_offon, 1},       {kComp_thres, -20},
      {kComp_ratio, 4},      {kComp_softhard, 0},    {kSat_val, 60},         {kComp_mix, 80},
  };
  for (const auto& [index, value] : settings) Set(plugin, index, value);
}

TEST_F(StalvikProcess, BlocksOfAnyLengthGiveWhatOneLongBlockGives) {
  // 25576 samples, which none of the block lengths above 1 divides, so those runs also end in a
  // shorter block: 8193 goes in three times and leaves 997.
  const std::vector<double> left = Noise(0.7, 3 * 8192 + 1000, 4), right = Noise(0.7, 3 * 8192 + 1000, 5);
  for (int os : {0, 1}) {
    StalvikPtr whole = Made();
    Busy(*whole);
    Set(*whole, kos_mode, os);
    // The reference takes the whole signal as one block. Equality is exact, so no state may depend
    // on where a block ends.
    const auto reference = RunBlocks(*whole, {left, right}, 2, int(left.size()));
    for (int block : {1, 7, 64, 512, 4096, 8193}) {
      StalvikPtr plugin = Made();
      Busy(*plugin);
      Set(*plugin, kos_mode, os);
      const auto out = RunBlocks(*plugin, {left, right}, 2, block);
      for (int c = 0; c < 2; ++c)
        for (size_t n = 0; n < left.size(); ++n)
          ASSERT_EQ(out[size_t(c)][n], reference[size_t(c)][n]) << "os " << os << " block " << block << " at " << n;
    }
  }
}

TEST_F(StalvikProcess, FullSaturationGivesTheSineOfTheSineAndHoldsTheInputToFullScale) {
  StalvikPtr plugin = Made();
  Set(*plugin, kSat_val, 100);
  const std::vector<double> out = Tone(*plugin, 1000, 1.0);
  const double h1 = Magnitude(out, 48000, 4800, 1000, kRate);
  // A sine of amplitude a through sin(pi/2 * x) has odd harmonics in the ratio of Bessel functions
  // at z = pi/2 * a. For a = 1, J3 / J1 is about 0.069 / 0.567 = 0.122, which is -18.3 dB.
  EXPECT_NEAR(Db(Magnitude(out, 48000, 4800, 3000, kRate) / h1), -18.3, 0.05);
  EXPECT_NEAR(Db(Magnitude(out, 48000, 4800, 5000, kRate) / h1), -48.0, 0.1);
  // -6.02 dB is half the amplitude, so z falls to 0.785 and the third harmonic to -31.5 dB. A
  // fixed amount of distortion would not move with the level.
  const std::vector<double> half = Tone(*plugin, 1000, std::pow(10.0, -6.02 / 20));
  EXPECT_NEAR(Db(Magnitude(half, 48000, 4800, 3000, kRate) / Magnitude(half, 48000, 4800, 1000, kRate)), -31.5, 0.05);
  std::vector<double> two(20000, 2.0);
  // The input must be held to 1 before the sine: sin(pi/2) is 1, while 2 taken as it stands would
  // give sin(pi), which is 0.
  EXPECT_EQ(RunBlocks(*plugin, {two, two}, 2, 512)[0].back(), 1.0);
}

TEST_F(StalvikProcess, SaturationBeforeABellHasItsHarmonicLiftedByTheBellAfterItNot) {
  // Level of the third harmonic over the tone itself, in dB. As a ratio within one output it is
  // unaffected by a gain common to both frequencies.
  auto thirdOverFirstDb = [&](double saturation, int before, bool bell) {
    StalvikPtr plugin = Made();
    Set(*plugin, kSat_val, saturation);
    Set(*plugin, kSatMode, before);
    Set(*plugin, kFilterHMF_freq, 3000);
    Set(*plugin, kFilterHMF_gain, 12);
    Set(*plugin, kFilterHMF_offon, bell ? 1 : 0);
    const std::vector<double> out = Tone(*plugin, 1000, 0.25);
    return Db(Magnitude(out, 48000, 4800, 3000, kRate) / Magnitude(out, 48000, 4800, 1000, kRate));
  };
  // The bell's gains at the two frequencies, measured through the plug-in.
  auto bellGainDb = [&](double f) {
    StalvikPtr plugin = Made();
    Set(*plugin, kFilterHMF_freq, 3000);
    Set(*plugin, kFilterHMF_gain, 12);
    Set(*plugin, kFilterHMF_offon, 1);
    return Db(Magnitude(Tone(*plugin, f, 0.25), 48000, 4800, f, kRate) / 0.25);
  };
  // The bell sits on the harmonic at 3000 Hz but also raises the tone at 1000 Hz a little, so only
  // the difference of the two gains shows in the ratio.
  const double g1 = bellGainDb(1000), lift = bellGainDb(3000) - g1;
  // With a small lift the two orders would give nearly the same ratio and the checks below would
  // prove little.
  ASSERT_GT(lift, 6);
  const double alone = thirdOverFirstDb(100, 1, false);
  EXPECT_NEAR(thirdOverFirstDb(100, 1, true) - alone, lift, 0.5);
  // After the bell the tone is saturated as the bell left it: a sine through a sine.
  const double z = std::numbers::pi / 2 * 0.25 * std::pow(10.0, g1 / 20);
  // For small z the ratio J3 / J1 is near z * z / 24, so each dB the bell adds to the tone before
  // the saturation adds about 2 dB to the harmonic. That rise comes from g1 alone and not from the
  // bell's gain at 3000 Hz.
  const double after = thirdOverFirstDb(100, 0, true);
  EXPECT_NEAR(after, Db(std::cyl_bessel_j(3, z) / std::cyl_bessel_j(1, z)), 0.1);
  EXPECT_LT(after - alone, lift - 2);
}

TEST_F(StalvikProcess, TheHighPassFallsSixOrTwelveDbPerOctave) {
  auto gainDb = [&](int slope, double f) {
    StalvikPtr plugin = Made();
    Set(*plugin, kFilterHP_offon, 1);
    Set(*plugin, kFilterHP_freq, 100);
    Set(*plugin, kFilterHP_slope, slope);
    // Twenty whole periods, so the measured tone does not leak: 480 samples a period at 100 Hz
    // give 9600, and 3840 at 12.5 Hz give 76800. Each frequency used below has a whole number of
    // samples in its period.
    const int length = 20 * int(kRate / f);
    return Db(Magnitude(Tone(*plugin, f, 0.5, 48000 + length), 48000, length, f, kRate) / 0.5);
  };
  // The analog prototypes: first order, and second order at Q 0.7.
  auto firstDb = [](double f) { return -10 * std::log10(1 + 100 * 100 / (f * f)); };
  // The 0.49 is Q squared. At the corner r is 1, the first term of the denominator vanishes and
  // 0.49 remains, which is -3.1 dB.
  auto secondDb = [](double f) {
    const double r = f / 100;
    return 10 * std::log10(r * r * r * r / ((1 - r * r) * (1 - r * r) + r * r / 0.49));
  };
  for (double f : {100.0, 50.0, 25.0, 12.5}) {
    EXPECT_NEAR(gainDb(0, f), firstDb(f), 0.02) << f;
    EXPECT_NEAR(gainDb(1, f), secondDb(f), 0.02) << f;
  }
  EXPECT_NEAR(gainDb(0, 100), -3.01, 0.01);
  EXPECT_NEAR(gainDb(1, 100), 20 * std::log10(0.7), 0.01);  // -3.1
  // The slope is taken two octaves below the corner and lower, where it has settled. Between 100
  // and 50 Hz the same filter falls only about 9.2 dB.
  EXPECT_NEAR(gainDb(1, 25) - gainDb(1, 12.5), 12, 0.2);
}

TEST_F(StalvikProcess, TheGateClosesWithItsReleaseTimeAndTheExpanderKeepsItsFloor) {
  for (int expander : {0, 1}) {
    StalvikPtr plugin = Made();
    for (const auto& [index, value] : std::initializer_list<std::pair<int, double>>{
             {kGate_offon, 1}, {kGate_thres, -30}, {kGate_attack, 1}, {kGate_hold, 1}, {kGate_release, 100},
             {kGate_range, 72}, {kGate_rangemode, double(expander)}})
      Set(*plugin, index, value);
    // A peak of 0.5 is -6 dB, well over the threshold of -30 dB, so the gate is open when the
    // quiet part begins.
    const std::vector<double> loud = Sine(1000, 0.5, 20000, kRate);
    RunBlocks(*plugin, {loud, loud}, 2, 512);
    // Far below the threshold, a sample at a time.
    int closedAt = -1;
    double lowest = 1;
    std::vector<double> quiet(1, 1e-4);
    // Blocks of one sample let the gate's state be read after each sample, so the moment of
    // closing is known exactly. 1e-4 is -80 dB, 50 dB under the threshold.
    for (int n = 0; n < 2 * 48000; ++n) {
      RunBlocks(*plugin, {quiet, quiet}, 2, 1);
      if (closedAt < 0 && plugin->gate.closed) closedAt = n;
      // 4800 samples are 100 ms at 48 kHz, the release time set above. An exponential fall has
      // then reached 1/e, and 20 * log10(1/e) is -8.69 dB.
      if (!expander && closedAt >= 0 && n == closedAt + 4800) {
        EXPECT_NEAR(Db(plugin->gate.gain), -8.69, 0.3);  // one release time: 1/e
      }
      lowest = std::min(lowest, plugin->gate.gain);
    }
    // If the gate never closed, the check inside the loop would have been skipped without a word.
    ASSERT_GE(closedAt, 0);
    // 10 to the power -3.6 is -72 dB, the range set above, which holds the gain up only in the
    // expander's mode. The plain gate has to pass below -120 dB with the same range set.
    if (expander)
      EXPECT_GE(lowest, std::pow(10.0, -3.6));
    else
      EXPECT_LT(lowest, 1e-6);  // to silence
  }
}

TEST_F(StalvikProcess, AnalogNoiseIsUniformAtMinus87DbPeak) {
  StalvikPtr plugin = Made();
  Set(*plugin, kAnalogoffon, 1);
  std::vector<double> silence(48000 + kFade, 0.0);
  const auto out = RunBlocks(*plugin, {silence, silence}, 2, 512);
  for (const auto& channel : out) {
    // Uniform noise has an RMS of its peak over the square root of three, 4.77 dB lower, so about
    // -91.8 dB is expected here. The fade is left out, as it would lower the result.
    EXPECT_NEAR(Db(Rms(channel, kFade, 48000)), -87 - 20 * std::log10(std::sqrt(3.0)), 0.1);
    EXPECT_LE(*std::max_element(channel.begin() + kFade, channel.end()), std::pow(10.0, -87.0 / 20));
  }
  EXPECT_NE(out[0], out[1]);  // each channel its own draws
}

TEST_F(StalvikProcess, TheHostsGainReductionIsTheSmoothedCompressorGain) {
  StalvikPtr plugin = Made();
  EXPECT_EQ(plugin->GainReductionDb(), 0.0);
  // Ratio 2 at four times the threshold: a gain of 1/2 held.
  Set(*plugin, kComp_offon, 1);
  Set(*plugin, kComp_thres, -24);
  Set(*plugin, kComp_ratio, 2);
  // Four times the threshold is 12.04 dB over it. Ratio 2 lets half of that through, so the gain
  // is -6.02 dB, a factor of 0.5.
  std::vector<double> dc(48000, 4 * std::pow(10.0, -24.0 / 20));
  // Three runs of one second on the same instance: the smoothed gain only approaches its end value
  // and must come within 1e-9 of it.
  RunBlocks(*plugin, {dc, dc}, 2, 512);
  RunBlocks(*plugin, {dc, dc}, 2, 512);
  RunBlocks(*plugin, {dc, dc}, 2, 512);
  EXPECT_NEAR(plugin->compressor.AppliedGain(), 0.5, 1e-9);
  EXPECT_FLOAT_EQ(plugin->GainReductionDb(), -6.0206);
  Set(*plugin, kComp_offon, 0);
  // No block runs after the switch, so the report has to follow the setting itself and not the
  // gain last smoothed, which is still near 0.5.
  EXPECT_EQ(plugin->GainReductionDb(), 0.0);
}

TEST_F(StalvikProcess, BypassPassesTheInputAndRestsTheMeters) {
  StalvikPtr plugin = Made();
  Busy(*plugin);
  // Everything is switched on first, so any stage that still touched the signal under bypass would
  // break the exact comparisons below.
  Set(*plugin, kBypass, 1);
  const std::vector<double> left = Noise(0.5, 20000, 6), right = Noise(0.5, 20000, 7);
  const auto stereo = RunBlocks(*plugin, {left, right}, 2, 512);
  // The same instance goes on with a single output, so bypass must still mix the two inputs down
  // to their mean.
  const auto mono = RunBlocks(*plugin, {left, right}, 1, 512);
  for (int n = kFade; n < 20000; ++n) {
    ASSERT_EQ(stereo[0][size_t(n)], left[size_t(n)]);
    ASSERT_EQ(stereo[1][size_t(n)], right[size_t(n)]);
    ASSERT_EQ(mono[0][size_t(n)], (left[size_t(n)] + right[size_t(n)]) / 2);
  }
  ASSERT_TRUE(plugin->meterHandover.Fetch());
  const StalvikMeterReadings& r = plugin->meterHandover.Current();
  EXPECT_EQ(r.vuNeedle, 0);
  EXPECT_EQ(r.peakNeedle, 0);
  EXPECT_LE(r.peakDb, -144);
  EXPECT_FALSE(r.over);
  EXPECT_FALSE(r.gateClosed);
}

TEST_F(StalvikProcess, TheMeterReadsItsSourceEvery25MsAndLightsTheOverLampOnlyForLevels) {
  StalvikPtr plugin = Made();
  // 25 ms at 48 kHz is 1200 samples.
  EXPECT_EQ(plugin->meterPeriod, 1200);
  struct Case {
    int mode;
    double amplitude, needle;
    bool over;
  } cases[] = {
      {kVuInput, 0.0, 0.0, false},        // silence: the scale's lowest point
      {kVuOutput, 1.0, 1.0, true},        // +18 over the reference: past the scale and the lamp
      {kVuGainReduction, 1.0, 0.745, false},  // the compressor off: no reduction, 0 dB
      {kVuGate, 1.0, 0.745, false},
  };
  // One instance serves the cases in turn, so within its second each needle must also leave the
  // rest position of the case before. The lamp lit by the output level has to go out again for the
  // gain reduction, although the tone stays at full scale.
  for (const Case& c : cases) {
    Set(*plugin, kVUMeter_mode, c.mode);
    const std::vector<double> x = Sine(1000, c.amplitude, 48000, kRate);
    // A block of 256 does not divide the meter's period of 1200, so periods end inside blocks.
    RunBlocks(*plugin, {x, x}, 2, 256);
    ASSERT_TRUE(plugin->meterHandover.Fetch());
    const StalvikMeterReadings& r = plugin->meterHandover.Current();
    EXPECT_NEAR(r.vuNeedle, c.needle, 1e-3) << c.mode;
    EXPECT_EQ(r.over, c.over) << c.mode;
    EXPECT_FALSE(plugin->meterHandover.Fetch());  // nothing newer since
  }
}

TEST_F(StalvikProcess, OversampledTheMetersReadWhatTheyReadAtTheHostsRate) {
  // A tone rising out of silence into the compressor: each source's needles while they move and
  // once they rest, read every 25 ms, against the plug-in without oversampling given the tone as
  // late as the up-sampling delays it (half the round trip).
  auto readings = [&](int os, int mode, int delay) {
    StalvikPtr plugin = Made();
    Set(*plugin, kComp_offon, 1);
    Set(*plugin, kComp_thres, -30);
    Set(*plugin, kComp_ratio, 4);
    Set(*plugin, kVUMeter_mode, mode);
    Set(*plugin, kos_mode, os);
    std::vector<double> x = Sine(1000, 0.1, 48000, kRate);
    // The delay lengthens the silence in front and does not shift the sine itself. The onset is
    // what has to line up, since the needles are compared while they rise.
    std::fill(x.begin(), x.begin() + 4800 + delay, 0.0);
    std::vector<double> needles;
    // Four blocks of 300 make up one meter period, so each pass must yield one new reading and no
    // second. Forty passes of two needles give 80 values.
    for (size_t start = 0; start < x.size(); start += 1200) {
      const std::vector<double> period(x.begin() + long(start), x.begin() + long(start) + 1200);
      RunBlocks(*plugin, {period, period}, 2, 300);
      EXPECT_TRUE(plugin->meterHandover.Fetch()) << os << " " << start;
      needles.push_back(plugin->meterHandover.Current().vuNeedle);
      needles.push_back(plugin->meterHandover.Current().peakNeedle);
      EXPECT_FALSE(plugin->meterHandover.Fetch()) << os << " " << start;  // one a period
    }
    return std::make_pair(needles, plugin->latencySamples);
  };
  for (int mode : {kVuInput, kVuOutput, kVuGainReduction}) {
    const auto [oversampled, latency] = readings(1, mode, 0);
    // The up-sampling delays the tone before the meters see it and the down-sampling only
    // afterwards, so half of the reported latency is the shift to copy.
    const std::vector<double> host = readings(0, mode, latency / 2).first;
    ASSERT_EQ(oversampled.size(), host.size());
    double most = 0;
    for (size_t i = 0; i < host.size(); ++i) most = std::max(most, std::abs(oversampled[i] - host[i]));
    EXPECT_LT(most, 2e-3) << mode;  // measured 1.2e-4 to 2.3e-4
  }
}

TEST_F(StalvikProcess, TheRoutedOrderRunsTheModulesOfTheSlots) {
  const std::vector<double> left = Noise(0.6, 30000, 8), right = Noise(0.6, 30000, 9);
  auto run = [&](int routed, const int (&order)[kSlots], int compressorPost, int saturationBefore) {
    StalvikPtr plugin = Made();
    Busy(*plugin);
    Set(*plugin, kGate_offon, 0);  // a gate before or after the saturation would differ
    Set(*plugin, kComp_prepost, compressorPost);
    Set(*plugin, kSatMode, saturationBefore);
    // The order is written as a whole and then applied; set slot by slot, each value that doubles
    // a module for a moment would swap another slot.
    for (int k = 0; k < kSlots; ++k) plugin->ParameterAt(kRoutingPos0 + k)->value = order[k];
    plugin->ApplyAllParameterChanges();
    Set(*plugin, kRoutingOffOn, routed);
    return RunBlocks(*plugin, {left, right}, 2, 512);
  };
  const int identity[kSlots] = {0, 1, 2, 3, 4, 5}, saturationFirst[kSlots] = {5, 0, 1, 2, 3, 4};
  // The slots in their first order are the fixed order with both modules after the EQ...
  EXPECT_EQ(run(1, identity, 0, 1), run(0, identity, 1, 0));
  // ... and with the saturation in front, the fixed order with it before the EQ, whatever the
  // switches the routed order does not read.
  EXPECT_EQ(run(1, saturationFirst, 0, 0), run(0, identity, 1, 1));
  // Both runs have the same switches and differ only in their slots, so an order that was never
  // applied would be caught here.
  EXPECT_NE(run(1, saturationFirst, 1, 0), run(1, identity, 1, 0));
}

TEST_F(StalvikProcess, TheLatencyIsAnImpulsesDelay) {
  StalvikPtr plugin = Made();
  Set(*plugin, kos_mode, 1);
  ASSERT_GT(plugin->latencySamples, 0);
  std::vector<double> impulse(20000, 0.0);
  // Placed after the fade, which would otherwise scale it. The output should then show it
  // latencySamples later.
  impulse[10000] = 0.5;
  const std::vector<double> out = RunBlocks(*plugin, {impulse, impulse}, 2, 512)[0];
  EXPECT_TRUE(product_signals::ImpulseAt(out, size_t(10000 + plugin->latencySamples)));
  EXPECT_EQ(plugin->requestedLatency, plugin->latencySamples);
}

TEST_F(StalvikProcess, OutputStaysFiniteAtTheEndsAndAfterNumbersThatAreNot) {
  std::mt19937 random(11);
  for (double rate : {22050.0, 192000.0}) {
    for (int end : {0, 1, 2}) {
      StalvikPtr plugin = Made(rate);
      for (int i = 0; i < kNumParams; ++i) {
        // 0 and 1 put every parameter at one end of its normalised range, and the third pass draws
        // each at random from a fixed seed, so a failure can be repeated.
        const double v = end == 2 ? std::uniform_real_distribution<double>(0, 1)(random) : end;
        plugin->SetParameterFromHost(i, v);
      }
      std::vector<double> x = Noise(1.0, 20000, 12);
      // The last bad sample is at 9001 and the check starts at 12000, so filters, gains and meters
      // have 2999 samples to get rid of what it left in them.
      x[5000] = std::numeric_limits<double>::quiet_NaN();
      x[9000] = std::numeric_limits<double>::infinity();
      x[9001] = std::numeric_limits<double>::max();
      // Both runs use the same instance, so the second starts from the state the first left and
      // meets the bad samples again, now inside one long block.
      for (int block : {1, 8192}) {
        const auto out = RunBlocks(*plugin, {x, x}, 2, block);
        for (const auto& channel : out)
          for (size_t n = 12000; n < channel.size(); ++n)
            ASSERT_TRUE(std::isfinite(channel[n])) << rate << " end " << end << " block " << block << " at " << n;
      }
    }
  }
}

// Every filter at the ends of its settings, at each factor of the lowest rates a host offers:
// the shelving bands of each type with the bell bands, the cuts of each slope; only finite
// numbers come out.
TEST_F(StalvikProcess, EveryFilterStaysFiniteAtTheLowestRatesAndEachFactor) {
  // Each trial gives the parameter that picks the type or slope, then the settings taken to their
  // ends, then the values held meanwhile. The bell gains are held at 18 so that those bands act
  // while their neighbours change.
  const product_signals::BandTypeTrial trials[] = {
      {kFilterHF_type,
       {kFilterHF_freq, kFilterHF_gain, kFilterHMF_freq, kFilterHMF_q},
       {{kAllEQ_offon, 1}, {kFilterHF_offon, 1}, {kFilterHMF_offon, 1}, {kFilterHMF_gain, 18}}},
      {kFilterLF_type,
       {kFilterLF_freq, kFilterLF_gain, kFilterMF_freq, kFilterLMF_freq},
       {{kFilterLF_offon, 1}, {kFilterMF_offon, 1}, {kFilterLMF_offon, 1}, {kFilterMF_gain, 18}}},
      {kFilterHP_slope, {kFilterHP_freq, kFilterLP_freq}, {{kFilterHP_offon, 1}, {kFilterLP_offon, 1}}},
  };
  // The oversampling parameter is passed along so that each trial is repeated at each factor. At
  // low host rates a band's highest frequency can lie close to or above half the rate, where a
  // filter design is most likely to break down.
  product_signals::ExpectEveryBandTypeFinite<Stalvik>(trials, kos_mode, product_signals::kLowHostRates);
}

}  // namespace
