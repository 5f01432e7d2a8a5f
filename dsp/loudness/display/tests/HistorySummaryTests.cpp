// The history summary against a plain walk over the entries: spans of any run, entries taken in
// as the list grows, a fresh start after a clear, and markers followed without a new read.
#include <gtest/gtest.h>

#include <cmath>

#include "dsp/loudness/display/HistorySummary.h"

namespace {

// Checks the history summary by computing each answer twice: once through its spans, once by
// adding the same entries one at a time to a HistorySpan. The generated entries vary by index
// alone, so runs are repeatable and differ from each other. A summary has to be updated after the
// list changes and before a span is asked for, while marker changes are passed on by separate
// calls. The last test checks the mapping from an entry's alerts to span flags on its own.
HistoryEntry EntryAt(int i) {
  HistoryEntry e;
  e.values[HistoryEntry::kShortTerm] = -20.0 + 10.0 * std::sin(i * 0.01);
  // 7919 and 200 share no factor, so 200 entries in a row take 200 different levels from -30.0 to
  // -10.1. The product stays within a 32-bit int up to the last index used, 69999.
  e.values[HistoryEntry::kMomentary] = -30.0 + (i * 7919 % 200) / 10.0;
  e.values[HistoryEntry::kPlr] = i % 13;
  e.dialoguePresence = i % 2;
  e.integers[HistoryEntry::kSeconds] = i / 10;
  e.integers[HistoryEntry::kTenths] = i % 10;
  e.flags[HistoryEntry::kAlertShortTermMax] = i % 97 == 0;
  e.peakMode = i % 3;
  // With peakMode = i % 3 this alert counts at 1, 151, 301 and so on; entries 51 and 101 carry it
  // in modes 0 and 2, where it must be ignored.
  e.flags[HistoryEntry::kAlertTruePeakMax] = i % 50 == 1;  // counts in peak mode 1 only
  return e;
}

HistorySpan Walk(const LoudnessHistory& h, int begin, int end) {
  HistorySpan span;
  for (int i = begin; i < end; ++i) span.Add(*h.At(i));
  return span;
}

void ExpectSame(const HistorySpan& a, const HistorySpan& b) {
  EXPECT_EQ(a.count, b.count);
  EXPECT_EQ(a.flags, b.flags);
  EXPECT_EQ(a.latest, b.latest);
  for (int s = 0; s < HistorySpan::kSeriesCount; ++s) {
    EXPECT_EQ(a.low[s], b.low[s]) << s;
    EXPECT_EQ(a.high[s], b.high[s]) << s;
  }
}

TEST(HistorySummary, SpansMatchAWalkOverTheEntries) {
  LoudnessHistory h;
  ASSERT_TRUE(h.Setup(70000));
  for (int i = 0; i < 5000; ++i) h.Add(EntryAt(i));
  HistorySummary summary;
  summary.Update(h, h.Count());
  // The run ends sit on and just beside multiples of 16, 256 and 4096, with single entries, an
  // empty run and a reversed one, which must give an empty span.
  const struct {
    int begin, end;
  } runs[] = {{0, 5000}, {0, 1}, {15, 17}, {16, 32}, {3, 4099}, {255, 4097}, {4096, 5000}, {4999, 5000}, {7, 7}, {10, 3}};
  for (const auto& r : runs) {
    SCOPED_TRACE(std::to_string(r.begin) + ".." + std::to_string(r.end));
    ExpectSame(summary.Span(h, r.begin, r.end), Walk(h, r.begin, std::max(r.begin, r.end)));
  }
  // Growing: only what is new is read, and the spans still match.
  for (int i = 5000; i < 70000; ++i) h.Add(EntryAt(i));
  // The first update stopped at 5000, which is not a multiple of 16, so this one has to carry on
  // from an uneven count.
  summary.Update(h, h.Count());
  ExpectSame(summary.Span(h, 17, 69999), Walk(h, 17, 69999));
  ExpectSame(summary.Span(h, 65536, 70000), Walk(h, 65536, 70000));
  EXPECT_EQ(summary.Span(h, 0, 80000).count, 70000) << "held to what it has seen";
}

TEST(HistorySummary, StartsAgainAfterAClearAndFollowsMarkers) {
  LoudnessHistory h;
  ASSERT_TRUE(h.Setup(1000));
  for (int i = 0; i < 600; ++i) h.Add(EntryAt(i));
  HistorySummary summary;
  summary.Update(h, h.Count());
  // No update happens between the clear and the refill, so the summary only meets a count that
  // went from 600 to 700, which looks like plain growth.
  h.Clear();
  HistoryEntry loud = EntryAt(0);
  loud.values[HistoryEntry::kShortTerm] = 5.0;
  for (int i = 0; i < 700; ++i) h.Add(loud);  // grown back past the old count
  summary.Update(h, h.Count());
  // The cleared short-term levels were at most -10, so a single one left over would pull the low
  // below 5.
  EXPECT_EQ(summary.Span(h, 0, 700).low[HistorySpan::kShortTerm], 5.0f) << "nothing of the cleared entries";

  // The marker is written straight into an entry already read, so the summary must be told its
  // index; 300 lies in 256..512 and must not show in 0..256.
  h.At(300)->marker = 1;
  summary.MarkerSet(300);
  EXPECT_TRUE(summary.Span(h, 0, 700).Has(HistorySpan::kMarker));
  EXPECT_TRUE(summary.Span(h, 256, 512).Has(HistorySpan::kMarker));
  EXPECT_FALSE(summary.Span(h, 0, 256).Has(HistorySpan::kMarker));
  h.At(300)->marker = 0;
  summary.MarkersCleared();
  EXPECT_FALSE(summary.Span(h, 0, 700).Has(HistorySpan::kMarker));
}

TEST(HistorySpan, FlagsByKind) {
  struct Case {
    int flag, peakMode;
    uint8_t expected;
  } cases[] = {
      {HistoryEntry::kAlertIntegratedMin, 0, HistorySpan::kLoudnessMin},
      {HistoryEntry::kAlertMomentaryMin, 0, HistorySpan::kLoudnessMin},
      {HistoryEntry::kAlertShortTermMax, 0, HistorySpan::kLoudnessMax},
      {HistoryEntry::kAlertUngatedIntegratedMax, 0, 0},
      {HistoryEntry::kAlertRangeMin, 0, HistorySpan::kRangeAlert},
      {HistoryEntry::kAlertUngatedRangeMin, 0, 0},
      {HistoryEntry::kAlertPsrMin, 0, HistorySpan::kRangeAlert},
      {HistoryEntry::kAlertOwner, 0, HistorySpan::kRangeAlert},
      {HistoryEntry::kAlertSamplePeakMax, 0, HistorySpan::kPeakAlert},
      {HistoryEntry::kAlertSamplePeakMax, 1, 0},
      {HistoryEntry::kAlertTruePeakMax, 1, HistorySpan::kPeakAlert},
      {HistoryEntry::kAlertTruePeakMax, 2, 0},
  };
  for (const Case& c : cases) {
    // A fresh entry for each case keeps one alert set at a time, so no earlier flag can add to the
    // result.
    HistoryEntry e;
    e.peakMode = c.peakMode;
    e.flags[c.flag] = 1;
    EXPECT_EQ(HistorySpan::FlagsOf(e), c.expected) << c.flag << " mode " << c.peakMode;
  }
}

}  // namespace
