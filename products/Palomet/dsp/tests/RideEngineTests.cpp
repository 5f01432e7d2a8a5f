#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/testing/ProductSignals.h"
#include "products/Palomet/dsp/PalometRideEngine.h"

namespace {

using product_signals::Noise;
using product_signals::Tone;
using Signal = std::vector<double>;

constexpr double kRate = 48000;

double Amplitude(double db) { return std::pow(10.0, db / 20); }

PalometRideEngine Engine(const RideSettings& settings, double rate = kRate) {
  PalometRideEngine engine;
  engine.settings = settings;
  engine.SetUp(rate);
  return engine;
}

// Runs the main pair (and the control pair, inputs 2 and 3 of a 4-2 layout) through the engine in
// blocks of 512; returns the two outputs.
std::vector<Signal> Ride(PalometRideEngine& engine, const Signal& left, const Signal& right,
                         const Signal* control = nullptr) {
  const size_t n = left.size();
  Signal silence(n, 0.0);
  const Signal& cL = control ? *control : silence;
  std::vector<Signal> out(2, Signal(n));
  const RideRouting routing = RideRouting::For(control ? 4 : 2, 2, engine.settings.inputMode, 4, 2);
  for (size_t at = 0; at < n; at += 512) {
    const int frames = int(std::min<size_t>(512, n - at));
    const double* in[] = {left.data() + at, right.data() + at, cL.data() + at, cL.data() + at};
    double* o[] = {out[0].data() + at, out[1].data() + at};
    engine.Process(in, o, frames, routing);
  }
  return out;
}

// BS.1770's calibration: a 1 kHz sine at -20 dBFS on both channels is -20.0 LKFS, a full-scale
// one on one channel -3.01; the K-weighting lifts a high tone and the pre-filter takes a low
// one away.
TEST(RideEngine, DetectorsReadTheLoudnessOfKnownTones) {
  struct Case {
    double frequency, amplitude;
    bool bothChannels;
    int preFilter;
    double levelDb, tolerance;
  } cases[] = {
      {1000, 0.1, true, 0, -20.0, 0.03},
      {1000, 1.0, false, 0, -3.01, 0.03},
      {1000, 0.1, true, 1, -20.0, 0.2},   // inside 300..3400 Hz
      {8000, 0.1, true, 0, -16.65, 0.1},  // the high shelf: 4.0 dB up, 0.69 of it at 1 kHz
      // Under the low cut: its 35.0 dB at 40 Hz and the weighting's high-pass 5.6 dB.
      {40, 0.1, true, 1, -60.6, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frequency << " Hz, pre-filter " << c.preFilter);
    RideSettings settings;
    settings.preFilter = c.preFilter;
    PalometRideEngine engine = Engine(settings);
    const Signal x = Tone(size_t(3 * kRate), c.frequency, c.amplitude);
    Ride(engine, x, c.bothChannels ? x : Signal(x.size(), 0.0));
    EXPECT_NEAR(engine.MainLevelDb(), c.levelDb, c.tolerance);
  }
}

// The gain the ride settles at, and the gate, from steady 1 kHz tones of known loudness.
TEST(RideEngine, TheGainLawSettlesAtTheTargetWithinTheRange) {
  constexpr double kSilent = -1000;
  struct Case {
    const char* what;
    int mode;
    double mainDb, controlDb, noise, rangeMin, rangeMax, idle, gainDb;
    int gate;
  } cases[] = {
      {"6 dB under the target", kRideInternal, -24, kSilent, -48, -9, 9, 0, 6, 1},
      {"40 dB under the target", kRideInternal, -58, kSilent, -90, -9, 9, 0, 9, 1},
      {"10 dB over it", kRideInternal, -8, kSilent, -48, -9, 9, 0, -9, 1},
      {"silence holds the idle gain", kRideInternal, kSilent, kSilent, -48, -9, 9, 3, 3, 0},
      {"below the noise level", kRideInternal, -50, kSilent, -48, -9, 9, -2, -2, 0},
      {"a level that shows as the noise level opens", kRideInternal, -48.03, kSilent, -48, -9, 9, 0, 9, 1},
      {"one just under it does not", kRideInternal, -48.07, kSilent, -48, -9, 9, 0, 0, 0},
      {"a minimum above the maximum: the maximum", kRideInternal, -24, kSilent, -48, 6, 3, 0, 3, 1},
      {"side chain 1 gated by a silent control", kRideSideChain1, -24, kSilent, -48, -9, 9, 1, 1, 0},
      {"side chain 1 open", kRideSideChain1, -24, -30, -48, -9, 9, 0, 6, 1},
      {"side chain 2 follows a control 3 dB louder", kRideSideChain2, -24, -21, -48, -9, 9, 0, 3, 1},
      {"side chain 2 within the range", kRideSideChain2, -24, -6, -48, -9, 9, 0, 9, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RideSettings settings;
    settings.inputMode = c.mode;
    settings.sensitivityMs = 10;
    settings.noiseLevel = c.noise;
    settings.rangeMin = c.rangeMin;
    settings.rangeMax = c.rangeMax;
    settings.idleGain = c.idle;
    PalometRideEngine engine = Engine(settings);
    const size_t n = size_t(3 * kRate);
    const Signal main = Tone(n, 1000, c.mainDb > kSilent ? Amplitude(c.mainDb) : 0);
    const Signal control = Tone(n, 1000, c.controlDb > kSilent ? Amplitude(c.controlDb) : 0);
    Ride(engine, main, main, &control);
    EXPECT_NEAR(engine.g, c.gainDb, 0.03);
    EXPECT_NEAR(engine.currentGain, c.gainDb, 0.03);
    EXPECT_EQ(engine.gate, c.gate);
  }
}

// After the sensitivity time the gain has covered nine tenths of its way, after twice that
// ninety-nine hundredths; the output is the input raised by the gain.
TEST(RideEngine, TheGainCoversNineTenthsWithinTheSensitivityTime) {
  for (double sensitivity : {400.0, 1500.0}) {
    SCOPED_TRACE(sensitivity);
    RideSettings settings;
    settings.sensitivityMs = sensitivity;
    PalometRideEngine engine = Engine(settings);
    const Signal x = Tone(size_t(3 * kRate), 1000, Amplitude(-24));
    Ride(engine, x, x);  // the detectors settle
    engine.g = 0;
    const Signal step = Tone(size_t(sensitivity / 1000 * kRate), 1000, Amplitude(-24));
    Ride(engine, step, step);
    EXPECT_NEAR(engine.g, 6 * 0.9, 0.02);
    const std::vector<Signal> y = Ride(engine, step, step);
    EXPECT_NEAR(engine.g, 6 * 0.99, 0.02);
    const size_t last = y[0].size() - 1;
    EXPECT_NEAR(y[0][last], step[last] * Amplitude(engine.g), 1e-12);
  }
}

// With the ride's gain bypassed, or taken from the automation, the output is the input delayed by
// the pre-delay, at every rate, raised by the volume.
TEST(RideEngine, TheOutputIsTheInputDelayedByThePreDelay) {
  struct Case {
    int ab, automation;
    double currentGain, volume, factor;
  } cases[] = {
      {1, kAutomationIdle, 0, 0, 1.0},
      {1, kAutomationWrite, 0, -6, Amplitude(-6)},
      {0, kAutomationRead, -6, 0, Amplitude(-6)},
      {0, kAutomationRead, -6, 3, Amplitude(-3)},
  };
  for (double rate : {44100.0, 48000.0, 96000.0, 192000.0}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << rate << " Hz, A/B " << c.ab << ", automation " << c.automation);
      RideSettings settings;
      settings.preDelayMs = 10;
      settings.ab = c.ab;
      settings.automationMode = c.automation;
      settings.volume = c.volume;
      PalometRideEngine engine = Engine(settings, rate);
      engine.currentGain = c.currentGain;
      const int delay = int(rate / 100);
      EXPECT_EQ(engine.DelaySamples(), delay);
      const Signal l = Noise(size_t(delay) * 3, 1), r = Noise(size_t(delay) * 3, 2);
      const std::vector<Signal> y = Ride(engine, l, r);
      for (size_t i = 0; i < l.size(); ++i) {
        const double el = i < size_t(delay) ? 0.0 : c.factor * l[i - size_t(delay)];
        const double er = i < size_t(delay) ? 0.0 : c.factor * r[i - size_t(delay)];
        ASSERT_NEAR(y[0][i], el, 1e-15) << i;
        ASSERT_NEAR(y[1][i], er, 1e-15) << i;
      }
      if (c.automation == kAutomationRead) {
        EXPECT_EQ(engine.gate, 0);
      }
    }
  }
}

