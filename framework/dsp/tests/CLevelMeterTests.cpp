#include <ebur128.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "framework/dsp/CDbEnvelopeFollower.h"
#include "framework/dsp/CLevelMeter.h"
#include "framework/dsp/CPrewarpedBiquad.h"
#include "framework/dsp/CVuBallistics.h"
#include "framework/dsp/CWindowedAbsMeter.h"
#include "framework/dsp/CWindowedPowerMeter.h"
#include "framework/dsp/tests/SignalProbe.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kFs = 48000;

double Sine(double amplitude, double f, int n, double fs = kFs) { return amplitude * std::sin(2 * kPi * f * n / fs); }

// Mean |sin| of the sampled 1 kHz sine over one period: slightly below 2 / pi at 48 samples a period.
double SampledMeanAbs() {
  double sum = 0;
  for (int n = 0; n < 48; ++n) sum += std::fabs(Sine(1, 1000, n));
  return sum / 48;
}

TEST(CPrewarpedBiquad, KWeightingAt48kHzIsTheStandardsFilter) {
  // The two stages of ITU-R BS.1770 as the standard tabulates them for 48 kHz.
  CLevelMeter meter;
  meter.Setup(0.4, 0, 0, 0, 0, kFs, CLevelMeter::kLoudness, 0);
  const CPrewarpedBiquad& shelf = meter.leftStage1;
  EXPECT_NEAR(shelf.b0, 1.53512485958697, 1e-9);
  EXPECT_NEAR(shelf.b1, -2.69169618940638, 1e-9);
  EXPECT_NEAR(shelf.b2, 1.19839281085285, 1e-9);
  EXPECT_NEAR(shelf.a1, -1.69065929318241, 1e-9);
  EXPECT_NEAR(shelf.a2, 0.73248077421585, 1e-9);
  const CPrewarpedBiquad& highPass = meter.leftStage2;
  EXPECT_NEAR(highPass.b0, 1.0, 1e-6);
  EXPECT_NEAR(highPass.b1, -2.0, 1e-6);
  EXPECT_NEAR(highPass.b2, 1.0, 1e-6);
  EXPECT_NEAR(highPass.a1, -1.99004745483398, 1e-9);
  EXPECT_NEAR(highPass.a2, 0.99007225036621, 1e-9);
}

TEST(CPrewarpedBiquad, KeepsItsLowAndHighGainsAtAnyRate) {
  for (double fs : {44100.0, 96000.0, 192000.0}) {
    CPrewarpedBiquad shelf;
    shelf.Design(1681.974450955532, 1.25872093023256, 1, 1.58486470113086, 0.70717523695542, fs);
    const std::vector<double> h = probe::ImpulseResponse([&](double x) { return shelf.ProcessSample(x); }, 4096);
    EXPECT_NEAR(probe::GainDb(h, 0, fs), 0, 1e-9) << fs;
    EXPECT_NEAR(probe::GainDb(h, fs / 2, fs), probe::ToDb(1.58486470113086), 1e-9) << fs;
    // The analog shelf at f0: |gH (j)^2 + gB j / Q + gL| / |j / Q| = gB when gL = gH... here measured.
    const double analog = std::abs(std::complex<double>(1 - 1.58486470113086, 1.25872093023256 / 0.70717523695542) /
                                   std::complex<double>(0, 1 / 0.70717523695542));
    EXPECT_NEAR(probe::GainDb(h, 1681.974450955532, fs), probe::ToDb(analog), 1e-9) << fs;
  }
}

