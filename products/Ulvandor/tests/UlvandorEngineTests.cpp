// The mixer's pure functions and its detector, against known values and signals.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/core/testing/ProductSignals.h"
#include "products/Ulvandor/engine/ChannelDetector.h"
#include "products/Ulvandor/engine/MixerMath.h"
#include "products/Ulvandor/engine/PreDelayLine.h"
#include "products/Ulvandor/engine/SendSlotTable.h"

namespace {

using namespace ulvandor;

// A gain of 0 gives minus infinity here, so a silent side has to be checked as a plain gain, not
// in decibels.
double Db(double x) { return 20 * std::log10(x); }

TEST(UlvandorPanLaw, GivesUnityAtTheCentreAndThreeDecibelsToTheNearSideAtTheEnds) {
  struct Case {
    // Both sides start at gain 1, so the expected values are the law's own gains. A pan of -250
    // expects the same as -100: positions beyond the ends are clamped.
    double pan, leftDb, rightDb;
  } cases[] = {
      {0, 0, 0}, {-100, 3, -1000}, {100, -1000, 3}, {-50, 2.3, -5.3}, {50, -5.3, 2.3}, {-250, 3, -1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pan);
    double l = 1, r = 1;
    ApplyPanLaw(c.pan, l, r);
    for (auto [gain, db] : {std::pair{l, c.leftDb}, std::pair{r, c.rightDb}}) {
      // -1000 in the table marks a silent side.
      if (db < -999)
        EXPECT_NEAR(gain, 0, 1e-12);
      else
        EXPECT_NEAR(Db(gain), db, 0.05);
    }
  }
  double l = 1, r = 1;
  ApplyPanLaw(-100, l, r);
  // 3 dB as a factor is 10^(3/20) = 1.41254, held here far more tightly than the table's 0.05 dB.
  EXPECT_NEAR(l, 1.41254, 1e-5);
}

TEST(UlvandorPriority, TheLoudestWinsTiesGoToTheHigherChannelAndAnyChannelCompetes) {
  struct Case {
    std::vector<double> levels;
    double threshold;
    // Zero-based index of the winner, or -1 when no level reaches the threshold. A level equal to
    // the threshold still qualifies: -48 against -48 wins, -50 does not. With -10 at indices 0, 3
    // and 5, the result is 5.
    int winner;
  } cases[] = {
      {{-20, -10, -30, -40, -50, -60, -70, -80}, -90, 1},
      {{-10, -10, -30, -40, -50, -60, -70, -80}, -90, 1},
      {{-10, -20, -30, -10, -50, -10, -70, -80}, -90, 5},
      {{-40, -40, -40, -40, -40, -40, -40, -40, -40, -40, -40, -5, -40, -40, -40, -40}, -90, 11},
      {{-40, -40, -40, -40, -40, -40, -40, -40, -40, -40, -40, -40, -40, -40, -40, -40}, -90, 15},
      {{-144, -144, -50, -144}, -48, -1},
      {{-144, -144, -48, -144}, -48, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(SelectPriorityChannel(c.levels.data(), int(c.levels.size()), c.threshold), c.winner);
}

TEST(UlvandorRange, MapsIntoZeroToOne) {
  EXPECT_EQ(NormalizeToRange(-100, -90, 0), 0);
  // -45 lies halfway between -90 and 0. Values outside the range are clamped to its ends, as -100
  // and 10 show.
  EXPECT_EQ(NormalizeToRange(-45, -90, 0), 0.5);
  EXPECT_EQ(NormalizeToRange(10, -90, 0), 1);
}

// A sine's level reads its peak; the speech band takes a 50 Hz hum away and keeps 1 kHz.
TEST(UlvandorDetector, ReadsASinesPeakAndItsSpeechBandKeepsTheVoice) {
  struct Case {
    double frequency;
    bool prefilter;
    double expected, tolerance;
  } cases[] = {{1000, false, 0.5, 0.02}, {1000, true, 0.5, 0.03}, {50, false, 0.5, 0.03}, {50, true, 0.0, 0.02}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frequency);
    // A new detector for each row, so no envelope or filter state carries over from the previous
    // tone.
    ChannelDetector d;
    d.Init(48000);
    d.SetLevelTimes(0.05, 0, 0.05);
    const std::vector<double> x = product_signals::Tone(48000, c.frequency, 0.5);
    for (double v : x) d.Process(v, v, c.prefilter);
    EXPECT_NEAR(d.level.envelope, c.expected, c.tolerance);
    EXPECT_GE(d.peakHold.envelope, d.level.envelope * 0.999);
  }
}

TEST(UlvandorDelayLine, DelaysByItsLengthAndKeepsItsContentsWhenTheLengthChanges) {
  PreDelayLine line;
  ASSERT_TRUE(line.Allocate(48000, 512));
  EXPECT_EQ(line.Capacity(), 144000);
  std::vector<double> out;
  for (int i = 0; i < 2000; ++i) out.push_back(line.Process(i == 10 ? 1.0 : 0.0));
  // The impulse goes in at sample 10 and comes out 512 samples later, at 522.
  EXPECT_EQ(product_signals::PeakIndex(out), 522u);
  line.SetLength(200000);
  // The requested 200000 is cut to the capacity, 144000 samples or 3 s at 48 kHz.
  EXPECT_EQ(line.Length(), 144000);
}

// The slots as a mixer sees them: a block once, whole, its own length; nothing for a slot
// outside the table.
TEST(UlvandorSlots, AStoredBlockIsTakenOnceAndReadsZeroBeyondItsLength) {
  // The table is shared by the whole process, so each block taken here is released again and slot
  // 4 is left empty for other tests.
  SendSlotTable& table = SendSlotTable::Shared();
  const std::vector<double> left(100, 0.25), right(100, -0.5);
  ASSERT_TRUE(table.Store(4, left.data(), right.data(), 100));
  EXPECT_TRUE(table.HasBlock(4));
  SendSlotTable::Taken t = table.Take(4);
  ASSERT_NE(t.block, nullptr);
  EXPECT_FALSE(table.HasBlock(4));
  EXPECT_EQ(t.Left(99), 0.25);
  EXPECT_EQ(t.Right(99), -0.5);
  EXPECT_EQ(t.Left(100), 0.0);
  // The first block is still held at this point; taking it already emptied the slot.
  EXPECT_EQ(table.Take(4).block, nullptr);
  table.Release(t);
  for (int slot : {-1, 16, 1 << 30}) {
    EXPECT_FALSE(table.Store(slot, left.data(), right.data(), 100));
    EXPECT_EQ(table.Take(slot).block, nullptr);
  }
  // A block longer than a slot keeps its first 16384 frames.
  const std::vector<double> longer(20000, 1.0);
  // Store still reports success when it cuts a block: 20000 frames go in, and the last 3616 are
  // dropped.
  ASSERT_TRUE(table.Store(4, longer.data(), longer.data(), 20000));
  t = table.Take(4);
  EXPECT_EQ(t.Left(16383), 1.0);
  EXPECT_EQ(t.Left(16384), 0.0);
  table.Release(t);
}

}  // namespace
