/*
 * Drives LoudnessMeter with signals whose read-outs can be worked out by hand, and checks its
 * floors, windows, gates, peaks and ratios. Most tests run Setup first, then hand each frame to
 * ProcessPeaks and ProcessLoudness in that order, and read the getters at the end. FeedConstant
 * does this for a constant, and AmplitudeOf picks the constant for a wanted loudness. The last
 * test runs two meters side by side, so that ProcessBlock is held to the results of the
 * frame-by-frame calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "dsp/loudness/LoudnessMeter.h"
#include "dsp/loudness/LoudnessScale.h"

namespace {
// Marks channels 0 to n - 1 active and leaves the others at their default; n is not checked
// against the array's length.
ChannelActivity Channels(int n) {
  ChannelActivity a;
  for (int k = 0; k < n; ++k) a.active[k] = 1;
  return a;
}

// Feeds `seconds` of the same weighted and unweighted value on channel 0 (a constant power).
void FeedConstant(LoudnessMeter& m, double fs, double seconds, double value, char measuring = 1) {
  const ChannelActivity one = Channels(1);
  // A constant v has mean square v * v in any window, so the loudness is exact wherever the window
  // lies.
  double x[LoudnessMeter::kChannels] = {value};
  for (long i = 0; i < std::lround(seconds * fs); ++i) {
    m.ProcessPeaks(x, one, 0);
    m.ProcessLoudness(x, one, 0, measuring, 0.0);
  }
}

// Inverts L = -0.691 + 10 log10(x * x). The argument is the meter's internal loudness, and the
// getters read about 0.7 higher: a value fed for -30 reads -29.3.
double AmplitudeOf(double internalLoudness) { return std::sqrt(std::pow(10.0, (internalLoudness + 0.691) / 10.0)); }
}  // namespace

TEST(LoudnessMeter, SilenceReadsTheFloors) {
  LoudnessMeter m;
  ASSERT_TRUE(m.Setup(48000.0, 3000.0, 400.0, LoudnessMeter::kGate10));
  EXPECT_EQ(m.GetPeakToLoudnessRatio(), -144.7);
  // 0.39 s is 18720 frames, short of the 19200 of a 400 ms window; the next 0.2 s brings the total
  // to 28320, past it.
  FeedConstant(m, 48000.0, 0.39, 0.0);
  EXPECT_EQ(m.GetPeakToLoudnessRatio(), -144.7);  // the momentary window has not filled
  FeedConstant(m, 48000.0, 0.2, 0.0);
  // The peak floor less the loudness floor: -144.0 - (-143.3) = -0.7.
  EXPECT_EQ(m.GetPeakToLoudnessRatio(), -0.7);
  // Takes the total to 3.59 s, so the 3 s short-term window has filled as well.
  FeedConstant(m, 48000.0, 3.0, 0.0);
  for (double v : {m.GetMomentaryLoudness(), m.GetShortTermLoudness(), m.GetIntegratedLoudness(),
                   m.GetMaxMomentaryLoudness(), m.GetMaxShortTermLoudness()})
    EXPECT_EQ(v, -143.3);
  for (double v : {m.GetMaxSamplePeak(), m.GetSamplePeak(), m.GetMaxTruePeak(), m.GetTruePeak(), m.GetChannelLevel(0),
                   m.GetChannelPeakHold(0), m.GetChannelMaxLevel(0), m.GetChannelMaxPeak(0)})
    EXPECT_EQ(v, -144.0);
  EXPECT_EQ(m.GetPeakToShortTermRatio(), 0.0);
  EXPECT_FALSE(m.HasIntegratedLoudness());
  EXPECT_EQ(m.GetChannelLevel(10), -144.0);
  // A negative index names no channel and has to read the floor instead of reaching into the
  // channel arrays.
  EXPECT_EQ(m.GetChannelMaxPeak(-1), -144.0);
}

TEST(LoudnessMeter, WindowLengthsAndHops) {
  // At 48 kHz, 400 ms is 19200 frames with a hop of a quarter, and 100 ms is 4800 with a hop of a
  // half. The last two rows pin the limits: 5 ms is raised to 480 frames (10 ms), and 70 s is cut
  // to 2880000 (60 s) while the hop stays at 4800.
  const struct { double ms; int length, hop; } cases[] = {{400, 19200, 4800}, {100, 4800, 2400}, {5, 480, 120}, {70000, 2880000, 4800}};
  for (const auto& c : cases) {
    LoudnessMeter m;
    ASSERT_TRUE(m.Setup(48000.0, 3000.0, c.ms, LoudnessMeter::kGate10));
    EXPECT_EQ(m.MomentaryWindow().Length(), c.length) << c.ms;
    EXPECT_EQ(m.MomentaryWindow().HopLength(), c.hop) << c.ms;
  }
}

// The ungated mode integrates every block; the gated modes drop blocks under -70.
TEST(LoudnessMeter, AbsoluteGateByMode) {
  const struct { int mode; double integrated; bool has; } cases[] = {
      {LoudnessMeter::kUngated, -99.3, true}, {LoudnessMeter::kGate8, -143.3, false},
      {LoudnessMeter::kGate10, -143.3, false}, {LoudnessMeter::kDialogue, -143.3, false}};
  for (const auto& c : cases) {
    LoudnessMeter m;
    ASSERT_TRUE(m.Setup(48000.0, 3000.0, 400.0, c.mode));
    // One second fills the 400 ms window several times over, so a gated mode reads the floor
    // because its blocks were dropped, not because none had formed.
    FeedConstant(m, 48000.0, 1.0, AmplitudeOf(-100.0));
    EXPECT_EQ(m.GetIntegratedLoudness(), c.integrated) << c.mode;
    EXPECT_EQ(m.HasIntegratedLoudness(), c.has) << c.mode;
    EXPECT_EQ(m.GetProgramIntegratedLoudness(), c.integrated);
  }
}

// At a rate of 200 Hz an hour of momentary hops is short to feed: the oldest blocks leave.
TEST(LoudnessMeter, IntegratedLoudnessCoversTheLastHour) {
  LoudnessMeter m;
  ASSERT_TRUE(m.Setup(200.0, 3000.0, 400.0, LoudnessMeter::kGate10));
  FeedConstant(m, 200.0, 600.0, AmplitudeOf(-20.0));
  // This completes exactly 3600 s with the loud part still inside. The mean power relative to -20
  // is (600 * 1 + 3000 * 0.1) / 3600 = 0.25, about -26 internally, well above the -30 of the quiet
  // part alone.
  FeedConstant(m, 200.0, 3000.0, AmplitudeOf(-30.0));
  EXPECT_GT(m.GetIntegratedLoudness(), -29.3);
  // Pushes out the 600 s of loud signal with 100 s to spare, which also covers blocks straddling
  // the step.
  FeedConstant(m, 200.0, 700.0, AmplitudeOf(-30.0));
  EXPECT_EQ(m.GetIntegratedLoudness(), -29.3);
  // The range covers the same hour: a programme that stepped 10 dB an hour ago now reads 0.
  EXPECT_EQ(m.GetLoudnessRange(), 0.0);
}

TEST(LoudnessMeter, PeakRatiosOfASine) {
  const double fs = 48000.0;
  LoudnessMeter m;
  ASSERT_TRUE(m.Setup(fs, 3000.0, 400.0, LoudnessMeter::kGate10));
  const ChannelActivity one = Channels(1);
  for (int i = 0; i < 20 * 48000; ++i) {
    // A weighted value whose mean square matches a -20 dBFS sine read through K at 1 kHz:
    // peak -20 dBFS, loudness -23 LUFS (mono).
    double x[LoudnessMeter::kChannels] = {0.1 * std::sin(2.0 * std::numbers::pi * 1000.0 * i / fs)};
    m.ProcessPeaks(x, one, 0);
    m.ProcessLoudness(x, one, 0, 1, 0.0);
  }
  // At 48 samples a period the sine is sampled on its crest, so the sample peak is exactly 0.1, or
  // -20.0.
  EXPECT_EQ(m.GetMaxSamplePeak(), -20.0);
  EXPECT_EQ(m.GetIntegratedLoudness(), -23.0);
  EXPECT_EQ(m.GetPeakToLoudnessRatio(), 3.0);
  // The peak behind PSR is smoothed: it rises by 20 dB over 48 short-term hops.
  EXPECT_NEAR(m.GetPeakToShortTermRatio(), 3.0, 0.1);
  // The minimum was taken while the smoothed peak was still climbing, so it lies below the settled
  // ratio.
  EXPECT_LT(m.GetMinPeakToShortTermRatio(), m.GetPeakToShortTermRatio());
  EXPECT_EQ(m.GetChannelMaxLevel(0), -20.0);
}

TEST(LoudnessMeter, MeasuringOffFreezesLoudnessButNotPeaks) {
  LoudnessMeter m;
  ASSERT_TRUE(m.Setup(48000.0, 3000.0, 400.0, LoudnessMeter::kGate10));
  FeedConstant(m, 48000.0, 4.0, 0.1);
  const double momentary = m.GetMomentaryLoudness(), integrated = m.GetIntegratedLoudness(),
               plr = m.GetPeakToLoudnessRatio(), psr = m.GetPeakToShortTermRatio();
  // The louder value raises the peak maximum, yet the ratios below must hold: they follow the peak
  // only while measuring is on, and a getter that worked them out from the current maximum would
  // fail here.
  FeedConstant(m, 48000.0, 1.0, 0.5, 0);
  EXPECT_EQ(m.GetMomentaryLoudness(), momentary);
  EXPECT_EQ(m.GetIntegratedLoudness(), integrated);
  EXPECT_EQ(m.GetPeakToLoudnessRatio(), plr);
  EXPECT_EQ(m.GetPeakToShortTermRatio(), psr);
  EXPECT_EQ(m.GetMaxSamplePeak(), RoundToTenth(PeakLevel(0.5)));
}

TEST(LoudnessMeter, SinceClearPeaksAndOverLamps) {
  LoudnessMeter m;
  ASSERT_TRUE(m.Setup(48000.0, 3000.0, 400.0, LoudnessMeter::kGate10));
  const ChannelActivity two = Channels(2);
  double loud[LoudnessMeter::kChannels] = {0.5, -0.25};
  m.ProcessPeaks(loud, two, 1);
  double quiet[LoudnessMeter::kChannels] = {0.1, 0.1};
  for (int i = 0; i < 50; ++i) m.ProcessPeaks(quiet, two, 1);  // past the interpolator's ringing
  // Clears only the since-clear peaks; the maxima checked below still hold the 0.5 frame. Clearing
  // before the loud sample has left the interpolator would let it back into the true peak.
  m.ClearSinceClearPeaks();
  for (int i = 0; i < 50; ++i) m.ProcessPeaks(quiet, two, 1);
  EXPECT_EQ(m.GetSamplePeak(), -20.0);
  EXPECT_NEAR(m.GetTruePeak(), -20.0, 0.1);
  EXPECT_EQ(m.GetMaxSamplePeak(), RoundToTenth(PeakLevel(0.5)));
  EXPECT_GE(m.GetMaxTruePeak(), m.GetMaxSamplePeak());
  EXPECT_EQ(m.GetChannelMaxPeak(1), RoundToTenth(PeakLevel(0.25)) + 0.0);
  // Resets the peak of one channel alone: the next frame latches -20.0 anew, while the channel's
  // maximum level keeps the -12.0 of the 0.25 sample until Reset.
  m.ResetChannelMaxPeak(1);
  EXPECT_EQ(m.GetChannelMaxPeak(1), -144.0);
  m.ProcessPeaks(quiet, two, 1);
  EXPECT_EQ(m.GetChannelMaxPeak(1), -20.0);
  EXPECT_EQ(m.GetChannelMaxLevel(1), RoundToTenth(PeakLevel(0.25)));
  m.Reset();
  EXPECT_EQ(m.GetChannelMaxLevel(1), -144.0);
}

TEST(LoudnessMeter, DialogueModeIsOffAtUnsupportedRates) {
  LoudnessMeter m;
  // Setup still succeeds at this rate; only the dialogue measurement stays idle, so its integrated
  // value remains at the floor.
  ASSERT_TRUE(m.Setup(96000.0, 3000.0, 400.0, LoudnessMeter::kDialogue));
  const ChannelActivity one = Channels(1);
  for (int i = 0; i < 96000 * 4; ++i) {
    double x[LoudnessMeter::kChannels] = {0.3 * std::sin(i * 0.05) * std::sin(i * 0.0002)};
    m.ProcessPeaks(x, one, 0);
    m.ProcessLoudness(x, one, 0, 1, x[0]);
  }
  EXPECT_EQ(m.SpeechFlag(), 0);
  EXPECT_EQ(m.GetIntegratedLoudness(), -143.3);
  EXPECT_FALSE(m.HasIntegratedLoudness());
  EXPECT_EQ(m.DialogueTotalBlocks(), 0);
  EXPECT_TRUE(m.ProgramHasBlocks());  // the program-gated value stays available
}

// Blocks of any length read what the same frames give one by one: every read-out, in every
// gating and peak mode, with channels skipped, the measurement paused for a while, and windows
// that hop every 5 ms.
TEST(LoudnessMeter, BlocksReadWhatFramesRead) {
  struct Case {
    int gating, truePeak;
    double momentaryMs;
  };
  for (const Case c : {Case{2, 1, 400}, Case{2, 0, 400}, Case{1, 1, 10}, Case{0, 1, 400}, Case{3, 1, 400}}) {
    SCOPED_TRACE(testing::Message() << "gating " << c.gating << " true peak " << c.truePeak);
    const double fs = 48000.0;
    LoudnessMeter frames, blocks;
    frames.Setup(fs, 3000.0, c.momentaryMs, c.gating);
    blocks.Setup(fs, 3000.0, c.momentaryMs, c.gating);
    ChannelActivity active;
    // The inactive channels get noise too, so a path that reads one the other path skips gives a
    // different result.
    for (int k : {0, 1, 3, 6, 7}) active.active[k] = 1;
    // The longest entry of kLengths, which must not exceed it or the buffers overrun. It is one
    // frame more than the 4800-frame hop, so such a block always crosses a hop boundary.
    constexpr int kMost = 4801;
    std::vector<std::vector<double>> x(LoudnessMeter::kChannels, std::vector<double>(kMost)), w = x;
    std::vector<double> dialogue(kMost);
    const double* xp[LoudnessMeter::kChannels];
    const double* wp[LoudnessMeter::kChannels];
    for (int k = 0; k < LoudnessMeter::kChannels; ++k) xp[k] = x[k].data(), wp[k] = w[k].data();
    uint32_t s = 5;
    long position = 0;
    int lengthIndex = 0;
    while (position < static_cast<long>(8 * fs)) {
      static constexpr int kLengths[] = {1, 37, 480, 4801, 64, 65, 2000};
      const int n = kLengths[lengthIndex++ % 7];
      // ProcessBlock takes one flag for the whole block, so the pause begins and ends at block
      // edges, and both meters get the same value.
      const char measuring = position < 3 * fs || position > 4 * fs;
      for (int t = 0; t < n; ++t) {
        const double level = 0.05 + 0.5 * (0.5 + 0.5 * std::sin((position + t) * 2e-4));
        for (int k = 0; k < LoudnessMeter::kChannels; ++k) {
          // Unsigned arithmetic wraps modulo 2^32; read as signed and divided by 2^31, the state
          // gives noise in [-1, 1). The fixed seed makes each case repeat the same samples.
          s = s * 1664525u + 1013904223u;
          x[k][t] = level * static_cast<int32_t>(s) / 2147483648.0;
          w[k][t] = 0.8 * x[k][t];
        }
        dialogue[t] = x[0][t];
      }
      blocks.ProcessBlock(xp, wp, dialogue.data(), n, active, c.truePeak, c.truePeak, measuring);
      for (int t = 0; t < n; ++t) {
        double xf[LoudnessMeter::kChannels], wf[LoudnessMeter::kChannels];
        for (int k = 0; k < LoudnessMeter::kChannels; ++k) xf[k] = x[k][t], wf[k] = w[k][t];
        frames.ProcessPeaks(xf, active, c.truePeak);
        frames.ProcessLoudness(wf, active, c.truePeak, measuring, dialogue[t]);
      }
      position += n;
      // Compared for exact equality after every block, so the first mismatch stops the test and
      // prints how many frames had been fed.
      ASSERT_EQ(blocks.GetMomentaryLoudness(), frames.GetMomentaryLoudness()) << position;
      ASSERT_EQ(blocks.GetShortTermLoudness(), frames.GetShortTermLoudness()) << position;
      ASSERT_EQ(blocks.GetIntegratedLoudness(), frames.GetIntegratedLoudness()) << position;
      ASSERT_EQ(blocks.GetLoudnessRange(), frames.GetLoudnessRange()) << position;
      ASSERT_EQ(blocks.GetPeakToLoudnessRatio(), frames.GetPeakToLoudnessRatio()) << position;
      ASSERT_EQ(blocks.GetPeakToShortTermRatio(), frames.GetPeakToShortTermRatio()) << position;
      ASSERT_EQ(blocks.GetMinPeakToShortTermRatio(), frames.GetMinPeakToShortTermRatio()) << position;
      ASSERT_EQ(blocks.GetMaxSamplePeak(), frames.GetMaxSamplePeak()) << position;
      ASSERT_EQ(blocks.GetSamplePeak(), frames.GetSamplePeak()) << position;
      ASSERT_EQ(blocks.GetMaxTruePeak(), frames.GetMaxTruePeak()) << position;
      ASSERT_EQ(blocks.GetTruePeak(), frames.GetTruePeak()) << position;
      for (int k = 0; k < LoudnessMeter::kChannels; ++k) {
        ASSERT_EQ(blocks.GetChannelLevel(k), frames.GetChannelLevel(k)) << k;
        ASSERT_EQ(blocks.GetChannelPeakHold(k), frames.GetChannelPeakHold(k)) << k;
        ASSERT_EQ(blocks.GetChannelMaxPeak(k), frames.GetChannelMaxPeak(k)) << k;
      }
      // Five and seven share no factor, so over 35 blocks the clear follows each block length
      // once. Both meters must be cleared at the same frame.
      if (lengthIndex % 5 == 0) blocks.ClearSinceClearPeaks(), frames.ClearSinceClearPeaks();
    }
  }
}
