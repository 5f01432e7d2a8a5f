/*
 * Feeds a CMatchLevelMeter at 48 kHz sample by sample and checks the levels, window lengths and
 * read-out texts that come of it. A meter takes its mode and window in Setup, then each Process
 * call returns the level so far, and MatchLevelDb turns the last one into decibels. Text sends a
 * decibel value through RoundedTenthDb and FormatReadoutDb, so the text checks cover rounding and
 * formatting together. Reset starts a measurement anew with an empty window and no held peak.
 */
#include "products/Fennick/CMatchLevelMeter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace {

constexpr double kRate = 48000;

// The meter's level after `seconds` of a sine of peak amplitude on the left channel, and on the
// right when stereo.
double SineLevel(CMatchLevelMeter& meter, double amplitude, double frequency, double seconds, bool stereo) {
  double level = 0;
  const int n = int(seconds * kRate);
  for (int i = 0; i < n; ++i) {
    const double x = amplitude * std::sin(2 * std::numbers::pi * frequency * i / kRate);
    // The last level is what counts, so the sine has to outlast the meter's window.
    level = meter.Process(x, stereo ? x : 0.0);
  }
  return level;
}

std::string Text(double db, bool minusInfinity = true) {
  char text[16];
  FormatReadoutDb(text, sizeof text, RoundedTenthDb(db), minusInfinity);
  return text;
}

TEST(CMatchLevelMeter, AveragedRmsReadsTheMeanOfTheChannelsPowerSummedTheirSum) {
  CMatchLevelMeter summed, averaged;
  summed.Setup(0.1, kRate, CMatchLevelMeter::kRmsSummed);
  averaged.Setup(0.1, kRate, CMatchLevelMeter::kRmsAveraged);
  const double s = MatchLevelDb(SineLevel(summed, 1.0, 997, 2.0, false));
  // The window of 4800 samples holds 99.7 periods of 997 Hz; the broken period leaves a small
  // ripple, hence the 0.01 dB below.
  const double a = MatchLevelDb(SineLevel(averaged, 1.0, 997, 2.0, false));
  // A full-scale sine's power is 1/2: -3.01 dB summed, half that again averaged.
  EXPECT_NEAR(s, -3.0103, 0.01);
  // Both meters saw the same samples, so the ripple cancels and the tolerance can be tighter.
  EXPECT_NEAR(s - a, 3.0103, 0.001);
}

TEST(CMatchLevelMeter, MomentaryLoudnessOfAStereoSineAtMinus23ReadsMinus23) {
  CMatchLevelMeter meter;
  meter.Setup(3.0, kRate, CMatchLevelMeter::kLoudnessMomentary);
  const double level = SineLevel(meter, std::pow(10.0, -23.0 / 20), 1000, 4.0, true);
  // BS.1770: a 1 kHz sine at -23 dBFS on both channels is -23 LUFS.
  EXPECT_EQ(Text(MatchLevelDb(level) - kLoudnessReadoutOffsetDb), "-23.0");
  EXPECT_NEAR(MatchLevelDb(level) - kLoudnessReadoutOffsetDb, -23.0, 0.03);
}

TEST(CMatchLevelMeter, EveryModeReadsTwiceTheAmplitudeSixDbHigher) {
  for (int mode = CMatchLevelMeter::kRmsSummed; mode <= CMatchLevelMeter::kMaxPeak; ++mode) {
    SCOPED_TRACE(mode);
    CMatchLevelMeter meter;
    meter.Setup(0.05, kRate, mode);
    // Four seconds outlast the longest window among the modes, the 144000 samples (3 s) of
    // short-term loudness.
    const double low = SineLevel(meter, 0.1, 440, 4.0, true);
    meter.Reset();
    const double high = SineLevel(meter, 0.2, 440, 4.0, true);
    EXPECT_GT(low, 0);
    EXPECT_NEAR(MatchLevelDb(high) - MatchLevelDb(low), 6.0206, 0.05);
  }
}

