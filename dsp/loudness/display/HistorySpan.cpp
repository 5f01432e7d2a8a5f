/*
 * Reduces loudness history entries to extremes per series, a latest time, a count and a byte of
 * flags. Add folds one entry into the running values and takes its alert bits from FlagsOf, while
 * Value reads one series straight from an entry and touches no span.
 */
#include "dsp/loudness/display/HistorySpan.h"

#include <algorithm>
#include <limits>

HistorySpan::HistorySpan() noexcept {
  // Opposite infinities make an empty span neutral: the first finite value replaces both, and
  // merging an empty span changes nothing. Until then low lies above high.
  std::fill(low, low + kSeriesCount, std::numeric_limits<float>::infinity());
  std::fill(high, high + kSeriesCount, -std::numeric_limits<float>::infinity());
}

double HistorySpan::Value(const HistoryEntry& e, Series series) noexcept {
  switch (series) {
    case kShortTerm: return e.values[HistoryEntry::kShortTerm];
    case kMomentary: return e.values[HistoryEntry::kMomentary];
    case kRangeLow: return e.values[HistoryEntry::kRangeLow];
    case kRangeHigh: return e.values[HistoryEntry::kRangeHigh];
    case kPlr: return e.values[HistoryEntry::kPlr];
    case kPsr: return e.values[HistoryEntry::kPsr];
    case kPresence: return double(e.dialoguePresence);
    default: return 0.0;
  }
}

uint8_t HistorySpan::FlagsOf(const HistoryEntry& e) noexcept {
  using H = HistoryEntry;
  const uint8_t* f = e.flags;
  uint8_t out = 0;
  if (f[H::kAlertIntegratedMin] || f[H::kAlertShortTermMin] || f[H::kAlertMomentaryMin]) out |= kLoudnessMin;
  if (f[H::kAlertIntegratedMax] || f[H::kAlertShortTermMax] || f[H::kAlertMomentaryMax]) out |= kLoudnessMax;
  if (f[H::kAlertRangeMin] || f[H::kAlertPlrMin] || f[H::kAlertPsrMin] || f[H::kAlertOwner]) out |= kRangeAlert;
  // A peak mode other than 0 or 1 raises no peak alert.
  if ((e.peakMode == 0 && f[H::kAlertSamplePeakMax]) || (e.peakMode == 1 && f[H::kAlertTruePeakMax]))
    out |= kPeakAlert;
  if (e.marker) out |= kMarker;
  return out;
}

void HistorySpan::Add(const HistoryEntry& e) noexcept {
  const double* v = e.values;
  // The initialisers must keep the order of the Series enum, which indexes low and high.
  const float values[kSeriesCount] = {float(v[HistoryEntry::kShortTerm]), float(v[HistoryEntry::kMomentary]),
                                      float(v[HistoryEntry::kRangeLow]),  float(v[HistoryEntry::kRangeHigh]),
                                      float(v[HistoryEntry::kPlr]),       float(v[HistoryEntry::kPsr]),
                                      float(e.dialoguePresence)};
  for (int s = 0; s < kSeriesCount; ++s) {
    // With the running value as first argument, a NaN entry leaves both extremes as they were.
    low[s] = std::min(low[s], values[s]);
    high[s] = std::max(high[s], values[s]);
  }
  latest = std::max(latest, e.TimeInTenths());
  flags |= FlagsOf(e);
  ++count;
}
