// The channel strip's limiter as the strip sets it up: a window of 2 x 64 x factor samples at the
// processing rate (128 host samples at every oversampling factor), the ceiling as threshold and
// make-up target, two cascaded averages, auto release.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <vector>

#include "dsp/channelstrip/CStripLimiter.h"
#include "dsp/loudness/TruePeakFilter.h"

namespace {

constexpr double kPi = std::numbers::pi;

void Configure(CStripLimiter& lim, double hostRate, int factor, double gainDb, double ceilingDb, double releaseMs,
           int autoRelease, int mode, double rise = 0.0) {
  ASSERT_TRUE(lim.SetSampleRate(hostRate * factor, 128, factor, factor));
  lim.SetParameters(gainDb, ceilingDb, ceilingDb, rise, releaseMs, autoRelease, 0, 4, 64, 0.0, mode, factor);
}

using Signal = std::function<double(int n, int channel, double fs)>;

uint32_t Hash(uint32_t h) {
  h ^= h >> 15, h *= 2246822519u, h ^= h >> 13, h *= 3266489917u, h ^= h >> 16;
  return h;
}

// Signals that push a look-ahead limiter, relative to the ceiling: onsets from silence, clicks,
// noise bursts, a square wave and a quarter-rate sine whose peaks lie between the samples.
std::vector<Signal> HardSignals(double over) {
  return {
      [=](int n, int k, double fs) { return n < fs / 20 ? 0.0 : over * std::sin(2 * kPi * (997.0 + 10 * k) * n / fs); },
      [=](int n, int k, double fs) { return n % int(fs / 60) == 40 + 3 * k ? over * (k ? -4.0 : 4.0) : 0.0; },
      [=](int n, int k, double fs) {
        const bool on = (n / int(fs / 40)) % 2 == 1;
        return on ? over * 2.0 * (Hash(uint32_t(n) * 2 + k) / 4294967295.0 * 2 - 1) : 0.0;
      },
      [=](int n, int k, double fs) { return over * ((n / int(fs / 3000.0 + k)) % 2 ? 1.0 : -1.0); },
      [=](int n, int, double fs) { return over * std::sin(2 * kPi * (fs / 4) * n / fs + kPi / 4); },
  };
}

struct CeilingCase {
  double hostRate;
  int factor;
  int mode;
};

class StripLimiterCeiling : public ::testing::TestWithParam<CeilingCase> {};

// Without the clip, no sample (and in true-peak mode no inter-sample peak) leaves above the
// ceiling, from the first frame on, at every oversampling factor and host rate, with auto release.
TEST_P(StripLimiterCeiling, NothingPassesAboveTheCeiling) {
  const CeilingCase c = GetParam();
  const double fs = c.hostRate * c.factor, ceilingDb = -3.0, ceiling = std::pow(10.0, ceilingDb / 20);
  for (const Signal& signal : HardSignals(ceiling * 2)) {
    CStripLimiter lim;
    Configure(lim, c.hostRate, c.factor, 6.0, ceilingDb, 50, 1, c.mode);
    TruePeakFilter meter[2];
    for (TruePeakFilter& m : meter) m.Init(fs);
    double peak = 0, truePeak = 0;
    for (int n = 0; n < int(fs / 8); ++n) {
      lim.ProcessSample(signal(n, 0, fs), signal(n, 1, fs), 0, nullptr, 1.0, false, false, false);
      peak = std::max({peak, std::abs(lim.OutA()), std::abs(lim.OutB())});
      truePeak = std::max({truePeak, meter[0].ProcessSample(lim.OutA()), meter[1].ProcessSample(lim.OutB())});
    }
    EXPECT_LE(peak, ceiling);
    if (c.mode == CStripLimiter::kTruePeak) {
      EXPECT_LE(truePeak, ceiling);
    }
    EXPECT_GT(peak, 0.5 * ceiling);
  }
}

std::vector<CeilingCase> CeilingCases() {
  std::vector<CeilingCase> cases;
  for (double rate : {44100.0, 48000.0, 96000.0, 192000.0})
    for (int factor : {1, 2, 4})
      for (int mode : {CStripLimiter::kPeak, CStripLimiter::kTruePeak}) cases.push_back({rate, factor, mode});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(RatesFactorsModes, StripLimiterCeiling, ::testing::ValuesIn(CeilingCases()),
                         [](const auto& info) {
                           return std::to_string(int(info.param.hostRate)) + "x" + std::to_string(info.param.factor) +
                                  (info.param.mode ? "TruePeak" : "Peak");
                         });

// The window is 128 host samples at every factor, and an impulse leaves the limiter exactly
// window + filter delay samples later, in both channels.
TEST(CStripLimiter, LookAheadIs128HostSamplesAtEveryFactor) {
  for (int factor : {1, 2, 4}) {
    for (int mode : {CStripLimiter::kPeak, CStripLimiter::kTruePeak}) {
      CStripLimiter lim;
      Configure(lim, 48000, factor, 0, -0.1, 50, 1, mode);
      EXPECT_EQ(lim.WindowLength(), 128 * factor);
      EXPECT_EQ(lim.LatencySamples(), lim.WindowLength() + lim.FilterDelay());
      const int latency = lim.LatencySamples();
      for (int n = 0; n < latency + 200; ++n) {
        const double x = n == 7 ? 0.5 : 0.0;
        lim.ProcessSample(x, -x, 0, nullptr, 1.0, false, false, false);
        const double expected = n == 7 + latency ? 0.5 : 0.0;
        ASSERT_NEAR(lim.OutA(), expected, 1e-12) << factor << " " << n;
        ASSERT_NEAR(lim.OutB(), -expected, 1e-12) << factor << " " << n;
      }
    }
  }
}

// A limiter set up again at a smaller factor keeps the storage of the larger one (a change of
// factor allocates nothing) and still plays, rings and side values included, as one set up at
// that factor from the start, after the larger set-up has filled its storage with loud audio.
TEST(CStripLimiter, ASetUpInTheStorageOfALargerOnePlaysAsAFreshOne) {
  const std::vector<Signal> signals = HardSignals(4.0);
  auto play = [&](CStripLimiter& lim, int factor, std::vector<double>* out) {
    const int wd = lim.WindowLength() + lim.FilterDelay();
    lim.SetDelaySettings(wd, wd);
    const double fs = 48000.0 * factor;
    for (int n = 0; n < 3000 * factor; ++n) {
      const double a = signals[2](n, 0, fs), b = signals[3](n, 1, fs);
      lim.ProcessSample(a, b, a, nullptr, 1.0, false, false, true);
      if (out) out->insert(out->end(), {lim.OutA(), lim.OutB(), lim.DelayedSideValue()});
    }
  };
  for (int mode : {CStripLimiter::kPeak, CStripLimiter::kTruePeak}) {
    for (int factor : {1, 2, 4}) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << ", factor " << factor);
      CStripLimiter reused, fresh;
      Configure(reused, 48000, 4, 6, -3, 50, 1, mode);
      play(reused, 4, nullptr);
      Configure(reused, 48000, factor, 6, -3, 50, 1, mode);
      Configure(fresh, 48000, factor, 6, -3, 50, 1, mode);
      std::vector<double> expected, out;
      play(fresh, factor, &expected);
      play(reused, factor, &out);
      EXPECT_EQ(out, expected);
    }
  }
}