TEST(CVuBallistics, OneKilohertzSineOfAmplitudeOneReadsOne) {
  CLevelMeter meter;
  meter.Setup(0.27, 0, 0, 0, 0, kFs, CLevelMeter::kVu, 0);
  double low = 10, high = 0, sum = 0;
  int count = 0;
  for (int n = 0; n < int(3 * kFs); ++n) {
    const double x = Sine(1, 1000, n);
    meter.Process(x, x, CLevelMeter::kBoth);
    if (n >= 2 * kFs) {
      low = std::fmin(low, meter.envelopeReadout);
      high = std::fmax(high, meter.envelopeReadout);
      sum += meter.envelopeReadout;
      ++count;
    }
  }
  // Steady state: mean |x| 2/pi, times 2.01/3.01 in the cascade, times 3 pi / 4: 1.0017.
  EXPECT_NEAR(sum / count, 2 / kPi * 2.01 / 3.01 * 3 * kPi / 4, 2e-3);
  EXPECT_NEAR(sum / count, SampledMeanAbs() * 2.01 / 3.01 * 3 * kPi / 4, 1e-4);
  EXPECT_LT(high - low, 0.006);  // the needle's ripple at twice the signal frequency
}

TEST(CVuBallistics, NeedleReachesThe300MillisecondMarkWithASmallOvershoot) {
  // A VU meter reaches 99 % of a step within 300 ms and overshoots by about 1 to 1.5 %.
  CVuBallistics vu;
  vu.Setup(0.27, 0, kFs);
  const double target = 2.01 / 3.01;
  double atMark = 0, peak = 0;
  for (int n = 0; n < int(kFs); ++n) {
    vu.Process(1, 1);
    if (n == int(0.3 * kFs)) atMark = vu.output;
    peak = std::fmax(peak, vu.output);
  }
  EXPECT_GE(atMark / target, 0.99);
  EXPECT_LT(atMark / target, 1.0);
  EXPECT_GT(peak / target, 1.01);
  EXPECT_LT(peak / target, 1.015);
  EXPECT_NEAR(vu.output / target, 1.0, 1e-3);
  EXPECT_EQ(vu.peak, 1.0);
}

// The peak-programme meter against the BBC meter's figures (IEC 60268-10 type IIa): a steady sine
// reads its peak, tone bursts of 10, 5 and 1.5 ms read 2, 4 and 9 dB below it, and after the tone
// the reading falls 24 dB in 2.8 s.
TEST(CPpmIntegrator, ReadsTheProgrammeMetersSteadyBurstAndReturnFigures) {
  const double dbPerNeper = 20 / std::log(10.0);
  auto run = [](CLevelMeter& meter, int toneSamples, int total, double* peak) {
    *peak = 0;
    for (int n = 0; n < total; ++n) {
      const double x = n < toneSamples ? Sine(1, 1000, n) : 0.0;
      meter.Process(x, x, CLevelMeter::kBoth);
      *peak = std::fmax(*peak, meter.envelopeReadout);
    }
  };
  CLevelMeter meter;
  ASSERT_TRUE(meter.Setup(0, 0, 0, 0, 0, kFs, CLevelMeter::kPpm, 0));
  double peak = 0;
  run(meter, int(2 * kFs), int(2 * kFs), &peak);
  EXPECT_NEAR(dbPerNeper * std::log(meter.envelopeReadout), 0.0, 0.05);
  EXPECT_EQ(meter.maximumReadout, peak);
  // The fall after the tone stops.
  const double top = meter.envelopeReadout;
  int n = 0;
  for (; n < int(4 * kFs) && meter.envelopeReadout > top * std::pow(10.0, -24.0 / 20); ++n)
    meter.Process(0, 0, CLevelMeter::kBoth);
  EXPECT_NEAR(n / kFs, 2.8, 0.3);
  struct Burst {
    double ms, db, tolerance;
  };
  for (const Burst& burst : {Burst{10, -2, 0.5}, Burst{5, -4, 0.75}, Burst{1.5, -9, 1.0}}) {
    SCOPED_TRACE(burst.ms);
    meter.Reset();
    run(meter, int(burst.ms / 1000 * kFs), int(0.1 * kFs), &peak);
    EXPECT_NEAR(dbPerNeper * std::log(peak), burst.db, burst.tolerance);
  }
}

