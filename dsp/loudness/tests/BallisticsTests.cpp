#include <gtest/gtest.h>

#include <cmath>

#include "dsp/loudness/AlertTracker.h"
#include "dsp/loudness/ChannelLevelMeter.h"
#include "dsp/loudness/ChannelWeight.h"
#include "dsp/loudness/LevelFollower.h"
#include "dsp/loudness/PeakHoldTracker.h"

TEST(LevelFollower, InstantRiseAndTimedFall) {
  LevelFollower f;
  f.fall = FallCoefficient(0.001, 48000.0);
  EXPECT_EQ(f.Process(-0.5), 0.5);
  for (int i = 0; i < 48; ++i) f.Process(0.0);  // one millisecond of calls
  EXPECT_NEAR(20.0 * std::log10(f.y / 0.5), -20.0, 1e-9);
  EXPECT_EQ(f.maximum, 0.5);
  EXPECT_EQ(FallCoefficient(0.0, 48000.0), 0.0);
}

TEST(ChannelLevelMeter, HoldsForThreeSecondsThenFalls) {
  ChannelLevelMeter m;
  m.Setup(1.0, 3.0, 48000.0);
  EXPECT_EQ(m.Process(1.0), 1.0);
  for (int i = 0; i < 144000; ++i) ASSERT_EQ(m.Process(0.0), 1.0) << i;
  for (int i = 0; i < 48000; ++i) m.Process(0.0);
  EXPECT_NEAR(20.0 * std::log10(m.Held()), -20.0, 0.01);
  // The follower fell from the first zero: 4 s of it by now.
  EXPECT_NEAR(20.0 * std::log10(m.Level()), -80.0, 0.01);
  EXPECT_EQ(m.MaxLevel(), 1.0);
  EXPECT_EQ(m.OverMaximum(), 1.0);
  m.ClearOver();
  EXPECT_EQ(m.OverMaximum(), 0.0);
  EXPECT_EQ(m.MaxLevel(), 1.0);
}

TEST(AlertTracker, PeriodsAndModes) {
  struct Case {
    int mode;
    double period;
    const char* values;  // per 100 ms update: '+' beyond the threshold, '-' within
    const char* active;  // expected active flag after each update
    int count;
  };
  const Case cases[] = {
      {AlertTracker::kSelfClearing, 0.25, "+++-", "0010", 1},
      {AlertTracker::kSelfClearing, 0.25, "+++++", "00111", 3},
      {AlertTracker::kLatched, 0.25, "+++--", "00111", 1},
      {AlertTracker::kLatched, 0.0, "+-", "11", 1},
      {AlertTracker::kOff, 0.0, "++", "00", 0},
  };
  for (const Case& c : cases) {
    AlertTracker a;
    a.direction = AlertTracker::kMaximum;
    a.mode = c.mode;
    a.threshold = -23.0;
    a.period = c.period;
    for (int i = 0; c.values[i]; ++i) {
      a.Update(c.values[i] == '+' ? -20.0 : -25.0, 100.0);
      EXPECT_EQ(a.active, c.active[i] - '0') << c.values << " mode " << c.mode << " update " << i;
    }
    EXPECT_EQ(a.count, c.count) << c.values << " mode " << c.mode;
  }
  AlertTracker floor;  // minimum alert at -144: nothing at or above it raises
  floor.mode = AlertTracker::kLatched;
  floor.Update(-144.0, 100.0);
  EXPECT_EQ(floor.active, 0);
}

TEST(ChannelWeightFromName, LayoutNames) {
  const struct { const char* name; double weight; } cases[] = {
      {"Ls", 1.189207}, {"LFE", 0.0}, {"L6", 1.189207}, {"10", 1.0}, {"L", 1.0}, {"R5", 1.0},
      {"C", 1.0},       {" ", 1.0},   {"Cs", 1.189207}, {"", 1.189207},
  };
  for (const auto& c : cases) EXPECT_EQ(ChannelWeightFromName(c.name, 0.0, 1.189207), c.weight) << c.name;
}

// The held values fall 20 dB in their times after a peak, the second taking the peak too even
// when it held more; the extreme keeps the largest (mode 1: the smallest, a gain's deepest);
// mode 1 rises back; other modes leave the record alone.
TEST(PeakHoldTracker, HeldValuesFallByTheirTimes) {
  const double fs = 48000.0;
  PeakHoldTracker t;
  BallisticsFollower::SetTimes(t, 0.5, 1.0, PeakHoldTracker::kTrackMaximum, fs);
  EXPECT_EQ(t.extreme + t.held + t.held2, 0.0);
  t.Process(1.0);
  for (int i = 0; i < 24000; ++i) t.Process(0.0);  // 0.5 s
  EXPECT_NEAR(20.0 * std::log10(t.held), -20.0, 1e-9);
  EXPECT_NEAR(20.0 * std::log10(t.held2), -10.0, 1e-9);
  t.Process(0.2);  // above the first held value, below the second
  EXPECT_EQ(t.held, 0.2);
  EXPECT_EQ(t.held2, 0.2);
  EXPECT_EQ(t.extreme, 1.0);

  BallisticsFollower::SetTimes(t, 0.5, 1.0, PeakHoldTracker::kTrackMinimum, fs);
  EXPECT_EQ(t.extreme + t.held + t.held2, 3.0);
  t.Process(0.1);
  for (int i = 0; i < 24000; ++i) t.Process(1.0);
  EXPECT_NEAR(t.held, 1.0, 1e-9);
  EXPECT_NEAR(20.0 * std::log10(t.held2), -10.0, 1e-9);
  EXPECT_EQ(t.extreme, 0.1);
  // An upward expander's gain: the extreme is its largest move.
  t.Reset();
  for (double g : {1.2, 1.5, 1.1}) t.ProcessMinimum(g, true);
  EXPECT_EQ(t.extreme, 1.5);

  BallisticsFollower::SetTimes(t, 0.5, 1.0, 2, fs);
  t.extreme = t.held = t.held2 = 0.5;
  t.Process(0.9);
  t.Process(0.0);
  EXPECT_EQ(t.extreme + t.held + t.held2, 1.5);
}

// In the floored step a falling held value ends at 0 without passing through subnormal numbers,
// and so does an input on its way to silence; a time or rate that gives no factor holds instead
// of producing an infinity.
TEST(PeakHoldTracker, FallsToZeroAndDegenerateTimesHold) {
  PeakHoldTracker t;
  BallisticsFollower::SetTimes(t, 0.5, 1.0, PeakHoldTracker::kTrackMaximum, 100.0);  // 20 dB per 50 samples
  double x = 1.0;
  for (int i = 0; i < 4000; ++i) {
    PeakHoldTracker::StepMaximum<true>(i < 10 ? 1.0 : x, t.extreme, t.held, t.held2, t.decay, t.decay2);
    x = x < 1e-320 ? 0.0 : x * 0.8;
    ASSERT_TRUE(t.held == 0.0 || t.held >= PeakHoldTracker::kFloor) << i;
    ASSERT_TRUE(t.held2 == 0.0 || t.held2 >= PeakHoldTracker::kFloor) << i;
  }
  EXPECT_EQ(t.held, 0.0);
  EXPECT_EQ(t.held2, 0.0);
  for (double time : {0.0, -1.0, 1e-320}) {
    BallisticsFollower::SetTimes(t, time, 1.0, PeakHoldTracker::kTrackMinimum, 48000.0);
    t.Process(0.5);
    t.Process(1.0);
    EXPECT_EQ(t.held, 0.5) << time;
  }
}