// Samples after an overload of the given length (at +12 dB over the ceiling) until the gain is
// back within 1 dB.
int RecoverySamples(int autoRelease, int overloadSamples) {
  CStripLimiter lim;
  Configure(lim, 48000, 1, 0, -12, 50, autoRelease, CStripLimiter::kPeak);
  const double level = 1.0;  // 12 dB over -12 dBFS
  int n = 0;
  for (; n < overloadSamples; ++n)
    lim.ProcessSample(level * std::sin(2 * kPi * 1000 * n / 48000), 0, 0, nullptr, 1.0, false, false, false);
  for (int after = 0; after < 48000 * 20; ++after, ++n) {
    lim.ProcessSample(0.05 * std::sin(2 * kPi * 1000 * n / 48000), 0, 0, nullptr, 1.0, false, false, false);
    if (after > 256 && lim.GainA() > std::pow(10.0, -1 / 20.0)) return after;
  }
  return -1;
}

// Auto release lets go sooner after a transient than after a sustained overload of the same
// level; the fixed release takes one time for both.
TEST(CStripLimiter, AutoReleaseIsShorterAfterATransientThanAfterASustainedOverload) {
  const int transient = RecoverySamples(1, 240), sustained = RecoverySamples(1, 48000 * 2);
  ASSERT_GT(transient, 0);
  ASSERT_GT(sustained, 0);
  EXPECT_LT(transient * 3 / 2, sustained) << transient << " " << sustained;
  const int fixedShort = RecoverySamples(0, 240), fixedLong = RecoverySamples(0, 48000 * 2);
  EXPECT_NEAR(fixedShort, fixedLong, 64);
}