TEST(CLevelMeter, EveryModeReadsASineByItsOwnMeasure) {
  struct Case {
    int mode;
    double t, release, expected, tolerance;
  };
  // A 1 kHz sine of 0.5 on both channels: every mode reads 0.5 but the stereo RMS, which halves the
  // pair's power; the loudness modes read 10^(L / 20), L = 20 log10(0.5) LUFS for this sine.
  const Case cases[] = {
      {CLevelMeter::kRms, 0.3, 0, 0.5, 1e-6},
      {CLevelMeter::kStereoRms, 0.6, 0, 0.5 * std::sqrt(0.5), 1e-6},
      {CLevelMeter::kLoudness, 0.4, 0, 0.5, 0.01},
      {CLevelMeter::kLoudnessLong, 3.0, 0, 0.5, 0.01},
      {CLevelMeter::kVu, 0.27, 0, 0.5 * SampledMeanAbs() * 2.01 / 3.01 * 3 * kPi / 4, 2e-3},
      {CLevelMeter::kAverage, 0.3, 0, 0.5 * SampledMeanAbs() * kPi / 2, 1e-6},
      {CLevelMeter::kPeak, 0, 0.3, 0.5, 2e-3},  // the release bridges the sine's troughs
      {CLevelMeter::kFastVu, 0, 0, 0.5, 0.03},
      {CLevelMeter::kPpm, 0, 0, 0.5, 0.003},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    CLevelMeter meter;
    meter.Setup(c.t, 0, 0, c.release, 0, kFs, c.mode, 0);
    double low = 10, high = 0;
    const int length = int(kFs * (c.t + 1));
    for (int n = 0; n < length; ++n) {
      const double x = Sine(0.5, 1000, n);
      meter.Process(x, x, CLevelMeter::kBoth);
      if (n > length - 4800) {
        low = std::fmin(low, meter.envelopeReadout);
        high = std::fmax(high, meter.envelopeReadout);
      }
    }
    EXPECT_NEAR((low + high) / 2, c.expected, c.tolerance);
    EXPECT_NEAR(meter.samplePeak, 0.5, 1e-9);
  }
}

TEST(CLevelMeter, ANonFiniteSampleLeavesEveryModeOnceTheBlockEnds) {
  for (int mode = CLevelMeter::kRms; mode <= CLevelMeter::kPpm; ++mode) {
    SCOPED_TRACE(testing::Message() << "mode " << mode);
    CLevelMeter meter, fresh;
    for (CLevelMeter* m : {&meter, &fresh}) ASSERT_TRUE(m->Setup(0.3, 0.0, 0.0, 1.0, 0.0, kFs, mode, 0.0));
    for (int n = 0; n < 4800; ++n) meter.Process(Sine(0.5, 1000, n), Sine(0.5, 1000, n), CLevelMeter::kBoth);
    EXPECT_FALSE(meter.ClearNonFiniteState());
    meter.Process(std::numeric_limits<double>::quiet_NaN(), 0.0, CLevelMeter::kBoth);
    for (int n = 0; n < 4800; ++n) meter.Process(Sine(0.5, 1000, n), 0.0, CLevelMeter::kBoth);
    if (!meter.ClearNonFiniteState()) {
      // The peak modes pass a NaN by (fmax and comparisons drop it) and keep their reading.
      EXPECT_TRUE(std::isfinite(meter.envelopeReadout));
      continue;
    }
    for (int n = 0; n < 9600; ++n) {
      meter.Process(Sine(0.25, 500, n), Sine(0.25, 500, n), CLevelMeter::kBoth);
      fresh.Process(Sine(0.25, 500, n), Sine(0.25, 500, n), CLevelMeter::kBoth);
    }
    EXPECT_EQ(meter.envelopeReadout, fresh.envelopeReadout);
    EXPECT_EQ(meter.maximumReadout, fresh.maximumReadout);
  }
}

