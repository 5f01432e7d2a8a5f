#include <cmath>
#include <vector>

#include "products/Heskel/tests/HeskelTesting.h"

namespace {

using namespace heskel;
using product_signals::Amplitude;
using product_signals::Impulse;
using product_signals::Noise;
using product_signals::Tone;

class HeskelSignals : public HeskelTest {};

// The largest |a[i] - b[i - delay]| over a.
double DelayedDifference(const std::vector<double>& a, const std::vector<double>& b, size_t delay) {
  double largest = 0;
  for (size_t i = 0; i < a.size(); ++i) largest = std::max(largest, std::fabs(a[i] - (i >= delay ? b[i - delay] : 0.0)));
  return largest;
}

// Slope 50 % is flat: the output is the input delayed by the latency read, in every quality and
// both phases, and an impulse comes out where that latency says, in blocks of 64 and of 512.
TEST_F(HeskelSignals, AFlatSlopeIsTheInputDelayedByTheLatencyRead) {
  for (int quality = kLow; quality <= kMax; ++quality) {
    for (int mode : {kLinearPhase, kMinimumPhase}) {
      for (int block : {64, 512}) {
        SCOPED_TRACE(testing::Message() << quality << " " << mode << " " << block);
        HeskelPtr plugin = Made(48000, block);
        Set(*plugin, kQuality, quality);
        Set(*plugin, kFilterMode, mode);
        const int reported = plugin->requestedLatency;
        EXPECT_EQ(reported, (mode == kLinearPhase ? KernelLength(quality) / 2 : 0) + 128);
        const size_t frames = size_t(reported) + 3000;
        Channels in{Noise(frames, 3), Noise(frames, 4)};
        in[0][0] = 0.9;  // the impulse's peak
        const Channels out = RunBlocks(*plugin, in, 2, block);
        EXPECT_EQ(plugin->latency, reported);
        EXPECT_EQ(product_signals::PeakIndex(out[0]), size_t(reported));
        for (int ch = 0; ch < 2; ++ch)
          EXPECT_LT(20 * std::log10(DelayedDifference(out[ch], in[ch], size_t(reported)) + 1e-300), -140.0);
      }
    }
  }
}

// Slope 100 % around 1 kHz at "Max": sines on the bins from 1/16 to 16 times the centre bin rise
// 6.02 dB an octave, and "Limit Spectrum" keeps all of them at or below 0 dB; minimum phase has
// the same magnitudes.
TEST_F(HeskelSignals, SixDecibelsAnOctaveAtFullSlope) {
  const double rate = 48000;
  const int n = KernelLength(kMax);
  const int centre = int(n * 1000.0 / rate);  // bin 682
  auto measure = [&](int limit, int mode) {
    HeskelPtr plugin = Made(rate, 512);
    Set(*plugin, kQuality, kMax);
    Set(*plugin, kSlope, 100);
    Set(*plugin, kLimitFreq, limit);
    Set(*plugin, kFilterMode, mode);
    Set(*plugin, kCProtection, 0);
    std::vector<double> gains;
    for (int octave = -4; octave <= 4; ++octave) {
      const double f = std::round(centre * std::exp2(octave)) * rate / n;
      const size_t settle = size_t(plugin->requestedLatency + n), length = 8192;
      const std::vector<double> x = Tone(settle + length, f, 0.001, rate);
      plugin->ClearProcessingHistory();
      const Channels out = RunBlocks(*plugin, Channels{x, x}, 2, 512);
      gains.push_back(20 * std::log10(Amplitude(out[0], settle, f, rate) / 0.001));
    }
    return gains;
  };
  const std::vector<double> linear = measure(0, kLinearPhase);
  for (size_t i = 0; i < linear.size(); ++i) {
    const double bin = std::round(centre * std::exp2(int(i) - 4));
    EXPECT_NEAR(linear[i], 20 * std::log10(bin / centre), 0.3) << i;
  }
  EXPECT_NEAR(linear[5] - linear[4], 6.02, 0.05);
  for (double g : measure(1, kLinearPhase)) EXPECT_LE(g, 0.01);
  const std::vector<double> minimum = measure(0, kMinimumPhase);
  for (size_t i = 0; i < linear.size(); ++i) EXPECT_NEAR(minimum[i], linear[i], 0.05) << i;
}

// Minimum phase: nothing comes out before the impulse, which arrives at the latency read.
TEST_F(HeskelSignals, MinimumPhaseHasNothingBeforeTheImpulse) {
  HeskelPtr plugin = Made(48000, 256);
  Set(*plugin, kQuality, kHigh);
  Set(*plugin, kFilterMode, kMinimumPhase);
  Set(*plugin, kSlope, 100);
  Set(*plugin, kCProtection, 0);
  const size_t at = 1000;
  const std::vector<double> x = Impulse(20000, at);
  const Channels out = RunBlocks(*plugin, Channels{x, x}, 2, 256);
  const size_t delay = size_t(plugin->requestedLatency);
  EXPECT_EQ(delay, 128u);
  // No more than the transforms' rounding, 200 dB down.
  for (size_t i = 0; i < at + delay; ++i) ASSERT_LT(std::fabs(out[0][i]), 1e-10) << i;
  EXPECT_GT(std::fabs(out[0][at + delay]), 0.1);
}

// The monitor modes on a signal with left = right, and AB off, which plays the dry path.
TEST_F(HeskelSignals, MonitorModesAndAbOff) {
  const size_t frames = 6000;
  const std::vector<double> x = Noise(frames, 9, 0.4);
  const struct {
    int monitor, ab;
    double gainDb;
    double leftScale, rightScale;  // of the delayed input
  } cases[] = {
      {kSide, 1, 0, 0, 0},  // L = R: no side
      {kMid, 1, 0, 1, 1},   // (L + R) / 2 on both
      {kLeft, 1, 0, 1, 0},
      {kRight, 1, 0, 0, 1},
      {kStereo, 0, -6, 0.501187233627, 0.501187233627},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.monitor);
    HeskelPtr plugin = Made();
    // A tilt the dry path must not carry when AB is off.
    Set(*plugin, kSlope, c.ab ? 50 : 90);
    Set(*plugin, kChanMonitor, c.monitor);
    Set(*plugin, kAB, c.ab);
    Set(*plugin, kGain, c.gainDb);
    const Channels out = RunBlocks(*plugin, Channels{x, x}, 2, 512);
    const size_t delay = size_t(plugin->requestedLatency);
    std::vector<double> left(frames), right(frames);
    for (size_t i = 0; i < frames; ++i) left[i] = c.leftScale * x[i], right[i] = c.rightScale * x[i];
    EXPECT_LT(DelayedDifference(out[0], left, delay), 1e-9);
    EXPECT_LT(DelayedDifference(out[1], right, delay), 1e-9);
  }
}