// The detector's rise smoothing: with 0 it follows at once; with 50 % of the window it rises
// towards a step over tens of samples, and falls at once.
TEST(CStripLimiter, DetectorRisesWithItsSmoothingAndFallsAtOnce) {
  for (double rise : {0.0, 50.0}) {
    CStripLimiter lim;
    Configure(lim, 48000, 1, 0, -0.1, 50, 0, CStripLimiter::kPeak, rise);
    lim.ProcessSample(0.5, 0.5, 0, nullptr, 1.0, false, false, false);
    if (rise == 0) {
      EXPECT_EQ(lim.SmoothedDetectorA(), 0.5);
      continue;
    }
    // 10^(-1/64) per sample: 64 samples take it 90 % of the way.
    EXPECT_NEAR(lim.SmoothedDetectorA(), 0.5 * (1 - std::pow(10.0, -1 / 64.0)), 1e-12);
    for (int n = 1; n < 64; ++n) lim.ProcessSample(0.5, 0.5, 0, nullptr, 1.0, false, false, false);
    EXPECT_NEAR(lim.SmoothedDetectorA(), 0.45, 1e-9);
    lim.ProcessSample(0.1, 0.1, 0, nullptr, 1.0, false, false, false);
    EXPECT_EQ(lim.SmoothedDetectorA(), 0.1);
  }
}

// The owner's two delay settings carry a side value and a pointer along: each comes back its
// delay later; a length of 0 gives it back at once.
TEST(CStripLimiter, SideValueAndPointerPassTheirRings) {
  CStripLimiter lim;
  Configure(lim, 48000, 2, 0, -0.1, 50, 1, CStripLimiter::kPeak);
  const int w = lim.WindowLength(), wd = lim.WindowLength() + lim.FilterDelay();
  lim.SetDelaySettings(w, wd);
  static const int kMarks[2] = {};
  for (int n = 0; n < wd + 10; ++n) {
    lim.ProcessSample(0, 0, n == 3 ? 1.0 : 0.0, n == 3 ? &kMarks[1] : nullptr, 1.0, false, false, false);
    ASSERT_EQ(lim.DelayedSideValue(), n == 3 + w ? 1.0 : 0.0) << n;
    ASSERT_EQ(lim.DelayedSidePointer(), n == 3 + wd ? &kMarks[1] : nullptr) << n;
  }
  lim.SetDelaySettings(0, 0);
  lim.ProcessSample(0, 0, 2.0, &kMarks[0], 1.0, false, false, false);
  EXPECT_EQ(lim.DelayedSideValue(), 2.0);
  EXPECT_EQ(lim.DelayedSidePointer(), &kMarks[0]);
}

// A reset of the true-peak meters starts the output's maxima again from a quieter passage while
// the limiting runs on as if nothing happened: the audio is the same as an untouched limiter's.
TEST(CStripLimiter, TruePeakMeterResetStartsTheMaximaAgainAndLeavesTheAudio) {
  CStripLimiter reset, untouched;
  for (CStripLimiter* lim : {&reset, &untouched}) {
    ASSERT_TRUE(lim->SetSampleRate(48000, 122, 1, 1));
    lim->SetParameters(0, -1, -1, 0, 0, 0, 1, 4, 61, 0, CStripLimiter::kTruePeak, 1);
  }
  const double ceiling = std::pow(10.0, -1 / 20.0);
  auto tone = [](int n, double level) { return level * std::sin(2 * kPi * 997 * n / 48000.0); };
  auto outputMaximum = [](const CStripLimiter& lim) {
    return std::max(lim.MeterHold(CStripLimiter::kOutputA).extreme, lim.MeterHold(CStripLimiter::kOutputB).extreme);
  };
  int n = 0;
  for (; n < 9600; ++n)
    for (CStripLimiter* lim : {&reset, &untouched})
      lim->ProcessSample(tone(n, 2.0), tone(n, 2.0), 0, nullptr, 1.0, false, true, true);
  EXPECT_NEAR(outputMaximum(reset), ceiling, 0.03);
  reset.ResetTruePeakMeters();
  EXPECT_EQ(outputMaximum(reset), 0.0);
  // A quieter passage after the look-ahead has let the loud one out: the maxima read it alone.
  for (; n < 9600 + 4800; ++n) {
    const double x = n < 9600 + 480 ? tone(n, 2.0) : tone(n, 0.25);
    for (CStripLimiter* lim : {&reset, &untouched}) lim->ProcessSample(x, x, 0, nullptr, 1.0, false, true, true);
    ASSERT_EQ(reset.OutA(), untouched.OutA()) << n;
    if (n == 9600 + 1200) reset.ResetTruePeakMeters();
  }
  EXPECT_NEAR(outputMaximum(reset), 0.25, 0.02);
  EXPECT_NEAR(outputMaximum(untouched), ceiling, 0.03);
}

}  // namespace