TEST(CLevelMeter, SelectorsZeroOrCopyTheOtherChannel) {
  struct Case {
    int mode, selector;
    double left, right, expected;
  };
  const Case cases[] = {
      {CLevelMeter::kPeak, CLevelMeter::kBoth, 0.2, -0.7, 0.7},
      {CLevelMeter::kPeak, CLevelMeter::kLeft, 0.2, -0.7, 0.2},
      {CLevelMeter::kPeak, CLevelMeter::kSide, 0.2, -0.7, 0.7},
      {CLevelMeter::kRms, CLevelMeter::kLeft, 0.6, 0.8, 0.6},
      {CLevelMeter::kRms, CLevelMeter::kBoth, 0.6, 0.8, 1.0},
      // A signal on the left only reads as a stereo signal of that level.
      {CLevelMeter::kStereoRms, CLevelMeter::kLeft, 0.6, 0.0, 0.6},
      {CLevelMeter::kStereoRms, CLevelMeter::kRight, 0.0, 0.6, 0.6},
      {CLevelMeter::kStereoRms, CLevelMeter::kBoth, 0.6, 0.0, 0.6 * std::sqrt(0.5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " selector " << c.selector);
    CLevelMeter meter;
    meter.Setup(0.01, 0, 0, 0, 0, kFs, c.mode, 0);
    for (int n = 0; n < 1000; ++n) meter.Process(c.left, c.right, c.selector);
    EXPECT_NEAR(meter.envelopeReadout, c.expected, 1e-9);
    EXPECT_NEAR(meter.samplePeak, std::fmax(std::fabs(c.left), std::fabs(c.right)), 0);
  }
}

TEST(CLevelMeter, EnvelopeHoldsForTheHoldTimeThenReleasesByTheReleaseTime) {
  for (double hold : {0.0, 0.1}) {
    SCOPED_TRACE(hold);
    CLevelMeter meter;
    meter.Setup(0, 0, hold, 0.3, 0, kFs, CLevelMeter::kPeak, 0);
    meter.Process(1, 0, CLevelMeter::kBoth);
    const int holdSamples = int(hold * kFs);
    for (int n = 0; n < holdSamples; ++n) {
      meter.Process(0, 0, CLevelMeter::kBoth);
      ASSERT_EQ(meter.envelopeReadout, 1.0) << n;
    }
    meter.Process(0, 0, CLevelMeter::kBoth);
    EXPECT_LT(meter.envelopeReadout, 1.0);
    // Release: 0.3 s falls by a factor of ten (base 10); the first release step is included.
    for (int n = 1; n < int(0.3 * kFs); ++n) meter.Process(0, 0, CLevelMeter::kBoth);
    EXPECT_NEAR(meter.envelopeReadout, 0.1, 1e-9);
    EXPECT_EQ(meter.maximumReadout, 1.0);
  }
  // Attack: the envelope covers 90 % of a step in the attack time.
  CLevelMeter meter;
  meter.Setup(0, 0.05, 0, 0.3, 0, kFs, CLevelMeter::kPeak, 0);
  for (int n = 0; n < int(0.05 * kFs); ++n) meter.Process(1, 1, CLevelMeter::kBoth);
  EXPECT_NEAR(meter.envelopeReadout, 0.9, 1e-9);
}

TEST(CLevelMeter, DisplayModesSetTheirWindowsReferencesAndTimes) {
  struct Case {
    int display, mode, windowSamples;
    double referenceGain;
  };
  // "EBU momentary" keeps a 0.3 s window (the standard's momentary loudness integrates 0.4 s).
  const Case cases[] = {
      {0, CLevelMeter::kPeak, 19200, 1.0},
      {1, CLevelMeter::kStereoRms, 28800, std::pow(10.0, 3.0 / 20)},
      {2, CLevelMeter::kLoudness, 14400, 1.0},
      {3, CLevelMeter::kLoudnessLong, 144000, 1.0},
      {4, CLevelMeter::kVu, 19200, std::pow(10.0, 18.0 / 20)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display);
    CLevelMeter meter;
    ASSERT_TRUE(meter.SetupForDisplayMode(c.display, kFs));
    EXPECT_EQ(meter.mode, c.mode);
    EXPECT_EQ(meter.power.n, c.windowSamples);
    EXPECT_NEAR(meter.referenceGain, c.referenceGain, 1e-12);
  }
  CLevelMeter peak;
  peak.SetupForDisplayMode(0, kFs);
  EXPECT_EQ(peak.holdLength, 4800);
  EXPECT_DOUBLE_EQ(peak.release, std::pow(10.0, -1 / (0.3 * kFs)));
  EXPECT_EQ(peak.attack, 0.0);
  // The loudness modes produce a block every 100 ms.
  CLevelMeter momentary;
  momentary.SetupForDisplayMode(2, kFs);
  EXPECT_NEAR(momentary.power.blockSpacing, 4800, 1e-6);
}

TEST(CLevelMeter, KWeightedLoudnessAgreesWithAReferenceMeter) {
  // Over the standard's 0.4 s momentary window the loudness mode reads what libebur128 reads.
  struct Case {
    double fs, f1, a1, f2, a2, tolerance;
  };
  // The high pass keeps its 48 kHz gain term at every rate, where the reference keeps a numerator
  // of (1, -2, 1): at 96 kHz that reads about 0.02 LU higher.
  const Case cases[] = {
      {48000, 997, 0.5, 997, 0.5, 0.002},
      {44100, 100, 0.3, 5000, 0.7, 0.005},
      {96000, 40, 0.9, 12000, 0.1, 0.03},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fs);
    ebur128_state* reference = ebur128_init(2, static_cast<unsigned long>(c.fs), EBUR128_MODE_M);
    ASSERT_NE(reference, nullptr);
    CLevelMeter meter;
    meter.Setup(0.4, 0, 0, 0, 0, c.fs, CLevelMeter::kLoudness, 0);
    const int length = int(c.fs * 0.8);
    std::vector<double> frames(2 * length);
    int lastBlockEnd = 0;
    for (int n = 0; n < length; ++n) {
      frames[2 * n] = Sine(c.a1, c.f1, n, c.fs);
      frames[2 * n + 1] = Sine(c.a2, c.f2, n, c.fs) + 0.05 * Sine(1, 3 * c.f2, n, c.fs);
      meter.Process(frames[2 * n], frames[2 * n + 1], CLevelMeter::kBoth);
      if (meter.power.newBlock) lastBlockEnd = n + 1;
    }
    ASSERT_GT(lastBlockEnd, 0);
    // The reference sees the same samples as the meter's last block.
    ASSERT_EQ(ebur128_add_frames_double(reference, frames.data(), lastBlockEnd), EBUR128_SUCCESS);
    double momentary = 0;
    ASSERT_EQ(ebur128_loudness_momentary(reference, &momentary), EBUR128_SUCCESS);
    EXPECT_NEAR(meter.power.readout[2], momentary, c.tolerance);
    EXPECT_NEAR(probe::ToDb(meter.envelopeReadout), momentary, c.tolerance);
    ebur128_destroy(&reference);
  }
}

