#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "dsp/loudness/MultiChannelLimiter.h"
#include "dsp/loudness/SmoothDelayLine.h"
#include "dsp/loudness/TruePeakFilter.h"

namespace {
using Signal = std::function<double(int n, int channel, double fs)>;

double Db(double v) { return 20.0 * std::log10(v); }

struct LimitedRun {
  double maxSample = 0.0;    // largest |output|
  double maxTruePeak = 0.0;  // largest true-peak value of the output
  std::vector<double> out0;  // channel 0
};

LimitedRun Limit(MultiChannelLimiter& lim, double fs, int frames, int channels, const Signal& signal) {
  TruePeakFilter meter[MultiChannelLimiter::kChannels];
  for (TruePeakFilter& m : meter) m.Init(fs);
  LimitedRun r;
  double x[MultiChannelLimiter::kChannels] = {};
  for (int n = 0; n < frames; ++n) {
    for (int k = 0; k < channels; ++k) x[k] = signal(n, k, fs);
    lim.ProcessFrame(x, channels);
    for (int k = 0; k < channels; ++k) {
      const double y = lim.Output(k);
      r.maxSample = std::max(r.maxSample, std::fabs(y));
      r.maxTruePeak = std::max(r.maxTruePeak, meter[k].ProcessSample(y));
    }
    r.out0.push_back(lim.Output(0));
  }
  return r;
}

double Sine(double f, int n, double fs, double phase = 0.0) { return std::sin(2.0 * std::numbers::pi * f * n / fs + phase); }

// Signals that push a look-ahead limiter: abrupt onsets, clicks, noise, energy near Nyquist,
// inter-sample peaks, fast swells and drops. Amplitudes are relative to the ceiling.
struct NamedSignal {
  const char* name;
  Signal signal;
};

std::vector<NamedSignal> HardSignals(double over) {
  return {
      {"sine burst from silence",
       [=](int n, int k, double fs) { return n < fs / 10 ? 0.0 : over * Sine(997.0 + 10.0 * k, n, fs); }},
      {"clicks", [=](int n, int k, double) { return n % 700 == 350 + 3 * k ? over * (k % 2 ? -4.0 : 4.0) : 0.0; }},
      {"noise bursts",
       [=](int n, int k, double fs) {
         uint32_t h = static_cast<uint32_t>(n) * 2654435761u ^ static_cast<uint32_t>(k + 1) * 40503u;
         h ^= h >> 15, h *= 2246822519u, h ^= h >> 13;
         const bool on = (n / static_cast<int>(fs / 25)) % 2 == 1;
         return on ? over * 2.0 * (h / 4294967295.0 * 2.0 - 1.0) : 0.0;
       }},
      {"quarter-rate sine at 45 degrees",
       [=](int n, int, double fs) { return over * Sine(fs / 4.0, n, fs, std::numbers::pi / 4.0); }},
      {"square wave", [=](int n, int k, double fs) { return over * ((n / static_cast<int>(fs / 3000.0 + k)) % 2 ? 1.0 : -1.0); }},
      {"fast swell and drop",
       [=](int n, int, double fs) {
         const int cycle = n % static_cast<int>(fs / 5);
         const double env = cycle < 300 ? std::pow(over * 4.0, cycle / 300.0) / (over * 4.0) : (cycle < 900 ? 1.0 : 0.05);
         return over * 4.0 * env * Sine(5000.0, n, fs);
       }},
  };
}

class LimiterCeiling : public ::testing::TestWithParam<std::tuple<double, int, double>> {};
}  // namespace

