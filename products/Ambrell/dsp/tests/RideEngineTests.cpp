// The ride engine against signals: the gains it settles at, the times it takes, the pre-filter's
// modes, Bass mode's onsets, the look-ahead and what the side chain changes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/core/testing/ProductSignals.h"
#include "platform/os/testing/RunLength.h"
#include "products/Ambrell/dsp/RideEngine.h"

namespace {

using product_signals::Tone;
using Signal = std::vector<double>;

constexpr double kRate = 48000;

double Amplitude(double db) { return std::pow(10.0, db / 20); }

struct EngineSettings {
  int preFilter = kPreFilterOff;
  double lowCut = 300, highCut = 3400;
  int preDelay = 0;
  double attackMs = 100, releaseMs = 200;
};

RideEngine Engine(const EngineSettings& s = {}, double rate = kRate) {
  RideEngine engine;
  engine.InitMeters(rate);
  engine.Setup(s.preFilter, s.lowCut, s.highCut, s.preDelay, s.attackMs, s.releaseMs, rate);
  return engine;
}

RideControls Controls(double targetDb = -18, double noiseDb = -30, double range = 6) {
  RideControls c;
  c.targetDb = targetDb;
  c.thresholdDb = targetDb + noiseDb;
  c.minGainDb = -range;
  c.maxGainDb = range;
  c.autoRelease = 0;
  return c;
}

struct Ridden {
  Signal left, right, gainDb;
};

// The main pair (a mono signal on both channels unless right is given) and an optional detector
// pair through the engine.
Ridden Ride(RideEngine& engine, const RideControls& c, const Signal& main, const Signal* detector = nullptr,
         const Signal* right = nullptr) {
  Ridden run;
  const size_t n = main.size();
  run.left.resize(n);
  run.right.resize(n);
  run.gainDb.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const double d = detector ? (*detector)[i] : 0.0;
    engine.ProcessSample(main[i], right ? (*right)[i] : main[i], d, d, c);
    run.left[i] = engine.outL;
    run.right[i] = engine.outR;
    run.gainDb[i] = engine.RideGainDb();
  }
  return run;
}

double MeanTail(const Signal& x, size_t length) {
  double sum = 0;
  for (size_t i = x.size() - length; i < x.size(); ++i) sum += x[i];
  return sum / double(length);
}

// The first sample at which the ride gain has covered nine tenths of the way (in linear gain)
// from `from` to `to` dB.
size_t NineTenths(const Signal& gainDb, double from, double to) {
  const double a = Amplitude(from), b = Amplitude(to);
  for (size_t i = 0; i < gainDb.size(); ++i)
    if ((Amplitude(gainDb[i]) - a) / (b - a) >= 0.9) return i + 1;
  return gainDb.size();
}

// A constant input settles into a level that no longer moves: the gain computer's comparisons can
// then be met exactly.
double SettledDcLevel(RideEngine& engine, const RideControls& c, double dc, size_t frames) {
  Ride(engine, c, Signal(frames, dc));
  const double level = engine.GainComputerLevelDb();
  engine.ProcessSample(dc, dc, 0, 0, c);
  EXPECT_EQ(engine.GainComputerLevelDb(), level);
  return level;
}

// Target -18 dB, range +-6: a 1 kHz tone's VU level is its peak, so a tone 3 dB under the target
// rides +3 dB, one 12 dB under stops at the range's +6, one 10 dB over at -6; in Follow the main
// signal takes the side chain's level (6 dB louder: +6 dB) whatever the target.
TEST(AmbrellRideEngine, SettlesAtTheGainThatMeetsTheTargetWithinTheRange) {
  struct Case {
    const char* what;
    double toneDb, targetDb, range;
    int sideChain;
    double sideChainDb, gainDb;
  } cases[] = {
      {"3 dB under", -21, -18, 6, kSideChainOff, 0, 3},
      {"12 dB under", -30, -18, 6, kSideChainOff, 0, 6},
      {"10 dB over", -8, -18, 6, kSideChainOff, 0, -6},
      {"Fix follows the side chain's level to the target", -40, -18, 6, kSideChainFix, -21, 3},
      {"Follow, target -18", -20, -18, 12, kSideChainFollow, -14, 6},
      {"Follow, target -40", -20, -40, 12, kSideChainFollow, -14, 6},
      {"Follow, target -5", -20, -5, 12, kSideChainFollow, -14, 6},
  };
  const size_t n = size_t(kRate * 3);
  for (const Case& k : cases) {
    RideEngine engine = Engine();
    RideControls c = Controls(k.targetDb, -30, k.range);
    c.sideChainMode = k.sideChain;
    const Signal main = Tone(n, 1000, Amplitude(k.toneDb), kRate);
    const Signal side = Tone(n, 1000, Amplitude(k.sideChainDb), kRate);
    const Ridden run = Ride(engine, c, main, &side);
    EXPECT_NEAR(MeanTail(run.gainDb, 4800), k.gainDb, 0.1) << k.what;
  }
}