TEST(CLevelMeter, SilenceGivesAFiniteLoudnessAndNoReadingBeforeTheFirstBlock) {
  CLevelMeter meter;
  meter.SetupForDisplayMode(2, kFs);
  for (int n = 0; n < 4799; ++n) meter.Process(0, 0, CLevelMeter::kBoth);
  EXPECT_EQ(meter.power.readout[2], -144.0);
  EXPECT_EQ(meter.envelopeReadout, 0.0);
  for (int n = 0; n < int(kFs); ++n) meter.Process(0, 0, CLevelMeter::kBoth);
  EXPECT_TRUE(std::isfinite(meter.power.readout[2]));
  EXPECT_LT(meter.power.readout[2], -300);
  EXPECT_GT(meter.envelopeReadout, 0.0);
}

TEST(CLevelMeter, DelayRingsDelayByTheirLengthUpToOneSecond) {
  struct Case {
    double delayMs;
    int expectedDelay;
  };
  for (const Case& c : {Case{0, 0}, Case{10, 480}, Case{2500, 48000}}) {
    SCOPED_TRACE(c.delayMs);
    CLevelMeter meter;
    meter.Setup(0, 0, 0, 0, 0, kFs, CLevelMeter::kPeak, c.delayMs);
    EXPECT_EQ(meter.leftDelay.length, c.expectedDelay);
    int first = -1;
    for (int n = 0; n < 50000 && first < 0; ++n) {
      meter.Process(n == 0 ? 1.0 : 0.0, 0, CLevelMeter::kBoth);
      if (meter.samplePeak > 0) first = n;
    }
    EXPECT_EQ(first, c.expectedDelay);
  }
}

