#pragma once
// What a run of history entries holds for the graph: the extremes of every value it draws, the
// alerts and markers seen and the latest time stamp. Spans of neighbouring runs merge into the
// span of both, so the graph reads a pixel column's worth of entries as one span.
#include <cstdint>

#include "dsp/loudness/HistoryEntry.h"

struct HistorySpan {
  enum Series { kShortTerm, kMomentary, kRangeLow, kRangeHigh, kPlr, kPsr, kPresence, kSeriesCount };
  enum Flag : uint8_t {
    kLoudnessMin = 1,  // IL, SL or ML below its limit
    kLoudnessMax = 2,  // IL, SL or ML above its limit
    kRangeAlert = 4,   // LRA, PLR, PSR or the owner's alert
    kPeakAlert = 8,    // the peak alert of the entry's peak mode
    kMarker = 16,
  };

  float low[kSeriesCount];
  float high[kSeriesCount];
  int64_t latest = INT64_MIN;  // time stamp in tenths
  int32_t count = 0;
  uint8_t flags = 0;

  HistorySpan() noexcept;
  void Add(const HistoryEntry& entry) noexcept;
  void Add(const HistorySpan& other) noexcept {
    for (int s = 0; s < kSeriesCount; ++s) {
      low[s] = low[s] < other.low[s] ? low[s] : other.low[s];
      high[s] = high[s] > other.high[s] ? high[s] : other.high[s];
    }
    latest = latest > other.latest ? latest : other.latest;
    flags |= other.flags;
    count += other.count;
  }
  bool Has(uint8_t flag) const noexcept { return (flags & flag) != 0; }

  static double Value(const HistoryEntry& entry, Series series) noexcept;
  static uint8_t FlagsOf(const HistoryEntry& entry) noexcept;
};
