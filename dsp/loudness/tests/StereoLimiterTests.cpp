// The general form's stereo step as a limiter product runs it: a window of 502 x factor samples
// at the processing rate, the make-up from the threshold to the ceiling, link, Mid/Side, the
// hard clip with its flags, the fade-in and a latency of whole host samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "dsp/loudness/MultiChannelLimiter.h"

namespace {

double FromDb(double db) { return std::pow(10.0, db / 20.0); }

struct Settings {
  double thresholdDb = 0.0, ceilingDb = 0.0;
  double attackPercent = 0.0, releaseMs = 1.0;
  int autoRelease = 1;
  double characterPercent = 12.0;
  int detector = MultiChannelLimiter::kSamplePeak;
};

// The record set up as a product with an oversampling factor sets it up.
void Configure(MultiChannelLimiter& lim, double hostRate, int factor, const Settings& s, bool fade = true) {
  lim.SetStereoForm({fade, true});
  lim.SetLatencyMultiple(factor);
  ASSERT_TRUE(lim.SetSampleRate(hostRate * factor, 502, factor, factor));
  const int h = int(s.characterPercent / 100 * 502 * 0.5);
  lim.SetParameters(0.0, s.thresholdDb, s.ceilingDb, s.attackPercent, s.releaseMs, s.autoRelease, 0, 4, h, 0.0,
                    s.detector, factor);
}

struct Stereo {
  std::vector<double> left, right;
};

Stereo Limit(MultiChannelLimiter& lim, int frames, double link, bool midSide, bool clip,
           double (*signal)(int n, int channel)) {
  Stereo out;
  for (int n = 0; n < frames; ++n) {
    lim.ProcessStereoSample(1.0, signal(n, 0), signal(n, 1), link, midSide, clip);
    out.left.push_back(lim.StereoOutput(0));
    out.right.push_back(lim.StereoOutput(1));
  }
  return out;
}

double MaxAbs(const std::vector<double>& x, size_t from = 0) {
  double m = 0;
  for (size_t i = from; i < x.size(); ++i) m = std::max(m, std::fabs(x[i]));
  return m;
}

// Bursts of a 5 kHz sine 12 dB over full scale, each from silence.
double Bursts(int n, int channel) {
  const bool on = (n / 2400) % 2 == 1;
  return on ? 4.0 * std::sin(2 * std::numbers::pi * (5000.0 + 300 * channel) * n / 48000.0) : 0.0;
}

// The slowest attack lets the bursts' onsets through: the hard clip holds them to the ceiling +
// 0.01 dB and lights the channel's flag, which clears within half a second of the last clip;
// without it the onsets leave above the ceiling.
TEST(StereoLimiter, HardClipHoldsTheCeilingAndFlagsIt) {
  for (double ceilingDb : {0.0, -3.0, -20.0}) {
    Settings s;
    s.ceilingDb = ceilingDb;
    s.attackPercent = 200;
    for (bool clip : {true, false}) {
      SCOPED_TRACE(testing::Message() << ceilingDb << " dB, clip " << clip);
      MultiChannelLimiter lim;
      Configure(lim, 48000, 1, s);
      bool flagged = false;
      double peak = 0;
      for (int n = 0; n < 24000; ++n) {
        lim.ProcessStereoSample(1.0, Bursts(n, 0), Bursts(n, 1), 1.0, false, clip);
        peak = std::max({peak, std::fabs(lim.StereoOutput(0)), std::fabs(lim.StereoOutput(1))});
        flagged |= lim.Clipped(0) && lim.Clipped(1);
      }
      const double bound = FromDb(ceilingDb + 0.01);
      if (clip) {
        EXPECT_LE(peak, bound);
        EXPECT_TRUE(flagged);
      } else {
        EXPECT_GT(peak, bound * FromDb(1.0));
        EXPECT_FALSE(flagged);
      }
      for (int n = 0; n < 24000; ++n) lim.ProcessStereoSample(1.0, 0.0, 0.0, 1.0, false, clip);
      EXPECT_FALSE(lim.Clipped(0) || lim.Clipped(1));
    }
  }
}

// A full-scale step settles at the ceiling whatever the threshold, at every window and factor:
// the make-up maps the threshold to the ceiling.
TEST(StereoLimiter, FullScaleStepSettlesAtTheCeiling) {
  for (int factor : {1, 2, 8}) {
    for (double character : {0.0, 12.0, 100.0}) {
      for (double thresholdDb : {-6.0, -20.0}) {
        SCOPED_TRACE(testing::Message() << factor << "x, " << character << " %, " << thresholdDb << " dB");
        Settings s;
        s.thresholdDb = thresholdDb;
        s.characterPercent = character;
        MultiChannelLimiter lim;
        Configure(lim, 48000, factor, s, false);
        const Stereo out = Limit(lim, 48000 * factor / 4, 1.0, false, false, [](int n, int) { return n < 100 ? 0.0 : 1.0; });
        EXPECT_NEAR(out.left.back(), 1.0, 1e-8);
        EXPECT_LE(MaxAbs(out.left), 1.0);
      }
    }
  }
}

// Left 12 dB over a 0 dB threshold, right 12 dB under it: unlinked the right passes as it came,
// fully linked it takes the left's gain, half linked the gain halfway between.
TEST(StereoLimiter, LinkBlendsEachGainTowardsTheSmaller) {
  auto signal = [](int, int channel) { return channel ? 0.25 : 4.0; };
  const struct {
    double link, rightGain;
  } cases[] = {{0.0, 1.0}, {0.5, (1.0 + 0.25) / 2}, {1.0, 0.25}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    MultiChannelLimiter lim;
    Configure(lim, 48000, 1, Settings{}, false);
    lim.SetParameters(0.0, 0.0, 0.0, 0.0, 1.0, 0, 0, 4, 30, 0.0, MultiChannelLimiter::kSamplePeak, 1);
    for (int n = 0; n < 48000; ++n) lim.ProcessStereoSample(1.0, signal(n, 0), signal(n, 1), c.link, false, false);
    EXPECT_NEAR(lim.StereoGain(0), 0.25, 1e-6);
    EXPECT_NEAR(lim.StereoGain(1), c.rightGain, 1e-6);
    EXPECT_NEAR(lim.StereoReduction(1), c.rightGain, 1e-6);
  }
}

// In Mid/Side the meters read mid and side: a signal on the left alone is mid and side at half
// its level each; one equal on both channels is all mid.
TEST(StereoLimiter, MidSideMetersShowMidAndSide) {
  const struct {
    double left, right, mid, side;
  } cases[] = {{0.5, 0.0, 0.25, 0.25}, {0.4, 0.4, 0.4, 0.0}, {0.3, -0.3, 0.0, 0.3}};
  for (const auto& c : cases) {
    MultiChannelLimiter lim;
    Configure(lim, 48000, 1, Settings{}, false);
    for (int n = 0; n < 4800; ++n) {
      const double sign = n % 2 ? -1.0 : 1.0;
      lim.ProcessStereoSample(1.0, sign * c.left, sign * c.right, 1.0, true, false);
    }
    EXPECT_NEAR(lim.MeterHold(MultiChannelLimiter::kInputLeft).extreme, c.mid, 1e-12);
    EXPECT_NEAR(lim.MeterHold(MultiChannelLimiter::kInputRight).extreme, c.side, 1e-12);
    EXPECT_NEAR(lim.MeterHold(MultiChannelLimiter::kOutputLeft).extreme, c.mid, 1e-12);
    EXPECT_NEAR(lim.MeterHold(MultiChannelLimiter::kOutputRight).extreme, c.side, 1e-12);
    // Decoded back: the output is the input a latency earlier.
    const double sign = (4799 - lim.LatencySamples()) % 2 ? -1.0 : 1.0;
    EXPECT_NEAR(lim.StereoOutput(0), sign * c.left, 1e-12);
    EXPECT_NEAR(lim.StereoOutput(1), sign * c.right, 1e-12);
  }
}

// After the set-up, a clear and a new window the output fades in from -6 dB to unity over 0.2 s
// by the square of the time; other changes do not fade.
TEST(StereoLimiter, FadesInAfterSetUpClearAndANewWindow) {
  const int length = int(0.2 * 48000);
  auto expectFade = [&](MultiChannelLimiter& lim, bool fades) {
    // DC under the threshold: the output is the input, delayed and faded.
    const int latency = lim.LatencySamples();
    for (int n = 0; n < length + latency + 100; ++n) {
      lim.ProcessStereoSample(1.0, 0.25, 0.25, 1.0, false, false);
      if (n < latency + 2) continue;
      const double t = double(n + 1) / length;
      const double expected = 0.25 * (fades && n < length ? std::max(t * t, FromDb(-6.0)) : 1.0);
      ASSERT_NEAR(lim.StereoOutput(0), expected, 1e-4) << n;
    }
  };
  MultiChannelLimiter lim;
  Configure(lim, 48000, 1, Settings{});
  expectFade(lim, true);
  lim.SetParameters(0.0, -3.0, -3.0, 0.0, 1.0, 1, 0, 4, 30, 0.0, 0, 1);  // the same window
  expectFade(lim, false);
  lim.Clear();
  expectFade(lim, true);
  MultiChannelLimiter plain;
  Configure(plain, 48000, 1, Settings{}, false);
  expectFade(plain, false);
  // The character sets a new window; the glide of the delay lines makes its first samples
  // inexact, so only the fade's start is read.
  lim.SetParameters(0.0, 0.0, 0.0, 0.0, 1.0, 1, 0, 4, 100, 0.0, 0, 1);
  EXPECT_TRUE(lim.Fading());
  for (int n = 0; n < length; ++n) lim.ProcessStereoSample(1.0, 0.25, 0.25, 1.0, false, false);
  EXPECT_FALSE(lim.Fading());
}

// An impulse leaves exactly the reported latency late at every factor, window, detector and
// rate, and the latency is a whole number of host samples: the padding keeps the impulse whole.
TEST(StereoLimiter, LatencyIsTheImpulsesDelayInWholeHostSamples) {
  for (double hostRate : {22050.0, 44100.0, 48000.0, 96000.0, 192000.0}) {
    for (int factor : {1, 2, 4, 8}) {
      for (double character : {0.0, 12.0, 100.0}) {
        for (int detector : {MultiChannelLimiter::kSamplePeak, MultiChannelLimiter::kTruePeak}) {
          SCOPED_TRACE(testing::Message() << hostRate << " " << factor << "x " << character << " % " << detector);
          Settings s;
          s.characterPercent = character;
          s.detector = detector;
          MultiChannelLimiter lim;
          Configure(lim, hostRate, factor, s, false);
          const int latency = lim.LatencySamples();
          EXPECT_EQ(latency % factor, 0);
          EXPECT_GE(latency, 502 * factor);
          for (int n = 0; n < latency + 40; ++n) {
            const double x = n == 7 ? 0.5 : 0.0;
            lim.ProcessStereoSample(1.0, x, -x, 0.5, false, true);
            const double expected = n == 7 + latency ? 0.5 : 0.0;
            ASSERT_NEAR(lim.StereoOutput(0), expected, 1e-12) << n;
            ASSERT_NEAR(lim.StereoOutput(1), -expected, 1e-12) << n;
          }
        }
      }
    }
  }
}

}  // namespace