TEST(CLevelMeter, PairBlocksReadWhatPairBySampleReads) {
  // Two different noisy tones in blocks of uneven lengths, every mode with every selector, and a
  // delayed meter (which takes its delay rings sample by sample).
  const int n = 6000;
  std::vector<double> a(n), b(n), envelopes(n);
  uint32_t seed = 3;
  for (int i = 0; i < n; ++i) {
    seed = seed * 1664525u + 1013904223u;
    a[size_t(i)] = Sine(0.8, 440, i) + (int(seed >> 9) - (1 << 22)) / double(1 << 24);
    b[size_t(i)] = Sine(0.3 + i / double(n), 3000, i);
  }
  for (int mode = CLevelMeter::kRms; mode <= CLevelMeter::kPpm; ++mode) {
    for (int selector = CLevelMeter::kBoth; selector <= CLevelMeter::kSide; ++selector) {
      for (double delayMs : {0.0, 1.0}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode << " selector " << selector << " delay " << delayMs);
        CLevelMeter bySample, byBlock;
        for (CLevelMeter* meter : {&bySample, &byBlock}) meter->Setup(0.05, 0.001, 0.01, 0.05, -3, kFs, mode, delayMs);
        for (int from = 0, length = 1; from < n; from += length, length = length * 3 % 997 + 1) {
          const int frames = std::min(length, n - from);
          byBlock.ProcessPair(a.data() + from, b.data() + from, frames, selector, envelopes.data() + from);
        }
        for (int i = 0; i < n; ++i) {
          bySample.Process(a[size_t(i)], b[size_t(i)], selector);
          ASSERT_EQ(envelopes[size_t(i)], bySample.envelopeReadout) << i;
        }
        EXPECT_EQ(byBlock.maximumReadout, bySample.maximumReadout);
        EXPECT_EQ(byBlock.minimumReadout, bySample.minimumReadout);
        EXPECT_EQ(byBlock.samplePeak, bySample.samplePeak);
        EXPECT_EQ(byBlock.holdCounter, bySample.holdCounter);
      }
    }
  }
}