// The rings hold the longest pre-delay at the running rate, so the delay is the latency hosts
// hear of; a new set-up empties them, so no audio of the rate before comes out.
TEST(RideEngine, TheRingsHoldTheLongestPreDelayAndASetUpEmptiesThem) {
  RideSettings settings;
  settings.preDelayMs = 3000;
  settings.ab = 1;
  PalometRideEngine engine = Engine(settings, 44100);
  const Signal x = Noise(200000, 3);
  Ride(engine, x, x);
  engine.SetUp(192000);
  EXPECT_EQ(engine.DelaySamples(), 576000);
  for (const RideDelayRing& ring : engine.rings) EXPECT_EQ(ring.length, 576000);
  const std::vector<Signal> y = Ride(engine, x, x);
  for (double s : y[0]) ASSERT_EQ(s, 0.0);
}

// The look-ahead: the gain read-out and the gate come out of rings as long as the audio's, so
// they belong to the audio now leaving; the gain itself acts on the delayed audio at once.
TEST(RideEngine, TheReadOutsLineUpWithTheDelayedAudio) {
  RideSettings settings;
  settings.sensitivityMs = 10;
  settings.preDelayMs = 2000;
  PalometRideEngine engine = Engine(settings);
  const Signal loud = Tone(size_t(4 * kRate), 1000, Amplitude(-24));
  Ride(engine, loud, loud);
  EXPECT_NEAR(engine.g, 6, 0.05);
  EXPECT_EQ(engine.gate, 1);
  // Silence enters; the detectors fall 10 dB each 0.4 s, so after 1.2 s the level is under the
  // noise level and the gain at the idle 0 dB, while the gate and the read-out still show the
  // loud audio leaving. Once the quiet has left too, they show it.
  const Signal quiet(size_t(1.2 * kRate), 0.0);
  Ride(engine, quiet, quiet);
  EXPECT_LT(engine.MainLevelDb(), -48);
  EXPECT_NEAR(engine.g, 0, 0.05);
  EXPECT_EQ(engine.gate, 1);
  EXPECT_NEAR(engine.currentGain, 6, 0.05);
  const Signal longer(size_t(3 * kRate), 0.0);
  Ride(engine, longer, longer);
  EXPECT_EQ(engine.gate, 0);
  EXPECT_NEAR(engine.currentGain, 0, 0.05);
}