// "Clip Protection" holds every sample within 0.99; the follower saw the clipping before the clamp.
TEST_F(HeskelSignals, TheClipGuardHoldsTheOutputAndTheFollowerSeesIt) {
  const std::vector<double> x = Noise(6000, 9, 0.4);
  for (int protection : {1, 0}) {
    HeskelPtr plugin = Made();
    Set(*plugin, kGain, 24);
    Set(*plugin, kCProtection, protection);
    const Channels out = RunBlocks(*plugin, Channels{x, x}, 2, 512);
    if (protection)
      EXPECT_DOUBLE_EQ(product_signals::MaxAbs(out[0]), 0.99);
    else
      EXPECT_GT(product_signals::MaxAbs(out[0]), 2.0);
    EXPECT_GT(plugin->clipFollower, 0.5) << protection;
    HeskelReadings readings;
    EXPECT_TRUE(plugin->FetchReadings(readings));
    EXPECT_GT(readings.clipLed, 0.0);
  }
}

// Mid/Side with one input: mid is the input, side silence, so both outputs carry the tilted
// input (Mid) or the input untilted (Side), and the host's input buffer stays as it was.
TEST_F(HeskelSignals, MidSideWithOneInputAndTheInputLeftAlone) {
  const size_t frames = 8000;
  const std::vector<double> x = Noise(frames, 5, 0.3);
  auto run = [&](int mode, int inputs, double slope) {
    HeskelPtr plugin = Made();
    Set(*plugin, kSlope, slope);
    Set(*plugin, kChanMode, mode);
    Set(*plugin, kCProtection, 0);
    Channels in(size_t(inputs), x);
    const Channels out = RunBlocks(*plugin, in, 2, 512);
    for (const auto& channel : in) EXPECT_EQ(channel, x);
    return out;
  };
  const Channels tilted = run(kStereo, 2, 100), flat = run(kStereo, 2, 50);
  const Channels mid = run(kMid, 1, 100), side = run(kSide, 1, 100);
  for (int ch = 0; ch < 2; ++ch) {
    EXPECT_LT(DelayedDifference(mid[ch], tilted[ch], 0), 1e-12);
    EXPECT_LT(DelayedDifference(side[ch], flat[ch], 0), 1e-12);
  }
  EXPECT_GT(product_signals::MaxAbs(mid[1]), 0.1);
  const Channels encoded = run(kMid, 2, 100);
  for (int ch = 0; ch < 2; ++ch) EXPECT_LT(DelayedDifference(encoded[ch], tilted[ch], 0), 1e-12);
}