// Threshold = target + noise level; a level exactly at it is idle (the idle gain), a hair above
// it rides. The range upside down (minimum 6, maximum -6): the minimum wins below 6 dB.
TEST(AmbrellRideEngine, ALevelAtTheThresholdIsIdleAndAnInvertedRangeGivesItsMinimum) {
  RideEngine probe = Engine();
  const double level = SettledDcLevel(probe, Controls(), 0.01, 48000);
  struct Case {
    const char* what;
    double threshold, aboveLevel, minimum, maximum, expectedDb;
    double idleIndicator;
  } cases[] = {
      {"at the threshold", level, 18, -24, 24, 5, 1},
      {"above it", level - 1e-9, 18, -24, 24, 18, 0},
      {"inverted range, wanted below the minimum", level - 1e-9, 3, 6, -6, 6, 0},
      {"inverted range, wanted at the minimum", level - 1e-9, 6, 6, -6, -6, 0},
  };
  for (const Case& k : cases) {
    RideEngine engine = Engine({.attackMs = 10, .releaseMs = 10});
    RideControls c = Controls();
    SettledDcLevel(engine, c, 0.01, 48000);
    c.targetDb = level + k.aboveLevel;
    c.thresholdDb = k.threshold;
    c.idleGainDb = 5;
    c.minGainDb = k.minimum;
    c.maxGainDb = k.maximum;
    const Ridden run = Ride(engine, c, Signal(size_t(kRate * 4), 0.01));
    EXPECT_NEAR(run.gainDb.back(), k.expectedDb, 1e-3) << k.what;
    EXPECT_NEAR(engine.IdleIndicator(), k.idleIndicator, 0.05) << k.what;
  }
}

// Read mode follows "Out:Gain" with the smoother's coefficients 10^(-1 / (t fs)): nine tenths of
// a step (in linear gain) after the release time upwards and the attack time downwards.
TEST(AmbrellRideEngine, AStepOfTheReadGainIsCoveredNineTenthsAfterTheAttackOrReleaseTime) {
  struct Case {
    double rate, attackMs, releaseMs, toDb, expectedMs;
  } cases[] = {
      {48000, 50, 300, 6, 300},
      {48000, 50, 300, -6, 50},
      {96000, 20, 1000, 12, 1000},
      {44100, 5, 1000, -12, 5},
  };
  for (const Case& k : cases) {
    RideEngine engine = Engine({.attackMs = k.attackMs, .releaseMs = k.releaseMs}, k.rate);
    RideControls c = Controls();
    c.automationMode = kRideAutomationRead;
    c.automationGainDb = k.toDb;
    const Ridden run = Ride(engine, c, Signal(size_t(k.rate * (k.expectedMs / 1000) * 2), 0.1));
    const double ms = double(NineTenths(run.gainDb, 0, k.toDb)) / k.rate * 1000;
    EXPECT_NEAR(ms, k.expectedMs, k.expectedMs * 0.01) << k.rate << " " << k.toDb;
  }
}