// No sample, and in true-peak mode no inter-sample peak, leaves above the ceiling, from the first
// frame on, on transients and on steady signals.
TEST_P(LimiterCeiling, NothingPassesAboveTheCeiling) {
  const auto [fs, mode, ceilingDb] = GetParam();
  const double ceiling = std::pow(10.0, ceilingDb / 20.0);
  for (const NamedSignal& s : HardSignals(ceiling * 3.0)) {
    MultiChannelLimiter lim;
    lim.SetSampleRate(fs);
    lim.SetParameters(0.0, ceilingDb, ceilingDb, 0.0, 0.0, 0.0, mode);
    const LimitedRun r = Limit(lim, fs, static_cast<int>(fs / 2), 4, s.signal);
    EXPECT_LE(r.maxSample, ceiling) << s.name << ": " << Db(r.maxSample / ceiling) << " dB over";
    if (mode == MultiChannelLimiter::kTruePeak) {
      EXPECT_LE(r.maxTruePeak, ceiling) << s.name << ": true peak " << Db(r.maxTruePeak / ceiling) << " dB over";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(RatesModesCeilings, LimiterCeiling,
                         ::testing::Combine(::testing::Values(44100.0, 48000.0, 96000.0, 192000.0),
                                            ::testing::Values(MultiChannelLimiter::kSamplePeak,
                                                              MultiChannelLimiter::kTruePeak),
                                            ::testing::Values(-0.1, -6.0, -30.0)));

// The latency the limiter reports is the delay of its audio path, in every mode and at every rate.
TEST(MultiChannelLimiter, LatencyIsThePathDelay) {
  for (double fs : {44100.0, 48000.0, 96000.0, 192000.0}) {
    for (int mode : {0, 1, 2}) {
      MultiChannelLimiter lim;
      lim.SetSampleRate(fs);
      lim.SetParameters(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, mode);
      const LimitedRun r = Limit(lim, fs, 400, 2, [](int n, int, double) { return n == 10 ? 0.5 : 0.0; });
      const int latency = lim.LatencySamples();
      EXPECT_NEAR(r.out0[10 + latency], 0.5, 1e-12) << fs << " mode " << mode;
      for (int n = 0; n < 400; ++n)
        if (n != 10 + latency) {
          ASSERT_NEAR(r.out0[n], 0.0, 1e-12) << fs << " mode " << mode << " at " << n;
        }
    }
  }
  MultiChannelLimiter lim;
  lim.SetSampleRate(48000.0);
  lim.SetParameters(0.0, -1.0, -1.0, 0.0, 0.0, 0.0, MultiChannelLimiter::kTruePeak);
  EXPECT_EQ(lim.WindowDelay(), 122);
  EXPECT_EQ(lim.CompensationDelay(), 11);  // the 4x filter's 12-sample span, less one
  lim.SetParameters(0.0, -1.0, -1.0, 0.0, 0.0, 0.0, 2);
  EXPECT_EQ(lim.LatencySamples(), 122);
}

// Worked value: constant 0.5 on two channels, ceiling -12 dB, sample peaks.
TEST(MultiChannelLimiter, ConstantInputSettlesAtTheCeiling) {
  MultiChannelLimiter lim;
  lim.SetSampleRate(48000.0);
  lim.SetParameters(0.0, -12.0, -12.0, 0.0, 0.0, 0.0, MultiChannelLimiter::kSamplePeak);
  Limit(lim, 48000.0, 2000, 2, [](int, int, double) { return 0.5; });
  EXPECT_NEAR(lim.Gain(), 0.5024, 1e-4);
  EXPECT_NEAR(lim.Output(0), 0.2512, 1e-4);
  EXPECT_NEAR(lim.Output(1), 0.2512, 1e-4);
  EXPECT_LE(lim.Output(0), std::pow(10.0, -12.0 / 20.0));
}

// A steady sine over the ceiling comes out with its peaks at the ceiling, not below; one under
// the ceiling passes unchanged (after the delay).
TEST(MultiChannelLimiter, SteadySinesAreNotOverLimited) {
  const double fs = 48000.0, ceiling = std::pow(10.0, -6.0 / 20.0);
  for (int mode : {0, 1}) {
    MultiChannelLimiter lim;
    lim.SetSampleRate(fs);
    lim.SetParameters(0.0, -6.0, -6.0, 0.0, 0.0, 0.0, mode);
    const LimitedRun loud = Limit(lim, fs, 24000, 2, [](int n, int, double f) { return 0.9 * Sine(1000.0, n, f); });
    const double peak = mode ? loud.maxTruePeak : loud.maxSample;
    EXPECT_GT(peak, ceiling * std::pow(10.0, -0.05 / 20.0)) << "mode " << mode;
    EXPECT_LE(peak, ceiling);

    MultiChannelLimiter quiet;
    quiet.SetSampleRate(fs);
    quiet.SetParameters(0.0, -6.0, -6.0, 0.0, 0.0, 0.0, mode);
    const LimitedRun r = Limit(quiet, fs, 4000, 2, [](int n, int, double f) { return 0.3 * Sine(1000.0, n, f); });
    const int latency = quiet.LatencySamples();
    for (int n = latency; n < 4000; ++n) ASSERT_NEAR(r.out0[n], 0.3 * Sine(1000.0, n - latency, fs), 1e-12);
    EXPECT_NEAR(quiet.Gain(), 1.0, 1e-12);
  }
}

// A ceiling at or below -144 dB silences the output instead of dividing by zero.
TEST(MultiChannelLimiter, LowestCeilingSilences) {
  for (double ceilingDb : {-144.0, -200.0}) {
    MultiChannelLimiter lim;
    lim.SetSampleRate(48000.0);
    lim.SetParameters(0.0, ceilingDb, ceilingDb, 0.0, 0.0, 0.0, MultiChannelLimiter::kTruePeak);
    const LimitedRun r = Limit(lim, 48000.0, 2000, 2, [](int n, int, double f) { return Sine(440.0, n, f); });
    for (double y : r.out0) ASSERT_TRUE(std::isfinite(y));
    EXPECT_EQ(r.maxSample, 0.0);
  }
}

// Lowering the ceiling (and resetting, or not) while loud audio that needed no reduction is inside
// the look-ahead lets nothing through above the new ceiling, but for the one sample that had
// already passed the gain.
TEST(MultiChannelLimiter, ChangesMidStreamKeepTheCeiling) {
  const double fs = 48000.0;
  for (int mode : {0, 1}) {
    for (bool reset : {true, false}) {
      MultiChannelLimiter lim;
      lim.SetSampleRate(fs);
      lim.SetParameters(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, mode);
      auto loud = [](int n, int, double f) { return 0.95 * Sine(3000.0, n, f); };
      Limit(lim, fs, 5000, 2, loud);
      lim.SetParameters(0.0, -10.0, -10.0, 0.0, 0.0, 0.0, mode);
      if (reset) lim.Reset();
      const LimitedRun r = Limit(lim, fs, 2000, 2, loud);
      for (size_t n = 1; n < r.out0.size(); ++n)
        ASSERT_LE(std::fabs(r.out0[n]), std::pow(10.0, -10.0 / 20.0)) << "mode " << mode << " reset " << reset << " " << n;
    }
  }
}

// With two channels, channels 2..9 are neither detected nor delayed and keep their old outputs;
// a loud channel 5 then has no effect on the gain.
TEST(MultiChannelLimiter, OnlyProcessedChannelsCount) {
  MultiChannelLimiter lim;
  lim.SetSampleRate(48000.0);
  lim.SetParameters(0.0, -6.0, -6.0, 0.0, 0.0, 0.0, MultiChannelLimiter::kSamplePeak);
  double x[MultiChannelLimiter::kChannels] = {0.1, 0.1, 0, 0, 0, 4.0};
  for (int n = 0; n < 1000; ++n) lim.ProcessFrame(x, 2);
  EXPECT_EQ(lim.Output(5), 0.0);
  EXPECT_NEAR(lim.Gain(), 1.0, 1e-12);
}

// Blocks of any length limit exactly as frames do, in every detector mode, for every channel
// count, in place, across a parameter change and at a rate with another true-peak factor.
TEST(MultiChannelLimiter, BlocksLimitAsFrames) {
  const std::vector<NamedSignal> signals = HardSignals(2.0);
  const struct { double fs; int mode, channels; } cases[] = {
      {48000.0, MultiChannelLimiter::kTruePeak, 6}, {48000.0, MultiChannelLimiter::kTruePeak, 1},
      {48000.0, MultiChannelLimiter::kSamplePeak, 5}, {96000.0, MultiChannelLimiter::kTruePeak, 3},
      {192000.0, MultiChannelLimiter::kTruePeak, 10}, {44100.0, 2, 2}};
  for (const auto& c : cases) {
    MultiChannelLimiter frames, blocks;
    for (MultiChannelLimiter* l : {&frames, &blocks}) {
      l->SetSampleRate(c.fs);
      l->SetParameters(0.0, -3.0, -3.0, 0.0, 0.0, 0.0, c.mode);
    }
    const int used = std::max(2, c.channels);
    std::vector<std::vector<double>> buffer(used, std::vector<double>(4801));
    std::vector<double*> io(used);
    for (int k = 0; k < used; ++k) io[k] = buffer[k].data();
    long position = 0;
    for (int run = 0; run < 40; ++run) {
      static constexpr int kLengths[] = {1, 64, 65, 4801, 37, 128, 0, 500};
      const int n = kLengths[run % 8];
      if (run == 20)
        for (MultiChannelLimiter* l : {&frames, &blocks}) l->SetParameters(0.0, -9.0, -9.0, 0.0, 0.0, 0.0, c.mode);
      std::vector<std::vector<double>> expected(used, std::vector<double>(n));
      for (int t = 0; t < n; ++t) {
        double x[MultiChannelLimiter::kChannels] = {};
        for (int k = 0; k < used; ++k)
          buffer[k][t] = x[k] = signals[(k + run / 8) % signals.size()].signal(int(position + t), k, c.fs);
        frames.ProcessFrame(x, c.channels);
        for (int k = 0; k < used; ++k) expected[k][t] = frames.Output(k);
      }
      blocks.ProcessBlock(io.data(), io.data(), c.channels, n);
      for (int k = 0; k < used; ++k) {
        for (int t = 0; t < n; ++t) ASSERT_EQ(buffer[k][t], expected[k][t]) << c.fs << " " << k << " " << position + t;
        EXPECT_EQ(blocks.Output(k), frames.Output(k));
      }
      position += n;
    }
  }
}

// On a ramp the delay line's output tells its delay: the first delay and a longer one hold at
// once, a shorter one glides there through samples between the two delays and then holds
// exactly; a delay of 0 passes the input.
TEST(SmoothDelayLine, HoldsJumpsLongerAndGlidesShorter) {
  SmoothDelayLine line;
  ASSERT_TRUE(line.Init(16, 20));
  auto in = [](int n) { return n + 1.0; };
  auto at = [&](int n, int d) { return n < d ? 0.0 : in(n - d); };
  for (int n = 0; n < 6000; ++n) {
    if (n == 0) line.SetDelay(5);
    if (n == 100) line.SetDelay(9);
    if (n == 200) line.SetDelay(3);
    if (n == 5000) line.SetDelay(0);
    const double y = line.ProcessSample(in(n));
    if (n < 100) {
      ASSERT_EQ(y, at(n, 5)) << n;
    } else if (n < 200) {
      ASSERT_EQ(y, at(n, 9)) << n;
    } else if (n < 1000) {
      ASSERT_GE(y, at(n, 9)) << n;
      ASSERT_LE(y, at(n, 3)) << n;
    } else if (n < 5000) {
      ASSERT_EQ(y, at(n, 3)) << n;
    } else if (n > 5500) {
      ASSERT_EQ(y, in(n)) << n;
    }
  }
}

// Cleared in the middle of a glide to a shorter delay, longer or shorter, the line is silent and
// then exactly as late as its target: a restart leaves nothing of the glide. A shorter delay set
// after a clear and before a sample holds at once, as in a new line: there is nothing to glide
// over.
TEST(SmoothDelayLine, AClearEndsAGlideAtItsTarget) {
  const std::pair<int, int> kGlides[] = {{9, 3}, {16, 1}, {12, 11}};
  for (const auto& [from, to] : kGlides) {
    SCOPED_TRACE(testing::Message() << from << " to " << to);
    SmoothDelayLine line;
    ASSERT_TRUE(line.Init(16, 200));
    line.SetDelay(from);
    for (int n = 0; n < 50; ++n) line.ProcessSample(1.0);
    line.SetDelay(to);
    for (int n = 0; n < 5; ++n) line.ProcessSample(1.0);
    line.Clear();
    for (int n = 0; n < 40; ++n) ASSERT_EQ(line.ProcessSample(n + 1.0), n < to ? 0.0 : n + 1.0 - to) << n;
    line.Clear();
    const int shorter = to / 2;
    line.SetDelay(shorter);
    for (int n = 0; n < 40; ++n)
      ASSERT_EQ(line.ProcessSample(n + 1.0), n < shorter ? 0.0 : n + 1.0 - shorter) << "then " << shorter << ", " << n;
  }
}

// The fixed form (SetSampleRate(fs) and the seven-argument SetParameters) is what Halvora limits
// with: its output bits are recorded, so that work on the limiter's other forms cannot move them.
// The run covers both detector modes, four rates, mid-stream parameter changes and a reset.
// Recorded on x86-64: another machine's libm rounds the signals' sines differently.
TEST(MultiChannelLimiter, FixedFormOutputIsAsRecorded) {
#if !defined(__x86_64__)
  GTEST_SKIP() << "the recorded bits are x86-64's";
#endif
  uint64_t hash = 1469598103934665603ull;
  auto mix = [&](double y) {
    uint64_t bits;
    std::memcpy(&bits, &y, sizeof bits);
    hash = (hash ^ bits) * 1099511628211ull;
  };
  for (double fs : {44100.0, 48000.0, 96000.0, 192000.0}) {
    for (int mode : {MultiChannelLimiter::kSamplePeak, MultiChannelLimiter::kTruePeak}) {
      MultiChannelLimiter lim;
      lim.SetSampleRate(fs);
      lim.SetParameters(0.0, -6.0, -6.0, 0.0, 0.0, 0.0, mode);
      int n0 = 0;
      for (const NamedSignal& s : HardSignals(1.5)) {
        double x[MultiChannelLimiter::kChannels] = {};
        for (int n = 0; n < 6000; ++n) {
          for (int k = 0; k < 3; ++k) x[k] = s.signal(n0 + n, k, fs);
          if (n == 3000) lim.SetParameters(0.0, -12.0, -12.0, 0.0, 5.0, 0.0, mode);
          if (n == 4500) lim.Reset();
          mix(lim.ProcessFrame(x, 3));
          mix(lim.Output(0));
          mix(lim.Gain());
        }
        lim.SetParameters(0.0, -6.0, -6.0, 0.0, 0.0, 0.0, mode);
        n0 += 6000;
      }
    }
  }
  EXPECT_EQ(hash, 0xd59dec1b9dc477c8ull) << std::hex << hash;
}

// A clear forgets every sample, whichever way and on how many channels the limiter ran: after it,
// the limiter plays every channel, and its gain moves, bit for bit as a fresh one set up alike. Each case ends its
// first part either limiting (the smoothing full of reductions) or long after (the smoothing
// back to zeros, the window still full of quiet samples), in the fixed and the general form.
TEST(MultiChannelLimiter, AClearPlaysAsAFreshLimiterWhateverRanBefore) {
  enum Path { kFrames, kBlock, kStereo };
  const struct {
    bool general;
    int smoothing, mode;
    Path before;
    int channelsBefore;
    bool endsLimiting;
  } cases[] = {
      {false, 0, MultiChannelLimiter::kTruePeak, kFrames, 6, true},
      {false, 0, MultiChannelLimiter::kSamplePeak, kBlock, 10, false},
      {true, PeakLimiter::kCascaded, MultiChannelLimiter::kTruePeak, kStereo, 2, true},
      {true, PeakLimiter::kCascaded, MultiChannelLimiter::kSamplePeak, kStereo, 2, false},
      {true, PeakLimiter::kSingle, MultiChannelLimiter::kTruePeak, kBlock, 7, true},
      {true, PeakLimiter::kSingle, MultiChannelLimiter::kSamplePeak, kFrames, 3, false},
  };
  constexpr double fs = 192000.0;
  // Louder before the clear than after: a reduction left behind would show.
  const std::vector<NamedSignal> before = HardSignals(5.0), after = HardSignals(1.5);
  auto setUp = [&](MultiChannelLimiter& l, const auto& c) {
    if (c.general) {
      l.SetStereoForm({true, false});
      l.SetSampleRate(fs, 128, 4, 4);
      l.SetParameters(0.0, -3.0, -3.0, 0.0, 20.0, 1, c.smoothing, 4, 64, 0.0, c.mode, 4);
    } else {
      l.SetSampleRate(fs);
      l.SetParameters(0.0, -3.0, -3.0, 0.0, 20.0, 0.0, c.mode);
    }
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << (&c - cases));
    MultiChannelLimiter played, fresh;
    setUp(played, c);
    setUp(fresh, c);
    constexpr int kLoud = 3000, kQuiet = 2500;
    const int frames = c.endsLimiting ? kLoud : kLoud + kQuiet;
    std::vector<std::vector<double>> buffer(10, std::vector<double>(size_t(frames)));
    for (int k = 0; k < 10; ++k)
      for (int n = 0; n < frames; ++n)
        buffer[size_t(k)][size_t(n)] = n < kLoud ? before[size_t(k + 3) % before.size()].signal(n, k, fs) : 0.01;
    if (c.before == kBlock) {
      double* io[10];
      for (int k = 0; k < 10; ++k) io[k] = buffer[size_t(k)].data();
      played.ProcessBlock(io, io, c.channelsBefore, frames);
    } else {
      for (int n = 0; n < frames; ++n) {
        double x[MultiChannelLimiter::kChannels];
        for (int k = 0; k < 10; ++k) x[k] = buffer[size_t(k)][size_t(n)];
        if (c.before == kFrames)
          played.ProcessFrame(x, c.channelsBefore);
        else
          played.ProcessStereoSample(1.0, x[0], x[1], 0.5, false, true);
      }
    }
    if (c.endsLimiting) {
      ASSERT_LT(played.Gain(), 0.9);
    }
    played.Clear();
    fresh.Clear();
    // After the clear: the stereo step (in the general form) and then all ten channels.
    for (int n = 0; n < 3000; ++n) {
      double x[MultiChannelLimiter::kChannels];
      for (int k = 0; k < 10; ++k) x[k] = after[size_t(k + 2) % after.size()].signal(n, k, fs);
      if (c.general && n < 1000) {
        played.ProcessStereoSample(1.0, x[0], x[1], 0.5, false, true);
        fresh.ProcessStereoSample(1.0, x[0], x[1], 0.5, false, true);
        ASSERT_EQ(played.StereoOutput(0), fresh.StereoOutput(0)) << n;
        ASSERT_EQ(played.StereoOutput(1), fresh.StereoOutput(1)) << n;
        ASSERT_EQ(played.StereoReduction(0), fresh.StereoReduction(0)) << n;
        continue;
      }
      played.ProcessFrame(x, 10);
      fresh.ProcessFrame(x, 10);
      ASSERT_EQ(played.Gain(), fresh.Gain()) << n;
      for (int k = 0; k < 10; ++k) ASSERT_EQ(played.Output(k), fresh.Output(k)) << n << " channel " << k;
    }
  }
}
