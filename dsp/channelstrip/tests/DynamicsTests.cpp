#include <cmath>

#include <gtest/gtest.h>

#include "dsp/channelstrip/CCompressorCore.h"
#include "dsp/channelstrip/CStripCompressor.h"
#include "dsp/channelstrip/CStripDeesser.h"
#include "dsp/channelstrip/CStripGate.h"
#include "dsp/channelstrip/tests/SineFit.h"

namespace {

using strip_test::Db;
using strip_test::kFs;
using strip_test::SineGainDb;

constexpr double kPi = 3.141592653589793;

// Output amplitude of a settled 1 kHz sine of amplitude a through a stereo step (both channels
// the same, the signal its own detector).
template <class Step>
double SettledAmplitude(Step&& step, double a, int settle = 24000) {
  double peak = 0;
  for (int n = 0; n < settle + 4800; ++n) {
    const double y = step(a * std::sin(2 * kPi * 1000 * n / kFs));
    if (n >= settle) peak = std::max(peak, std::abs(y));
  }
  return peak;
}

TEST(CStripGate, ClosesToTheRangeAndOpensAboveTheThreshold) {
  for (double mode : {0.0, 1.0}) {
    CStripGate gate;
    gate.sampleRate = kFs;
    gate.Setup(-30, 0.1, 0, 5, -72, mode);
    for (int n = 0; n < 4800; ++n) gate.Process(1, 1, 0.01, 0.01);  // -40 dB: below
    if (mode == 0) {
      for (int n = 0; n < 4800; ++n) gate.Process(1, 1, 0.01, 0.01);
      EXPECT_LT(gate.outA, 1e-15) << "a -72 dB gate range is silence";
    } else {
      // The expander follows the envelope below the threshold: -10 dB under it gives -10 dB.
      EXPECT_NEAR(Db(gate.outA), -10, 0.01);
      for (int n = 0; n < 4800; ++n) gate.Process(1, 1, 0, 0);
      EXPECT_NEAR(gate.outA, std::pow(10.0, -72 / 20.0), 1e-9);
    }
    EXPECT_TRUE(gate.closed);
    for (int n = 0; n < 480; ++n) gate.Process(1, 1, 0.1, 0.05);  // -20 dB: above
    EXPECT_FALSE(gate.closed);
    EXPECT_NEAR(gate.outA, 1, 1e-6);
  }
}

TEST(CStripGate, HoldKeepsTheGateOpenAfterTheDetectorFalls) {
  // The envelope decays with the hold time: from 0 dB to a -30 dB threshold takes
  // ln(10^1.5) hold times, and the gate closes then and not before.
  CStripGate gate;
  gate.sampleRate = kFs;
  gate.Setup(-30, 0.1, 10, 50, -72, 0);
  for (int n = 0; n < 480; ++n) gate.Process(1, 1, 1, 1);
  int openFor = 0;
  while (!gate.closed && openFor < 48000) {
    gate.Process(1, 1, 0, 0);
    ++openFor;
  }
  EXPECT_NEAR(openFor / kFs * 1000, 10 * std::log(std::pow(10.0, 1.5)), 0.05);
  // Release: the gain falls by 1/e per release time once closed.
  for (int n = 0; n < int(0.05 * kFs) - 1; ++n) gate.Process(1, 1, 0, 0);
  EXPECT_NEAR(gate.gain, std::exp(-1.0), 0.01);
}

TEST(CStripGate, HoldZeroFollowsTheDetectorAtOnce) {
  CStripGate gate;
  gate.sampleRate = kFs;
  gate.Setup(-30, 0.1, 0, 5, -72, 0);
  gate.Process(1, 1, 1, 1);
  gate.Process(1, 1, 0.01, 0);
  EXPECT_EQ(gate.envelope, 0.01);
  EXPECT_TRUE(gate.closed);
}

// The RMS core reads x "dB" as 2^(x/6) (6 dB per doubling).
double SixDb(double x) { return std::pow(2.0, x / 6); }

TEST(CRmsCompressorCore, StaticCurveFromSettledSines) {
  struct Case {
    int type;
    double thresholdDb, ratio, amplitude;
  } cases[] = {{CStripCompressor::kOpto, -20, 4, 0.5}, {CStripCompressor::kOpto, -12, 2, 0.9},
               {CStripCompressor::kOpto, -20, 4, 0.05}, {CStripCompressor::kVca, -20, 1000, 0.5}};
  for (const Case& c : cases) {
    CStripCompressor comp;
    comp.Setup(c.type, c.thresholdDb, c.ratio, 1, 20, 0, 0, kFs);
    const double out = SettledAmplitude(
        [&](double x) {
          comp.Process(x, x, x, x, 100);
          return *comp.outA;
        },
        c.amplitude);
    const double t = SixDb(c.thresholdDb);
    // OPTO: the RMS of the sine over 8 ms (eight whole periods); VCA: the instantaneous peak.
    const double level = c.type == CStripCompressor::kOpto ? c.amplitude / std::sqrt(2.0) : c.amplitude;
    const double expected = level > t ? c.amplitude * ((level - t) / c.ratio + t) / level : c.amplitude;
    EXPECT_NEAR(out, expected, 0.01 * expected) << "threshold " << c.thresholdDb << " ratio " << c.ratio;
  }
}

TEST(CRmsCompressorCore, GainMovesAFixedNumberOfDbPerSample) {
  // |threshold| (in 6 dB-per-doubling units) over the attack time, and over the release time.
  CRmsCompressorCore core;
  core.Setup(-24, 100, 10, 100, 0, 0, 0, kFs);
  int n = 0;
  while (core.gain > SixDb(-12) && n < 48000) {
    core.Process(1, 1, 1, 1, 100);
    ++n;
  }
  EXPECT_NEAR(n / kFs * 1000, 10.0 * 12 / 24, 0.05);
  n = 0;
  while (core.gain < SixDb(-6) && n < 48000) {
    core.Process(1, 1, 0, 0, 100);
    ++n;
  }
  EXPECT_NEAR(n / kFs * 1000, 100.0 * 6 / 24, 0.3);
}

TEST(CRmsCompressorCore, ThresholdAtZeroActsAsMinusATenthAndResetsTheGain) {
  CRmsCompressorCore core;
  core.Setup(-20, 4, 1, 100, 0, 0, 0, kFs);
  for (int n = 0; n < 480; ++n) core.Process(1, 1, 1, 1, 100);
  EXPECT_LT(core.gain, 0.5);
  core.Setup(0, 4, 1, 100, 0, 0, 0, kFs);
  EXPECT_EQ(core.gain, 1);
  EXPECT_NEAR(core.threshold, SixDb(-0.1), 1e-9);
  // Mix 0 %: the dry input; mix 100 %: compressed times make-up.
  core.Setup(-20, 4, 0, 100, 0, 0, 6, kFs);
  core.Process(0.8, -0.4, 1, 1, 0);
  EXPECT_DOUBLE_EQ(core.outA, 0.8);
  EXPECT_DOUBLE_EQ(core.outB, -0.4);
  core.Process(0.8, -0.4, 1, 1, 100);
  EXPECT_NEAR(core.outA, 0.8 * core.gain * SixDb(6), 1e-9);
}

TEST(CFetCompressorCore, StaticCurveAndAttackTime) {
  // A level 12 dB over the threshold reads 2.08136898 x 12 dB over; settled, the output stands
  // 12 / (1 + 2.08136898 (ratio - 1)) dB over the threshold.
  for (double ratio : {1.5, 4.0}) {
    CFetCompressorCore fet;
    fet.Setup(-20, ratio, 0, 5, 100, 0, kFs);
    const double level = std::pow(10.0, -8 / 20.0);
    int toSixtyThree = -1;
    const double settledDb = 12 / (1 + 2.08136898 * (ratio - 1)) - 12;
    for (int n = 0; n < 48000; ++n) {
      fet.Process(1, 1, level, level, 100);
      if (toSixtyThree < 0 && Db(fet.gain) <= (1 - std::exp(-1.0)) * settledDb) toSixtyThree = n + 1;
    }
    EXPECT_NEAR(Db(fet.outA), settledDb, 1e-6) << ratio;
    EXPECT_NEAR(toSixtyThree / kFs * 1000, 5, 0.05) << ratio;
    // Release from the settled state: 1/e of the reduction left after the release time.
    for (int n = 0; n < int(0.1 * kFs); ++n) fet.Process(1, 1, 0, 0, 100);
    EXPECT_NEAR(Db(fet.gain), std::exp(-1.0) * settledDb, 0.05) << ratio;
  }
}

// Every ratio is heard apart: above the threshold a higher ratio leaves a lower settled output at
// every level, down to the limit mode of 50 (an effective ratio of 16 once the first jump set it),
// and the output rises by the law's slope, 1 / (1 + 2.08 (ratio - 1)) dB per dB.
TEST(CFetCompressorCore, AHigherRatioLeavesALowerOutputAboveTheThreshold) {
  auto settledDb = [](double ratio, double inputDb) {
    CFetCompressorCore fet;
    fet.Setup(-30, ratio, 0, 1, 50, 0, kFs);
    const double level = std::pow(10.0, inputDb / 20);
    for (int n = 0; n < 24000; ++n) fet.Process(level, level, level, level, 100);
    return Db(fet.outA);
  };
  const double ratios[] = {1.5, 2, 4, 10, 50};
  for (double inputDb = -25; inputDb <= 0; inputDb += 5) {
    double previousDb = inputDb + 1e-9;
    for (double ratio : ratios) {
      const double outputDb = settledDb(ratio, inputDb);
      EXPECT_LT(outputDb, previousDb - 0.01) << "ratio " << ratio << " at " << inputDb << " dB";
      const double effective = ratio == 50 ? 16 : ratio;
      EXPECT_NEAR(outputDb, -30 + (inputDb + 30) / (1 + 2.08136898 * (effective - 1)), 1e-6) << ratio;
      previousDb = outputDb;
    }
  }
}

// A louder input never leaves quieter: the settled output level rises with the input level at
// every ratio, also where the detector's scale would turn the curve's slope below 0.
TEST(CFetCompressorCore, SettledOutputRisesWithTheInputAtEveryRatio) {
  for (double ratio : {1.0, 1.5, 1.9, 2.0, 4.0, 10.0, 50.0}) {
    double previousDb = -1e9;
    for (double inputDb = -40; inputDb <= 0; inputDb += 2.5) {
      CFetCompressorCore fet;
      fet.Setup(-20, ratio, 0, 1, 50, 0, kFs);
      const double level = std::pow(10.0, inputDb / 20);
      for (int n = 0; n < 24000; ++n) fet.Process(level, level, level, level, 100);
      const double outputDb = Db(fet.outA);
      EXPECT_GE(outputDb, previousDb - 1e-9) << "ratio " << ratio << " at " << inputDb << " dB";
      previousDb = outputDb;
    }
  }
}

TEST(CFetCompressorCore, RatioFiftyLimitsFromTwelveTowardsSixteen) {
  CFetCompressorCore fet;
  fet.Setup(-20, 50, 0, 0.1, 50, 0, kFs);
  EXPECT_EQ(fet.limitMode, 1);
  fet.Process(1, 1, 0.01, 0.01, 100);
  EXPECT_DOUBLE_EQ(fet.effectiveRatio, 12);
  for (int n = 0; n < 480; ++n) fet.Process(1, 1, 1, 1, 100);  // a 20 dB jump
  EXPECT_GT(fet.effectiveRatio, 15.9);
  EXPECT_LE(fet.effectiveRatio, 16);
}

TEST(CCompressorCore, StaticCurveRangeAndHeldGain) {
  CCompressorCore core;
  core.Init(kFs);
  core.Setup(-30, 4, 0, 50, -12);
  // 8 dB over the threshold at ratio 4: 6 dB of reduction.
  const double x = std::pow(10.0, -22 / 20.0);
  double g = 1;
  for (int n = 0; n < 100; ++n) g = core.ComputeGain(x, false);
  EXPECT_NEAR(Db(g), -6, 1e-9);
  // 40 dB over asks for 30 dB; the range stops it at 12.
  for (int n = 0; n < 100; ++n) g = core.ComputeGain(1.0, false);
  EXPECT_NEAR(Db(g), -12, 1e-9);
  EXPECT_NEAR(Db(core.gainHold.held), -12, 0.01);
  // The held gain rises back by 20 dB per 0.3 s.
  for (int n = 0; n < int(0.15 * kFs); ++n) core.ComputeGain(0, false);
  EXPECT_NEAR(Db(core.gainHold.held), -2, 0.01);
  EXPECT_EQ(core.ComputeGain(1.0, true), 1.0);
}

TEST(CCompressorCore, BelowARatioOfOneTheAttackLiftsAndTheReleaseHoldsTheLift) {
  CCompressorCore core;
  core.Init(kFs);
  core.Setup(-20, 0.5, 1, 500, -24);
  // A 1 kHz tone's magnitude 10 dB above the threshold, sample by sample: its troughs fall below
  // the threshold every half period, and the release keeps the lift of its peaks.
  double g = 1;
  for (int n = 0; n < int(kFs); ++n)
    g = core.ComputeGain(std::fabs(std::pow(10.0, -10 / 20.0) * std::sin(2 * 3.141592653589793 * 1000 * n / kFs)),
                         false);
  EXPECT_NEAR(Db(g), 10, 0.5);
  // The level gone, the lift falls back with the release: 63 % of the way in 500 ms.
  const double lift = g;
  for (int n = 0; n < int(0.5 * kFs); ++n) g = core.ComputeGain(0, false);
  EXPECT_NEAR((lift - g) / (lift - 1), 1 - std::exp(-1.0), 0.01);
}

TEST(CStripDeesser, HighShelfReducesLoudSibilanceWithinItsRange) {
  CStripDeesser dees;
  dees.Init(kFs);
  dees.Setup(-40, 10, 0.1, 50, -9, CStripDeesser::kHighShelf, 5000, 0.7071, 0, 0);
  auto run = [&](int listen, double f, double amplitude) {
    return SineGainDb(
        [&](double x) {
          dees.Process(amplitude * x, amplitude * x, amplitude * x, amplitude * x, listen, true);
          return dees.outA / amplitude;
        },
        f);
  };
  // A loud 12 kHz tone is cut by the full range; a quiet one passes; a low tone is not touched.
  EXPECT_NEAR(run(CStripDeesser::kNormal, 12000, 0.5), -9, 0.3);
  EXPECT_NEAR(run(CStripDeesser::kNormal, 12000, 0.001), 0, 0.1);
  EXPECT_NEAR(run(CStripDeesser::kNormal, 200, 0.5), 0, 0.1);
  // Delta: what the band removes, 1 - 10^(-9/20) of the tone at the top.
  EXPECT_NEAR(run(CStripDeesser::kDelta, 12000, 0.5), Db(1 - std::pow(10.0, -9 / 20.0)), 0.5);
  // Band: the dry signal through the band's high-pass.
  EXPECT_LT(run(CStripDeesser::kBand, 200, 0.5), -40);
  EXPECT_NEAR(run(CStripDeesser::kBand, 20000, 0.5), 0, 0.5);
  // Mono path on the same band.
  const double mono = SineGainDb([&](double x) { return dees.ProcessMono(0.5 * x, 0.5 * x, 0, true) / 0.5; }, 12000);
  EXPECT_NEAR(mono, -9, 0.3);
}

// While its gain stands at 1 the band passes the signal, and a burst of sibilance is cut as by a
// de-esser whose band was stepped throughout (one with a static gain a billionth of a dB off 0).
TEST(CStripDeesser, BandAtUnityPassesAndTheCutStartsSeamlessly) {
  for (int32_t type : {CStripDeesser::kLowShelf, CStripDeesser::kBell, CStripDeesser::kHighShelf}) {
    CStripDeesser passing, stepped;
    for (CStripDeesser* d : {&passing, &stepped}) d->Init(kFs);
    passing.Setup(-20, 4, 0.5, 50, -9, type, 6000, 0.7, 0, 0);
    stepped.Setup(-20, 4, 0.5, 50, -9, type, 6000, 0.7, 1e-9, 0);
    double cut = 0;
    for (int n = 0; n < 9600; ++n) {
      const double amplitude = n >= 3000 && n < 6000 ? 0.8 : 0.01;
      const double a = amplitude * std::sin(2 * 3.141592653589793 * 6000 * n / kFs), b = 0.7 * a;
      passing.Process(a, b, a, b, CStripDeesser::kNormal, true);
      stepped.Process(a, b, a, b, CStripDeesser::kNormal, true);
      if (n < 3000) {
        ASSERT_EQ(passing.outA, a) << type << " sample " << n;
        ASSERT_EQ(passing.outB, b) << type << " sample " << n;
      }
      ASSERT_NEAR(passing.outA, stepped.outA, 1e-8) << type << " sample " << n;
      ASSERT_NEAR(passing.outB, stepped.outB, 1e-8) << type << " sample " << n;
      if (n >= 3000 && n < 6000) cut = std::max(cut, std::abs(a - passing.outA));
    }
    EXPECT_GT(cut, 0.1) << type;  // the burst was de-essed
  }
}

TEST(CStripDeesser, RatioBelowOneLiftsAndTheHoldShowsIt) {
  CStripDeesser dees;
  dees.Init(kFs);
  dees.Setup(-20, 0.5, 0.1, 50, -6, CStripDeesser::kBell, 6000, 1, 0, 0);
  for (int n = 0; n < 4800; ++n) dees.Process(0.5, 0.5, 0.5, 0.5, 0, false);
  EXPECT_NEAR(Db(dees.core.gain), 6, 1e-6);  // the negated range bounds the lift
  EXPECT_GT(dees.core.gainHold.extreme, 1.9);
}

}  // namespace