// Automatic release: "Release ms" (at least 11 ms) with the level at the noise threshold, 10 ms at
// the target; with a noise level of 0 dB (the threshold at the target) the plain release.
TEST(AmbrellRideEngine, AutoReleaseRunsFromTheReleaseTimeAtTheThresholdToTenMillisecondsAtTheTarget) {
  RideEngine probe = Engine();
  const double level = SettledDcLevel(probe, Controls(), 0.01, 48000);
  struct Case {
    const char* what;
    double releaseMs, targetDb, thresholdDb, startDb, expectedMs;
  } cases[] = {
      {"at the threshold", 500, level + 20, level - 1e-9, 0, 500},
      {"at the threshold, release 5", 5, level + 20, level - 1e-9, 0, 11},
      {"at the target", 500, level, level - 30, -12, 10},
      {"noise level 0 dB", 200, level - 3, level - 3, -12, 200},
  };
  for (const Case& k : cases) {
    RideEngine engine = Engine({.attackMs = 1, .releaseMs = k.releaseMs});
    RideControls c = Controls();
    c.targetDb = k.targetDb;
    c.thresholdDb = k.thresholdDb;
    c.minGainDb = -24;
    c.maxGainDb = 24;
    c.autoRelease = 1;
    SettledDcLevel(engine, c, 0.01, 48000);
    // Read mode holds the level's detectors and takes the ride to where it starts from.
    RideControls read = c;
    read.automationMode = kRideAutomationRead;
    read.automationGainDb = k.startDb;
    Ride(engine, read, Signal(4800, 0.01));
    ASSERT_NEAR(engine.RideGainDb(), k.startDb, 1e-3);
    const double to = std::fmin(k.targetDb - level, 24);
    const Ridden run = Ride(engine, c, Signal(size_t(kRate * k.expectedMs / 1000 * 3), 0.01));
    for (double g : run.gainDb) ASSERT_TRUE(std::isfinite(g)) << k.what;
    const double ms = double(NineTenths(run.gainDb, k.startDb, to)) / kRate * 1000;
    EXPECT_NEAR(ms, k.expectedMs, k.expectedMs * 0.01 + 0.05) << k.what;
  }
}

// With Filter Focus the gain acts on the pre-filter's band alone; LowCut runs only the high-pass
// and HighCut only the low-pass, so a tone the running filter passes takes the gain and one it
// stops passes unchanged (the ridden one within the filter's own phase shift, which leaves a
// little of the raw signal). With the pre-filter off Filter Focus changes nothing.
TEST(AmbrellRideEngine, FilterFocusRidesOnlyTheBandOfTheFiltersThatRun) {
  constexpr double kGainDb = -24;
  struct Case {
    int mode;
    double frequency, expectedDb, tolerance;
  } cases[] = {
      {kPreFilterLowCut, 50, 0, 0.1},           // stopped by the high-pass at 1 kHz
      {kPreFilterLowCut, 20000, kGainDb, 1.5},  // the low-pass at 2 kHz does not run
      {kPreFilterHighCut, 20000, 0, 0.1},
      {kPreFilterHighCut, 50, kGainDb, 1.5},
      {kPreFilterBand, 20000, 0, 0.1},
      {kPreFilterBand, 50, 0, 0.1},
  };
  const size_t n = 9600;
  for (const Case& k : cases) {
    RideEngine engine = Engine({.preFilter = k.mode, .lowCut = 1000, .highCut = 2000});
    RideControls c = Controls();
    c.preFilterMode = k.mode;
    c.filterFocus = 1;
    c.automationMode = kRideAutomationRead;
    c.automationGainDb = kGainDb;
    engine.rideGain = Amplitude(kGainDb);
    const Signal tone = Tone(n, k.frequency, 0.5, kRate);
    const Ridden run = Ride(engine, c, tone);
    const double db = product_signals::ResponseDb(run.left, n / 2, n / 2, k.frequency, kRate) -
                      product_signals::ResponseDb(tone, n / 2, n / 2, k.frequency, kRate);
    EXPECT_NEAR(db, k.expectedDb, k.tolerance) << k.mode << " " << k.frequency;
  }

  const Signal noise = product_signals::Noise(9600, 3);
  RideEngine focused = Engine(), plain = Engine();
  RideControls c = Controls();
  const Ridden withFocus = Ride(focused, [&] { RideControls f = c; f.filterFocus = 1; return f; }(), noise);
  const Ridden without = Ride(plain, c, noise);
  for (size_t i = 0; i < noise.size(); ++i) ASSERT_NEAR(withFocus.left[i], without.left[i], 1e-12) << i;
}

