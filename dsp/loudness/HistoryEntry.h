#pragma once
// One snapshot of a loudness measurement, taken every 100 ms by the product's audio processing
// and read by the history display. Loudness values are absolute dB. The arrays hold the record's
// numbered fields: index n - 1 holds field n, and the named indices below are those the
// producer and the display agree on.
#include <cstdint>

struct HistoryEntry {
  static constexpr int kValueCount = 16;
  static constexpr int kIntegerCount = 11;
  static constexpr int kFlagCount = 15;
  static constexpr int32_t kDialogueGated = 3;  // gating mode of a dialogue-gated integrated loudness

  enum ValueIndex {
    kProgramIntegrated = 0,  // beside the dialogue-gated one in gating mode 3
    kShortTerm = 1,
    kMomentary = 3,
    kRange = 5,  // -144 or below: no range yet
    kRangeLow = 7,
    kRangeHigh = 8,
    kPlr = 9,
    kPsr = 10,
    kMaxSamplePeak = 12,
    kMaxTruePeak = 13,
    kSamplePeak = 14,  // of the last 100 ms
    kTruePeak = 15,
  };
  enum IntegerIndex { kHours = 0, kMinutes = 1, kSeconds = 2, kTenths = 3 };
  // Alert flags; the integrated and range alerts are the dialogue-gated ones in gating mode 3.
  enum FlagIndex {
    kAlertIntegratedMin = 0,
    kAlertIntegratedMax,
    kAlertUngatedIntegratedMin,
    kAlertUngatedIntegratedMax,
    kAlertShortTermMin,
    kAlertShortTermMax,
    kAlertMomentaryMin,
    kAlertMomentaryMax,
    kAlertTruePeakMax,
    kAlertSamplePeakMax,
    kAlertRangeMin,
    kAlertUngatedRangeMin,
    kAlertPlrMin,
    kAlertPsrMin,
    kAlertOwner,  // the owner's own alert, shown with the range alerts
  };

  int32_t gatingMode = 0;
  int32_t peakMode = 0;  // 0 sample peak, 1 true peak
  double integrated = 0.0;
  double values[kValueCount] = {};
  int32_t integers[kIntegerCount] = {};  // the first four: hours, minutes, seconds, tenths
  uint8_t marker = 0;                    // set by the display
  double extraValue = 0.0;
  int32_t dialoguePresence = 0;
  uint8_t flags[kFlagCount] = {};

  // The time stamp in tenths of a second.
  int64_t TimeInTenths() const noexcept {
    return int64_t(integers[kHours]) * 36000 + int64_t(integers[kMinutes]) * 600 + int64_t(integers[kSeconds]) * 10 +
           integers[kTenths];
  }
};