TEST(CMatchLevelMeter, MaxPeakHoldsUntilAReset) {
  CMatchLevelMeter meter;
  meter.Setup(0.3, kRate, CMatchLevelMeter::kMaxPeak);
  // The peak is negative and on the right, so 0.8 needs the magnitude and both channels.
  meter.Process(0.1, -0.8);
  double level = 0;
  for (int i = 0; i < 480000; ++i) level = meter.Process(1e-4, 0);
  EXPECT_DOUBLE_EQ(level, 0.8);
  EXPECT_DOUBLE_EQ(meter.peak, 0.8);
  meter.Reset();
  // 0.25 lies below the old 0.8, so reading it shows that the held peak is gone.
  EXPECT_DOUBLE_EQ(meter.Process(0.25, 0), 0.25);
  EXPECT_EQ(meter.filled, 1);
}

TEST(CMatchLevelMeter, WindowsFollowTheModeAndFillOnceAfterAReset) {
  struct Case {
    double seconds;
    int mode;
    int window;
  };
  // The RMS modes follow the seconds given (0.01 s is 480 samples); the others do not: momentary
  // loudness has 19200 samples (0.4 s) though 10 s were asked for.
  for (const Case& c : {Case{0.01, CMatchLevelMeter::kRmsSummed, 480}, Case{10.0, CMatchLevelMeter::kRmsAveraged, 480000},
                        Case{10.0, CMatchLevelMeter::kLoudnessMomentary, 19200},
                        Case{0.01, CMatchLevelMeter::kLoudnessShortTerm, 144000}, Case{1.0, CMatchLevelMeter::kVu, 14400},
                        Case{1.0, CMatchLevelMeter::kMaxPeak, 480}}) {
    CMatchLevelMeter meter;
    meter.Setup(c.seconds, kRate, c.mode);
    EXPECT_EQ(meter.windowLength, c.window) << c.mode;
    // Ten samples too many: filled has to stop at the window's length.
    for (int i = 0; i < c.window + 10; ++i) meter.Process(0.5, 0.5);
    EXPECT_EQ(meter.filled, c.window) << c.mode;
    meter.Reset();
    EXPECT_EQ(meter.filled, 0);
    EXPECT_EQ(meter.peak, 0);
  }
}

TEST(CMatchLevelMeter, SilenceReadsMinusInfinityInEveryMode) {
  for (int mode = CMatchLevelMeter::kRmsSummed; mode <= CMatchLevelMeter::kMaxPeak; ++mode) {
    CMatchLevelMeter meter;
    meter.Setup(0.01, kRate, mode);
    double level = 1;
    for (int i = 0; i < 48000; ++i) level = meter.Process(0, 0);
    EXPECT_EQ(MatchLevelDb(level), kNoLevelDb) << mode;
    EXPECT_EQ(Text(MatchLevelDb(level)), "-inf") << mode;
  }
}

TEST(CMatchLevelMeter, ReadoutTextsRoundToATenthWithoutANegativeZero) {
  struct Case {
    double db;
    const char* text;
  };
  // Halves round upwards, not away from zero: 0.05 gives 0.1, but -0.05 gives 0.0 and -1.25 gives
  // -1.2.
  for (const Case& c : {Case{-0.04, "0.0"}, Case{-0.05, "0.0"}, Case{-0.06, "-0.1"}, Case{0.0, "0.0"}, Case{-0.0, "0.0"},
                        Case{6.02, "6.0"}, Case{-23.009, "-23.0"}, Case{0.05, "0.1"}, Case{-143.9, "-143.9"},
                        Case{-144, "-inf"}, Case{-200, "-inf"}, Case{144, "144.0"}, Case{-1.25, "-1.2"},
                        Case{10.96, "11.0"}, Case{std::nan(""), "----"}})
    EXPECT_EQ(Text(c.db), c.text) << c.db;
  // A read-out that is always a number shows the floor as one.
  EXPECT_EQ(Text(-144, false), "-144.0");
  EXPECT_NEAR(MatchLevelDb(2.0), 20 * std::log10(2.0), 1e-12);
  EXPECT_EQ(MatchLevelDb(-0.5), MatchLevelDb(0.5));
  // Just under 10^-7.2, which is -144 dB, so it already counts as no level.
  EXPECT_EQ(MatchLevelDb(6.309e-8), kNoLevelDb);
  EXPECT_EQ(MatchLevelDb(std::nan("")), kNoLevelDb);
}

}  // namespace