// Bass mode: between onsets the gain holds (a release of 999999 ms), at a note's onset it may rise
// with ten times the attack time. A quiet note that swells in slowly gets no gain; one struck
// gets some at its onset and keeps it.
TEST(AmbrellRideEngine, InBassModeTheGainRisesOnlyAtOnsets) {
  const size_t n = size_t(kRate * 1.0);
  Signal swell = Tone(n, 110, Amplitude(-30), kRate), struck = swell;
  for (size_t i = 0; i < n; ++i) swell[i] *= double(i) / double(n / 2) < 1 ? double(i) / double(n / 2) : 1;
  auto ride = [&](const Signal& note) {
    RideEngine engine = Engine({.preFilter = kPreFilterBass, .attackMs = 1, .releaseMs = 100});
    RideControls c = Controls();
    c.preFilterMode = kPreFilterBass;
    c.autoRelease = 1;  // no effect in Bass mode
    return Ride(engine, c, note).gainDb;
  };
  const Signal swelled = ride(swell), hit = ride(struck);
  EXPECT_LT(swelled.back(), 0.05);
  EXPECT_GT(hit[size_t(kRate * 0.2)], 1.0);
  EXPECT_NEAR(hit.back(), hit[size_t(kRate * 0.2)], 0.05);
}

// The look-ahead is sized once, by InitMeters: 441 samples from 44.1 kHz, at every later rate; the
// level meters see the undelayed signal.
TEST(AmbrellRideEngine, ThePreDelayIsTheSamplesSizedAtInitialisationAtEveryRate) {
  for (double rate : {44100.0, 48000.0, 96000.0}) {
    RideEngine engine;
    engine.InitMeters(44100);
    engine.Setup(kPreFilterOff, 300, 3400, 1, 100, 2000, rate);
    EXPECT_EQ(engine.ActivePreDelay(), 441) << rate;
    RideControls c = Controls();
    c.powerOn = 0;
    const Ridden run = Ride(engine, c, product_signals::Impulse(2000, 10));
    EXPECT_EQ(product_signals::PeakIndex(run.left), 451u) << rate;
    EXPECT_NEAR(run.left[451], 0.5, 1e-12) << rate;
    engine.Setup(kPreFilterOff, 300, 3400, 0, 100, 2000, rate);
    EXPECT_EQ(engine.ActivePreDelay(), 0) << rate;
  }
}

// Without a side chain the detector inputs are ignored; with power off the gain returns to unity
// and only the output gain is heard.
TEST(AmbrellRideEngine, TheDetectorInputsCountOnlyWithASideChainAndPowerOffLeavesTheOutputGain) {
  const Signal main = Tone(48000, 1000, 0.05, kRate), loud = Tone(48000, 300, 0.9, kRate);
  RideEngine a = Engine(), b = Engine();
  const RideControls c = Controls();
  const Ridden quiet = Ride(a, c, main), withLoud = Ride(b, c, main, &loud);
  EXPECT_EQ(quiet.left, withLoud.left);

  RideControls off = c;
  off.powerOn = 0;
  off.outputGain = Amplitude(-6);
  const Ridden run = Ride(a, off, main);
  EXPECT_NEAR(run.gainDb.back(), 0, 1e-3);
  EXPECT_NEAR(run.left.back(), main.back() * Amplitude(-6), 1e-6);
  EXPECT_NEAR(a.IdleIndicator(), 1, 0.15);
}

// A new engine is heard at unity from its first sample, not faded in from silence.
TEST(AmbrellRideEngine, ANewEngineStartsAtUnityGain) {
  RideEngine engine = Engine();
  const Ridden run = Ride(engine, Controls(), Tone(100, 1000, Amplitude(-18), kRate));
  EXPECT_NEAR(run.gainDb.front(), 0, 1e-3);
  EXPECT_NEAR(run.left[10], Tone(100, 1000, Amplitude(-18), kRate)[10], 1e-4);
}

}  // namespace
