#pragma once
// Halvora's names for the fields of the shared 224-byte HistoryEntry, as its state chunk and
// exports lay them out: sixteen doubles from offset 16, eleven integers from offset 144, the
// marker at 188, the dialogue percentage at 192, the dialogue state at 200 and fifteen alert
// bytes from 204.
#include <cstddef>

#include "dsp/loudness/HistoryEntry.h"

namespace halvora {

enum EntryValue : int {
  kIntegratedProgram = 0,
  kShortTerm = 1,
  kShortTermMax = 2,
  kMomentary = 3,
  kMomentaryMax = 4,
  kLoudnessRange = 5,
  kLoudnessRangeProgram = 6,
  kLoudnessRangeLow = 7,
  kLoudnessRangeHigh = 8,
  kPlr = 9,
  kPsr = 10,
  kPsrMin = 11,
  kSamplePeakMax = 12,
  kTruePeakMax = 13,
  kSamplePeak = 14,
  kTruePeak = 15,
};

enum EntryInteger : int {
  kHours = 0, kMinutes, kSeconds, kTenths,
  kClockHour, kClockMinute, kClockSecond, kClockTenths,
  kYear, kMonth, kDay,
};

// In the order of HistoryEntry::FlagIndex; the first two and kAlertLRAMin are the dialogue
// trackers' in gating mode 3.
enum EntryFlag : int {
  kAlertILMin = 0, kAlertILMax, kAlertILMinProgram, kAlertILMaxProgram,
  kAlertSLMin, kAlertSLMax, kAlertMLMin, kAlertMLMax,
  kAlertTPMax, kAlertPeakMax, kAlertLRAMin, kAlertLRAMinProgram,
  kAlertPLRMin, kAlertPSRMin, kAlertDialogMin,
};

// The shared names of the fields the graph reads are these.
inline constexpr int kSharedValueNames[][2] = {
    {kIntegratedProgram, HistoryEntry::kProgramIntegrated}, {kShortTerm, HistoryEntry::kShortTerm},
    {kMomentary, HistoryEntry::kMomentary},                 {kLoudnessRange, HistoryEntry::kRange},
    {kLoudnessRangeLow, HistoryEntry::kRangeLow},           {kLoudnessRangeHigh, HistoryEntry::kRangeHigh},
    {kPlr, HistoryEntry::kPlr},                             {kPsr, HistoryEntry::kPsr},
    {kSamplePeakMax, HistoryEntry::kMaxSamplePeak},         {kTruePeakMax, HistoryEntry::kMaxTruePeak},
    {kSamplePeak, HistoryEntry::kSamplePeak},               {kTruePeak, HistoryEntry::kTruePeak}};
static_assert([] {
  for (const auto& pair : kSharedValueNames)
    if (pair[0] != pair[1]) return false;
  return true;
}());

// The stored size of an entry: the x86_64 layout, whose trailing padding 32-bit builds (where
// doubles align to 4 and the record ends at 220) write as zeros, so states cross between them.
inline constexpr int kStoredEntryBytes = 224;
static_assert(sizeof(HistoryEntry) <= kStoredEntryBytes && offsetof(HistoryEntry, flags) == 204);

// Whether an entry from outside (a host's chunk) is one we could have written: modes, times and
// dates in their ranges. The graph and the exports do arithmetic on these fields.
bool EntryIsPlausible(const HistoryEntry& entry) noexcept;

// The entry with its padding bytes zeroed, so that written chunks carry no stale memory, and a
// value that is not finite (from a build that let one into its history) at the floor.
HistoryEntry CleanEntry(const HistoryEntry& entry) noexcept;

}  // namespace halvora
