#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "dsp/channelstrip/CChannelCompressor.h"
#include "dsp/channelstrip/StripMath.h"
#include "dsp/channelstrip/CLoudnessDetectorFilter.h"
#include "dsp/channelstrip/CStripLimiter.h"
#include "dsp/channelstrip/tests/SineFit.h"
#include "platform/os/Random.h"

namespace {

using strip_test::Db;
using strip_test::kFs;

double Sine(double f, int n) { return std::sin(2 * std::numbers::pi * f * n / kFs); }

TEST(CLoudnessDetectorFilter, LevelsOfSinesByType) {
  struct Case {
    int type;
    double f, expectedDb, tolerance;
  } cases[] = {
      {0, 1000, 0.0, 0.01},                  // a^2 + b^2 of two unit sines: mean square 1
      {1, 1000, -3.01, 0.01},                // halved
      // K-weighting (+0.70 dB at 1 kHz, -13.2 dB at 20 Hz, +4.0 dB at 5 kHz) and the -0.691 dB offset.
      {4, 1000, 0.70 - 0.691, 0.02},
      {4, 20, -13.2 - 0.691, 0.1},
      {5, 5000, 4.0 - 0.691 - 3.01, 0.05},
  };
  for (const Case& c : cases) {
    CLoudnessDetectorFilter f;
    f.Setup(0.4, kFs, c.type);
    for (int n = 0; n < int(6 * kFs); ++n) {
      const double x = Sine(c.f, n);
      f.ProcessPair(x, x);
    }
    // Two channels of a unit sine: power 2 x 1/2 = 1 (0 dB) before weighting and halving.
    EXPECT_NEAR(Db(f.Level()), c.expectedDb, c.tolerance) << "type " << c.type << " at " << c.f;
    EXPECT_GE(f.maximum, f.meanSquare);
  }
  CLoudnessDetectorFilter momentary;
  momentary.Setup(10, kFs, 2);  // type 2 keeps its own 0.4 s
  EXPECT_NEAR(momentary.coefficient, std::pow(10.0, -1 / (0.4 * kFs)), 1e-15);
}

// Stalvik's use: peak detection, hold 0, floor -96 dB, meters on, unweighted sum.
void Stalvik(CChannelCompressor& c, double thr, double ratio, double knee, double attack = 0.01,
             double release = 50, int autoMakeUp = 0, double makeUp = 0) {
  c.SetParameters(1, 0, 0, 0, thr, ratio, 16, 0, knee, attack, release, 0, makeUp, autoMakeUp, -96, 0, true, true);
}

double SettledGainDb(CChannelCompressor& c, double level) {
  for (int n = 0; n < int(kFs); ++n) c.ProcessFrame(level, level, level, level, 100, false);
  return Db(c.AppliedGain());
}

// The gain computers' power keeps within 1e-13 of pow over the bases and exponents they use
// (levels from 100 dB over a threshold to at it, ratios 1 to infinity, the knee's shapes), down to
// a gain of -385 dB; what pow defines apart (0, infinity, NaN, negative bases) comes from pow.
TEST(GainPower, KeepsWithinItsBoundOfPow) {
  double worst = 0;
  for (double db = 0; db >= -100; db -= 0.37)
    for (double exponent : {0.0, 0.05, 0.25, 0.5, 0.75, 0.9, 1.0, 1.0 / 1.5, 2.0, 4.0, 19.0}) {
      const double base = std::pow(10.0, db / 20);
      const double want = std::pow(base, exponent);
      worst = std::max(worst, std::fabs(strip::GainPower(base, exponent) - want) / want);
    }
  EXPECT_LT(worst, 1e-13);
  for (double base : {0.0, -0.0, HUGE_VAL, -2.0, std::nan("")})
    for (double exponent : {0.0, 0.5, 2.0}) {
      const double got = strip::GainPower(base, exponent), want = std::pow(base, exponent);
      EXPECT_TRUE(got == want || (std::isnan(got) && std::isnan(want))) << base << " " << exponent;
    }
}

bool SameValue(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// The lane exp2 and log2 give each lane the bits its value gets alone (in both lanes), beside
// any other value, within 1e-15 of the scalar functions (a few ulps), relatively, and what those define at
// their edges (0, infinity, NaN, below the smallest normal, past the largest power).
TEST(StripLaneMath, EachLaneIsItsValueAloneAndWithinRoundingOfTheScalarFunction) {
  const double kLevels[] = {1e-15, 1e-300, 4.9e-324, 0.0, 0.5, 1.0, 1.0000000001, 3.7, 1e300, HUGE_VAL, -1.0,
                            std::nan("")};
  const double kPowers[] = {-1080.0, -1074.0, -1023.2, -64.1, -0.3, 0.0, 1e-17, 0.75, 52.5, 1023.99, 1024.0,
                            -HUGE_VAL, HUGE_VAL, std::nan("")};
  auto check = [](auto lanes, auto scalar, const double* values, int count, const char* name) {
    for (int i = 0; i < count; ++i) {
      const double alone = lanes(cvec::V{values[i], values[i]})[0], want = scalar(values[i]);
      if (std::isfinite(want) && want != 0)
        EXPECT_LE(std::fabs(alone - want), 1e-15 * std::fabs(want)) << name << " of " << values[i];
      else
        EXPECT_TRUE(SameValue(alone, want)) << name << " of " << values[i] << ": " << alone;
      for (int j = 0; j < count; ++j) {
        const cvec::V pair = lanes(cvec::V{values[i], values[j]});
        ASSERT_TRUE(SameValue(pair[0], alone)) << name << " of " << values[i] << " beside " << values[j];
      }
    }
  };
  check(strip::Log2Lanes, [](double x) { return std::log2(x); }, kLevels, int(std::size(kLevels)), "log2");
  check(strip::Exp2Lanes, [](double x) { return std::exp2(x); }, kPowers, int(std::size(kPowers)), "exp2");
}

// The curve's powers taken two levels at a time are each level's own: levels over the threshold,
// an infinite one and a NaN in either lane beside any other.
TEST(CChannelCompressor, PowersInLanesAreEachLevelsOwn) {
  CChannelCompressor comp;
  comp.Init(kFs);
  Stalvik(comp, -30, 3, 0);
  const double kLevels[] = {0.0317, 0.05, 0.7, 1.0, 31.6, 1e5, HUGE_VAL, std::nan("")};
  for (double a : kLevels)
    for (double b : kLevels) {
      const cvec::V pair = comp.PowersOverThreshold(cvec::V{a, b});
      EXPECT_TRUE(SameValue(pair[0], comp.PowerOverThreshold(a))) << a << " beside " << b;
      EXPECT_TRUE(SameValue(pair[1], comp.PowerOverThreshold(b))) << b << " beside " << a;
    }
}

TEST(CChannelCompressor, StaticCurveAndKneeFromSettledLevels) {
  struct Case {
    double thr, ratio, knee, levelDb, expectedDb;
  } cases[] = {
      {-20, 4, 0, -30, 0},            // below the threshold
      {-20, 4, 0, -8, -9},            // 12 dB over at 4:1 leaves 3
      {-20, 2, 0, 0, -10},
      {-20, 16, 0, -5, -15},          // the maximum ratio limits: T / level
      {-20, 4, 3, -23, 0},            // the lower knee edge
      {-20, 4, 3, -17, -2.25},        // the upper edge meets the hard curve
      {-20, 4, 12, -2, -13.5},        // above a wide knee
  };
  for (const Case& c : cases) {
    CChannelCompressor comp;
    comp.Init(kFs);
    Stalvik(comp, c.thr, c.ratio, c.knee);
    EXPECT_NEAR(SettledGainDb(comp, std::pow(10.0, c.levelDb / 20)), c.expectedDb, 0.02)
        << "thr " << c.thr << " ratio " << c.ratio << " knee " << c.knee << " level " << c.levelDb;
  }
}

TEST(CChannelCompressor, SoftKneeIsContinuousAndMonotonic) {
  for (double knee : {3.0, 3.1, 6.5, 12.0}) {
    CChannelCompressor comp;
    comp.Init(kFs);
    Stalvik(comp, -20, 4, knee);
    double previousOut = 0;
    for (double db = -40; db < 0; db += 0.01) {
      const double x = std::pow(10.0, db / 20);
      const double out = x * comp.StaticGain(x, true);
      EXPECT_GE(out, previousOut - 1e-12) << "knee " << knee << " at " << db;
      previousOut = out;
    }
    for (double edge : {-20 - knee, -20 + knee}) {
      const double below = std::pow(10.0, (edge - 1e-7) / 20), above = std::pow(10.0, (edge + 1e-7) / 20);
      EXPECT_NEAR(comp.StaticGain(below, true), comp.StaticGain(above, true), 1e-6) << "knee " << knee;
    }
  }
}

TEST(CChannelCompressor, TheCurveOverItsKneeKeepsWithinItsBoundOfPow) {
  // Hard and soft knees, every ratio short of the limiting maximum, levels from just over the
  // curve's knee to 100 dB above the threshold: (T / x)^(1 - 1 / ratio) within 1e-13, relatively.
  CChannelCompressor comp;
  comp.Init(kFs);
  for (double thr : {-60.0, -20.0, 0.0})
    for (double knee : {0.0, 3.0, 12.0})
      for (double ratio : {1.0, 1.5, 4.0, 15.0}) {
        Stalvik(comp, thr, ratio, knee);
        const double t = std::pow(10.0, thr / 20), e = 1 - 1 / ratio;
        for (double db = thr + knee + 0.01; db <= thr + 100; db += 0.37) {
          const double x = std::pow(10.0, db / 20), want = std::pow(t / x, e);
          ASSERT_NEAR(comp.StaticGain(x, knee > 0), want, 1e-13 * want)
              << "thr " << thr << " knee " << knee << " ratio " << ratio << " level " << db;
        }
        EXPECT_EQ(comp.StaticGain(HUGE_VAL, knee > 0), std::pow(0.0, e));
      }
}

TEST(CChannelCompressor, AutoMakeUpAndFloor) {
  CChannelCompressor comp;
  comp.Init(kFs);
  Stalvik(comp, -20, 4, 0, 0.01, 50, 1);
  EXPECT_NEAR(Db(comp.MakeUpGain()), (20 - 20.0 / 3) / 2, 1e-9);
  Stalvik(comp, -20, 2, 0, 0.01, 50, 1);
  EXPECT_NEAR(Db(comp.MakeUpGain()), 0, 1e-9);  // kept: 0 dB for ratios up to 2
  // A -96 dB floor at ratio 16 and a loud input: the gain stops at the floor.
  Stalvik(comp, -60, 16, 0);
  EXPECT_NEAR(SettledGainDb(comp, 1e3), -96, 1e-6);
}

TEST(CChannelCompressor, AttackAndReleaseTimesFromSteps) {
  // Smoothing type 2: the envelope jumps up and the gain follows it with the attack time; the
  // envelope falls with the release time and the gain follows it at once. At the maximum ratio
  // the gain is threshold / envelope, so it shows the envelope directly.
  CChannelCompressor comp;
  comp.Init(kFs);
  comp.SetParameters(2, 0, 0, 0, -20, 16, 16, 0, 0, 0, 10, 0, 0, 0, -144, 0, false, true);
  for (int n = 0; n < int(kFs); ++n) comp.ProcessFrame(1, 1, 1, 1, 100, false);
  EXPECT_NEAR(Db(comp.AppliedGain()), -20, 1e-6);
  int n = 0;
  for (; n < int(kFs); ++n) {
    comp.ProcessFrame(0.001, 0.001, 0.001, 0.001, 100, false);
    // One release time: the envelope is down by 1/e, the gain up by as much.
    if (Db(comp.AppliedGain()) > -20 + 20 * std::log10(std::exp(1.0))) break;
  }
  EXPECT_NEAR(n / kFs * 1000, 10, 0.1);

  CChannelCompressor attack;
  attack.Init(kFs);
  attack.SetParameters(2, 0, 0, 0, -20, 16, 16, 0, 0, 5, 10, 0, 0, 0, -144, 0, false, true);
  for (n = 0; n < int(kFs); ++n) attack.ProcessFrame(0.01, 0.01, 0.01, 0.01, 100, false);
  for (n = 0; n < int(kFs); ++n) {
    attack.ProcessFrame(1, 1, 1, 1, 100, false);
    if (attack.AppliedGain() <= 1 - (1 - 0.1) * (1 - std::exp(-1.0))) break;
  }
  EXPECT_NEAR(n / kFs * 1000, 5, 0.05);
}

TEST(CChannelCompressor, LookAheadDelaysTheAudioAndTheDetectorSeesBoth) {
  CChannelCompressor comp;
  comp.Init(kFs);
  comp.SetParameters(2, 0, 0, 5, -20, 16, 16, 0, 0, 0, 50, 0, 0, 0, -144, 0, false, true);
  ASSERT_EQ(comp.LookAheadSamples(), 240);
  int firstOut = -1;
  for (int n = 0; n < 2000; ++n) {
    const double x = n >= 1000 ? 1.0 : 0.0;
    comp.ProcessFrame(x, x, x, x, 100, false);
    if (firstOut < 0 && std::abs(comp.OutA()) > 1e-3) firstOut = n;
  }
  EXPECT_EQ(firstOut, 1000 + 240);
  // The gain was already down when the delayed step came out.
  EXPECT_NEAR(Db(std::abs(comp.OutA())), -20, 0.01);
}

// A block runs frame by frame: outputs, applied gains and meters are those of ProcessFrame bit for
// bit, over runs of every length, for every smoothing, detector and knee, the automatic release,
// the look-ahead and the linear mode's noise (drawn in the same order).
TEST(CChannelCompressor, ABlockIsItsFramesOneAfterAnother) {
  struct Case {
    int smoothing, detector;
    double lookAheadMs, knee;
    int linear, autoRelease;
    double mix;
  } cases[] = {
      {1, 0, 0, 3, 0, 0, 100}, {1, 0, 0, 0, 0, 1, 60}, {0, 1, 0, 6, 0, 1, 100}, {2, 2, 2, 0, 1, 0, 100},
      {3, 0, 1, 12, 0, 1, 30},
  };
  for (const Case& c : cases) {
    CChannelCompressor frame, block;
    for (CChannelCompressor* comp : {&frame, &block}) {
      comp->Init(kFs, 0.01);
      comp->SetParameters(c.smoothing, c.detector, 5, c.lookAheadMs, -24, 4, 16, c.linear, c.knee, 2, 80,
                          c.autoRelease, 3, 0, -40, 5, true, false);
    }
    constexpr int kFrames = 3000;
    std::vector<double> left(kFrames), right(kFrames);
    for (int n = 0; n < kFrames; ++n) {
      const double envelope = 0.05 + 0.9 * std::abs(Sine(7, n));
      left[n] = envelope * Sine(440, n);
      right[n] = envelope * Sine(615, n);
    }
    std::vector<double> l = left, r = right, gains(kFrames);
    platform::SeedRandom(5);
    for (int start = 0, length = 1; start < kFrames; start += length, length = length * 3 % 200 + 1)
      block.ProcessBlock(l.data() + start, r.data() + start, gains.data() + start, std::min(length, kFrames - start),
                         c.mix);
    platform::SeedRandom(5);
    for (int n = 0; n < kFrames; ++n) {
      frame.ProcessFrame(left[n], right[n], left[n], right[n], c.mix, false);
      ASSERT_EQ(l[n], frame.OutA()) << "smoothing " << c.smoothing << " detector " << c.detector << " frame " << n;
      ASSERT_EQ(r[n], frame.OutB()) << n;
      ASSERT_EQ(gains[n], frame.AppliedGain()) << n;
    }
    for (int m = 0; m < CChannelCompressor::kMeterCount; ++m) {
      const auto meter = CChannelCompressor::Meter(m);
      EXPECT_EQ(block.MeterHold(meter).held, frame.MeterHold(meter).held) << m;
      EXPECT_EQ(block.MeterHold(meter).extreme, frame.MeterHold(meter).extreme) << m;
    }
  }
}

TEST(CChannelCompressor, SilenceIsFlooredAndMixZeroIsTheInput) {
  CChannelCompressor comp;
  comp.Init(kFs);
  Stalvik(comp, -20, 4, 0);
  comp.ProcessFrame(0, 0, 0, 0, 100, false);
  EXPECT_EQ(comp.LevelB(), 1e-15);
  for (int n = 0; n < 1000; ++n) comp.ProcessFrame(1, 1, 1, 1, 0, false);
  EXPECT_EQ(comp.OutA(), 1);
  EXPECT_LT(comp.AppliedGain(), 0.5);
  EXPECT_GT(comp.MeterHold(CChannelCompressor::kInputMeter).held, 0.99);
  EXPECT_LT(comp.MeterHold(CChannelCompressor::kGainMeter).held, 0.5);
}

TEST(CChannelCompressor, CompensationLinesMakeTheLookAheadUpToTheDelayCapacity) {
  // A capacity of 10 ms: the look-ahead lines delay the audio by 2 ms, the compensation lines the
  // rest, so that a signal through both is the capacity late whatever the look-ahead.
  CChannelCompressor comp;
  ASSERT_TRUE(comp.Init(kFs, 0.01));
  for (double lookAheadMs : {2.0, 0.0, 10.0, 50.0}) {
    comp.SetParameters(2, 0, 0, lookAheadMs, -20, 4, 16, 0, 0, 0, 50, 0, 0, 0, -144, 0, false, true);
    EXPECT_EQ(comp.LookAheadSamples() + comp.CompensationSamples(), 480) << lookAheadMs << " ms";
  }
  comp.SetParameters(2, 0, 0, 2, -20, 4, 16, 0, 0, 0, 50, 0, 0, 0, -144, 0, false, true);
  ASSERT_EQ(comp.CompensationSamples(), 384);
  int firstOut = -1;
  for (int n = 0; n < 1000 && firstOut < 0; ++n) {
    comp.ProcessFrame(0, 0, 0, 0, 100, false);
    const double through = comp.Compensate(CChannelCompressor::kLeftA, n == 100 ? 1.0 : 0.0);
    if (through > 0.5) firstOut = n;
  }
  EXPECT_EQ(firstOut, 100 + 384);
  // Without a capacity there is nothing to delay: look-ahead off, the lines pass the signal.
  CChannelCompressor none;
  ASSERT_TRUE(none.Init(kFs, 0));
  none.SetParameters(2, 0, 0, 5, -20, 4, 16, 0, 0, 0, 50, 0, 0, 0, -144, 0, false, true);
  EXPECT_EQ(none.LookAheadSamples(), 0);
  EXPECT_EQ(none.Compensate(CChannelCompressor::kRightB, 0.25), 0.25);
}

TEST(CChannelCompressor, ResetDetectorFiltersAndClearOutputsLeaveItAtRest) {
  // RMS detection, feedback from the wet outputs: every part that remembers a loud signal.
  CChannelCompressor comp;
  comp.Init(kFs, 0);
  comp.SetParameters(2, 1, 50, 0, -20, 4, 16, 0, 0, 1, 50, 0, 0, 0, -144, 0, true, true);
  for (int n = 0; n < 4800; ++n) comp.ProcessFrame(0.9, -0.9, 0.9, -0.9, 100, n % 2 == 0);
  ASSERT_GT(comp.DetectorFilter(CChannelCompressor::kInputA).meanSquare, 0.1);
  ASSERT_GT(comp.MeterHold(CChannelCompressor::kInputMeter).held, 0.1);
  ASSERT_LT(comp.MeterHold(CChannelCompressor::kGainMeter).held, 0.9);
  comp.ResetDetectorFilters();
  comp.ClearOutputs();
  for (int f = 0; f < CChannelCompressor::kFilterCount; ++f) {
    const CLoudnessDetectorFilter& filter = comp.DetectorFilter(CChannelCompressor::Filter(f));
    EXPECT_EQ(filter.meanSquare, 0) << "filter " << f;
    EXPECT_EQ(filter.maximum, 0) << "filter " << f;
  }
  EXPECT_EQ(comp.MeterHold(CChannelCompressor::kInputMeter).held, 0);
  EXPECT_EQ(comp.MeterHold(CChannelCompressor::kGainMeter).held, 1);
  EXPECT_EQ(comp.OutA(), 0);
  EXPECT_EQ(comp.OutB(), 0);
  EXPECT_EQ(comp.WetA(), 0);
  EXPECT_EQ(comp.WetB(), 0);
  // The feedback detector hears the cleared wet pair: silence, so its level is the filter's
  // first step of nothing.
  comp.ProcessFrame(0, 0, 1, 1, 100, true);
  EXPECT_LT(comp.LevelB(), 1e-12);
}

TEST(CChannelCompressor, AnInfiniteInputIsLetGoOfOnceCleared) {
  CChannelCompressor comp;
  comp.Init(kFs, 0.01);
  comp.SetParameters(2, 1, 10, 1, -20, 4, 16, 0, 0, 1, 50, 1, 0, 0, -144, 0, true, true);
  for (int n = 0; n < 100; ++n) comp.ProcessFrame(0.5, 0.5, 0.5, 0.5, 100, false);
  EXPECT_FALSE(comp.ClearNonFiniteState());
  comp.ProcessFrame(HUGE_VAL, 0.5, HUGE_VAL, 0.5, 100, false);
  EXPECT_TRUE(comp.ClearNonFiniteState());
  EXPECT_EQ(comp.AppliedGain(), 1);
  // A quiet signal passes as if nothing had happened, the look-ahead's delay included.
  double out = 0;
  for (int n = 0; n < 2000; ++n) {
    comp.ProcessFrame(0.01, 0.01, 0.01, 0.01, 100, false);
    out = comp.OutA();
    ASSERT_TRUE(std::isfinite(out)) << n;
  }
  EXPECT_NEAR(out, 0.01, 1e-9);
}

TEST(CStripLimiter, NeverAboveTheCeilingAndLinkedGain) {
  for (int mode : {CStripLimiter::kPeak, CStripLimiter::kTruePeak}) {
    CStripLimiter lim;
    ASSERT_TRUE(lim.SetSampleRate(kFs, 128, 1, 1));
    lim.SetParameters(12, -3, -3, 0, 50, 0, 0, 4, 64, 0, mode, 1);
    const double ceiling = std::pow(10.0, -3 / 20.0);
    double peak = 0;
    uint32_t seed = 5;
    for (int n = 0; n < int(kFs); ++n) {
      seed = seed * 1664525u + 1013904223u;
      const double noise = (int(seed >> 8) - (1 << 23)) / double(1 << 23);
      const double a = 0.8 * Sine(997, n) + 0.3 * noise, b = 0.5 * Sine(3001, n);
      lim.ProcessSample(a, b, 0, nullptr, 1.0, false, false, true);
      peak = std::max({peak, std::abs(lim.OutA()), std::abs(lim.OutB())});
      ASSERT_EQ(lim.GainA(), lim.GainB());
    }
    EXPECT_LE(peak, ceiling * (1 + 1e-9)) << "mode " << mode;
    EXPECT_GT(peak, 0.9 * ceiling);
    EXPECT_LT(lim.MeterHold(CStripLimiter::kReductionA).extreme, 0.5);
  }
}

TEST(CStripLimiter, UnlinkedChannelsKeepTheirOwnGainAndTheClipHoldsTheCeiling) {
  CStripLimiter lim;
  ASSERT_TRUE(lim.SetSampleRate(kFs, 128, 1, 1));
  lim.SetParameters(0, -6, -6, 0, 50, 0, 0, 4, 64, 0, CStripLimiter::kPeak, 1);
  for (int n = 0; n < 4800; ++n) lim.ProcessSample(Sine(1000, n), 0.1 * Sine(1000, n), 0, nullptr, 0.0, false, true, false);
  EXPECT_LT(lim.GainA(), 0.6);
  EXPECT_NEAR(lim.GainB(), 1, 1e-9);
  EXPECT_FALSE(lim.Clipped(1));
  // Mid/side: a signal only in the mid is limited on the mid and decoded back to both sides.
  lim.SetParameters(0, -6, -6, 0, 50, 0, 0, 4, 64, 0, CStripLimiter::kPeak, 1);
  double peak = 0;
  for (int n = 0; n < 9600; ++n) {
    lim.ProcessSample(Sine(1000, n), Sine(1000, n), 0, nullptr, 1.0, true, false, false);
    if (n > 4800) peak = std::max(peak, std::abs(lim.OutA() - lim.OutB()));
  }
  EXPECT_LT(peak, 1e-9);
  EXPECT_GT(lim.LatencySamples(), 0);
}

}  // namespace