// Mode Left tilts the left channel only; the right one passes, delayed alike, and "Unit gain"
// divides both by the mean gain.
TEST_F(HeskelSignals, ModeLeftTiltsOneChannelAndUnitGainDividesBoth) {
  const std::vector<double> x = Noise(6000, 11, 0.2);
  HeskelPtr plugin = Made();
  Set(*plugin, kSlope, 0);
  Set(*plugin, kChanMode, kLeft);
  Set(*plugin, kCProtection, 0);
  const Channels out = RunBlocks(*plugin, Channels{x, x}, 2, 512);
  const size_t delay = size_t(plugin->requestedLatency);
  EXPECT_LT(DelayedDifference(out[1], x, delay), 1e-12);
  EXPECT_GT(DelayedDifference(out[0], x, delay), 0.01);
  const double u = plugin->filter.UnitGain();
  EXPECT_LT(u, 0.5);  // a tilt down from 1 kHz cuts most bins
  Set(*plugin, kAutoGain, 1);
  plugin->ClearProcessingHistory();
  const Channels divided = RunBlocks(*plugin, Channels{x, x}, 2, 512);
  std::vector<double> scaled(x);
  for (double& v : scaled) v /= u;
  EXPECT_LT(DelayedDifference(divided[1], scaled, delay), 1e-12);
}

// One channel in and out: only that one is read or written (AddressSanitizer sees any other
// access), in every channel and monitor mode.
TEST_F(HeskelSignals, OneChannelIsTheOnlyOneTouched) {
  HeskelPtr plugin = Made();
  for (int mode = kStereo; mode <= kSide; ++mode) {
    Set(*plugin, kChanMode, mode);
    Set(*plugin, kChanMonitor, mode % 2 ? kMid : kLeft);
    const Channels out = RunBlocks(*plugin, Channels{Noise(3000, 2)}, 1, 512);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(std::isfinite(product_signals::MaxAbs(out[0])));
    EXPECT_GT(product_signals::MaxAbs(out[0]), 0.0);
  }
}

// A tilt in linear phase is symmetric about the latency read, its largest sample there.
TEST_F(HeskelSignals, ALinearPhaseTiltIsSymmetricAboutTheLatency) {
  for (double slope : {100.0, 0.0, 75.0}) {
    SCOPED_TRACE(slope);
    HeskelPtr plugin = Made(48000, 256);
    Set(*plugin, kQuality, kHigh);
    Set(*plugin, kSlope, slope);
    Set(*plugin, kCProtection, 0);
    const size_t delay = size_t(plugin->requestedLatency);
    const std::vector<double> x = product_signals::Impulse(delay + 8192, 0, 0.01);
    const Channels out = RunBlocks(*plugin, Channels{x, x}, 2, 256);
    EXPECT_EQ(product_signals::PeakIndex(out[0]), delay);
    for (size_t m = 1; m < 4000; m += 37) ASSERT_NEAR(out[0][delay + m], out[0][delay - m], 1e-12) << m;
  }
}

}  // namespace