// With instant attack and release and no hold (the strip's RMS, loudness and VU meters) a block
// reads what sample steps read, its extremes and hold state too: through silence, where the
// levels fall to exact zeros, and through an infinite sample and a NaN, which the block form must not
// take a shortcut over.
TEST(CLevelMeter, InstantBallisticsInBlocksReadWhatSampleStepsRead) {
  const int n = 4000;
  std::vector<double> x(n), envelopes(n);
  uint32_t seed = 5;
  for (int i = 0; i < n; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const bool silent = (i / 700) % 3 == 1;
    x[size_t(i)] = silent ? 0.0 : Sine(0.6, 220, i) + (int(seed >> 9) - (1 << 22)) / double(1 << 24);
  }
  struct Case {
    const char* name;
    int at;
    double value;
  } cases[] = {{"plain", 0, x[0]}, {"infinite", 2900, HUGE_VAL}, {"NaN", 3300, std::nan("")}};
  for (const Case& c : cases) {
    std::vector<double> signal = x;
    signal[size_t(c.at)] = c.value;
    for (int mode : {CLevelMeter::kRms, CLevelMeter::kLoudness, CLevelMeter::kVu, CLevelMeter::kPeak}) {
      SCOPED_TRACE(testing::Message() << c.name << " mode " << mode);
      CLevelMeter bySample, byBlock;
      for (CLevelMeter* meter : {&bySample, &byBlock}) meter->Setup(0.05, 0, 0, 0, 0, kFs, mode, 0);
      for (int from = 0, length = 1; from < n; from += length, length = length * 7 % 601 + 1) {
        const int frames = std::min(length, n - from);
        byBlock.ProcessChannel(signal.data() + from, frames, 1, CLevelMeter::kLeft, envelopes.data() + from);
        for (int i = from; i < from + frames; ++i) {
          bySample.Process(signal[size_t(i)], signal[size_t(i)], CLevelMeter::kLeft);
          if (!std::isnan(bySample.envelopeReadout)) {
            ASSERT_EQ(envelopes[size_t(i)], bySample.envelopeReadout) << i;
          }
        }
        ASSERT_EQ(byBlock.maximumReadout, bySample.maximumReadout) << from;
        ASSERT_EQ(byBlock.minimumReadout, bySample.minimumReadout) << from;
        ASSERT_EQ(byBlock.holdState, bySample.holdState) << from;
        ASSERT_EQ(byBlock.holdCounter, bySample.holdCounter) << from;
        bySample.ClearNonFiniteState();
        byBlock.ClearNonFiniteState();
      }
    }
  }
}

TEST(CLevelMeter, ResetClearsTheStateButKeepsTheConfiguration) {
  CLevelMeter meter;
  meter.Setup(0.4, 0, 0.1, 0.3, -6, kFs, CLevelMeter::kLoudness, 20);
  for (int n = 0; n < 30000; ++n) meter.Process(Sine(0.5, 440, n), 0, CLevelMeter::kBoth);
  meter.Reset();
  EXPECT_EQ(meter.envelopeReadout, 0.0);
  EXPECT_EQ(meter.maximumReadout, 0.0);
  EXPECT_EQ(meter.samplePeak, 0.0);
  EXPECT_EQ(meter.power.sum, 0.0);
  EXPECT_EQ(meter.power.full, 0);
  EXPECT_EQ(meter.power.readout[2], -144.0);
  EXPECT_EQ(meter.leftStage1.y1, 0.0);
  EXPECT_EQ(meter.mode, CLevelMeter::kLoudness);
  EXPECT_EQ(meter.holdLength, 4800);
  EXPECT_EQ(meter.leftDelay.length, 960);
  EXPECT_NEAR(meter.referenceGain, 2.0, 0.01);
}