// The stopped transport under sync: the main pair delayed, no gain, no volume.
TEST(RideEngine, PassingDelayedKeepsTheLatencyWithoutGain) {
  RideSettings settings;
  settings.preDelayMs = 10;
  settings.volume = 12;
  PalometRideEngine engine = Engine(settings);
  const Signal l = Noise(2000, 4), r = Noise(2000, 5);
  Signal y0(l.size()), y1(l.size());
  const double* in[] = {l.data(), r.data()};
  double* out[] = {y0.data(), y1.data()};
  engine.PassDelayed(in, out, int(l.size()), RideRouting::For(2, 2, kRideInternal, 2, 2));
  for (size_t i = 480; i < l.size(); ++i) {
    ASSERT_EQ(y0[i], l[i - 480]);
    ASSERT_EQ(y1[i], r[i - 480]);
  }
}

// A NaN or an infinity from the host is silence to the ride: nothing sticks in the detectors,
// the filters or the gain. A huge finite sample is held, so nothing overflows either.
TEST(RideEngine, NonFiniteInputNeverSticks) {
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), -1e300}) {
    const bool huge = std::isfinite(bad);
    SCOPED_TRACE(bad);
    RideSettings settings;
    settings.preFilter = 1;
    settings.sensitivityMs = 10;
    PalometRideEngine engine = Engine(settings);
    Signal x = Tone(size_t(3 * kRate), 1000, Amplitude(-24));
    x[1000] = bad;
    const std::vector<Signal> y = Ride(engine, x, x);
    for (double s : y[0]) ASSERT_TRUE(std::isfinite(s));
    if (!huge) {
      EXPECT_NEAR(engine.g, 6, 0.3);
    }
    EXPECT_TRUE(std::isfinite(engine.OutputLevelDb()));
  }
}

// The channels of every declared layout, and the fallbacks of the others.
TEST(RideEngine, TheRoutingOfEveryLayout) {
  struct Case {
    int in, out, mode;
    int mainLeft, mainRight, controlLeft, controlRight;
    bool oneOutput;
  } cases[] = {
      {1, 1, kRideSideChain1, 0, 0, 0, 0, true}, {2, 1, kRideInternal, 0, 0, 0, 0, true},
      {2, 1, kRideSideChain2, 0, 0, 1, 1, true}, {2, 2, kRideSideChain1, 0, 1, 0, 1, false},
      {3, 2, kRideInternal, 0, 1, 0, 1, false},  {3, 2, kRideSideChain1, 0, 1, 2, 2, false},
      {4, 2, kRideInternal, 0, 1, 0, 1, false},  {4, 2, kRideSideChain2, 0, 1, 2, 3, false},
      {1, 2, kRideInternal, 0, 0, 0, 0, false},  {1, 2, kRideSideChain1, 0, 1, 0, 1, false},
      {0, 0, kRideInternal, 0, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in << "-" << c.out << " mode " << c.mode);
    const RideRouting r = RideRouting::For(c.in, c.out, c.mode, 4, 2);
    EXPECT_EQ(r.mainLeft, c.mainLeft);
    EXPECT_EQ(r.mainRight, c.mainRight);
    EXPECT_EQ(r.controlLeft, c.controlLeft);
    EXPECT_EQ(r.controlRight, c.controlRight);
    EXPECT_EQ(r.oneOutput, c.oneOutput);
  }
  // A mono build's arrays: nothing reads past its one input or writes past its one output.
  const RideRouting mono = RideRouting::For(1, 2, kRideSideChain1, 1, 1);
  EXPECT_EQ(mono.mainRight, 0);
  EXPECT_TRUE(mono.oneOutput);
}

}  // namespace