TEST(CWindowedPowerMeter, FillsItsFirstWindowThenSlidesByBlocks) {
  CWindowedPowerMeter meter;
  ASSERT_TRUE(meter.Setup(0.01, 0.75, 1000, 0));  // 10 samples, a block after more than 2.5
  ASSERT_EQ(meter.n, 10);
  std::vector<int> blocks;
  std::vector<double> values;
  for (int n = 0; n < 30; ++n) {
    if (meter.Process(1, 1)) blocks.push_back(n);
    values.push_back(meter.blockValue);
  }
  // During the first window the value rises as the partial sum over the full length.
  EXPECT_DOUBLE_EQ(values[2], 2 * 3 / 10.0);
  EXPECT_DOUBLE_EQ(values[5], 2 * 6 / 10.0);
  // No block is reported before the ring has wrapped; then every third sample.
  ASSERT_FALSE(blocks.empty());
  EXPECT_GE(blocks.front(), 9);
  for (size_t i = 1; i < blocks.size(); ++i) EXPECT_EQ(blocks[i] - blocks[i - 1], 3);
  EXPECT_DOUBLE_EQ(meter.blockValue, 2.0);
  EXPECT_DOUBLE_EQ(meter.maximum, 2.0);

  CWindowedPowerMeter tiny;
  ASSERT_TRUE(tiny.Setup(0.0001, 1.0, 1000, 1));  // below one sample: one sample
  EXPECT_EQ(tiny.n, 1);
  tiny.Process(0.6, 0.8);
  tiny.Process(0.3, 0.4);
  EXPECT_DOUBLE_EQ(tiny.blockValue, 0.125);
}

// A window cleared or set up again at its length after a loud signal reads afterwards exactly
// what a new window reads: nothing of the old ring's values reaches the sum.
TEST(CWindowedPowerMeter, AClearedWindowReadsAsANewOne) {
  for (bool setupAgain : {false, true}) {
    CWindowedPowerMeter used, fresh;
    ASSERT_TRUE(used.Setup(0.01, 0.75, 1000, 0));
    ASSERT_TRUE(fresh.Setup(0.01, 0.75, 1000, 0));
    for (int n = 0; n < 17; ++n) used.Process(3, -3);
    if (setupAgain)
      ASSERT_TRUE(used.Setup(0.01, 0.75, 1000, 0));
    else
      used.Clear();
    for (int n = 0; n < 40; ++n) {
      const double x = 0.1 * (n % 7);
      ASSERT_EQ(used.Process(x, -x), fresh.Process(x, -x)) << n;
      ASSERT_EQ(used.blockValue, fresh.blockValue) << setupAgain << " " << n;
      ASSERT_EQ(used.sum, fresh.sum) << setupAgain << " " << n;
    }
  }
}

TEST(CWindowedAbsMeter, IsTheMeanRectifiedAverageOverItsWindow) {
  CWindowedAbsMeter meter;
  ASSERT_TRUE(meter.Setup(0.1, 1.0, kFs));
  for (int n = 0; n < int(0.2 * kFs); ++n) meter.Process(Sine(0.8, 1000, n), -Sine(0.4, 1000, n));
  EXPECT_NEAR(meter.blockValue, (0.8 + 0.4) / 2 * SampledMeanAbs(), 1e-9);
  EXPECT_NEAR(meter.maximum, meter.blockValue, 1e-9);
}

TEST(CDbEnvelopeFollower, TimesFollowTheModeAndTheRingItsLength) {
  struct Case {
    int mode, n;
    double scale;
    int capacity, length;
  };
  for (const Case& c : {Case{1, 512, 0.6, 512, 512}, Case{2, 1, 3, 1, 1}, Case{0, 0, 0.3, 1, 0}}) {
    CDbEnvelopeFollower follower;
    ASSERT_TRUE(follower.Setup(c.mode, c.n, kFs));
    EXPECT_DOUBLE_EQ(follower.first.attack, std::pow(10.0, -1 / (c.scale * kFs)));
    EXPECT_DOUBLE_EQ(follower.second.release, follower.first.attack);
    EXPECT_EQ(follower.window.capacity, c.capacity);
    EXPECT_EQ(follower.window.length, c.length);
  }
  // A detector covers 90 % of a step in its time.
  CDbEnvelopeFollower follower;
  follower.Setup(1, 0, kFs);
  for (int n = 0; n < int(0.6 * kFs); ++n) follower.first.Process(1.0);
  EXPECT_NEAR(follower.first.envelope, 0.9, 1e-9);
  EXPECT_EQ(follower.first.peak, 1.0);
}

}  // namespace
