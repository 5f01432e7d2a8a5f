#pragma once
// The graph's summary of one history list: spans of 4 entries, of 4 such spans and so on, so
// that the span of any run of entries is read from a few dozen records instead of every entry.
// Each entry is read once, when the summary first sees it; after a clear (the list's generation
// moved on) or a shrink it starts again. Lives on the thread that paints.
#include <vector>

#include "dsp/loudness/LoudnessHistory.h"
#include "dsp/loudness/display/HistorySpan.h"

class HistorySummary {
 public:
  static constexpr int kFanOut = 4;

  // Takes in the list's entries below count (read under the list's read scope).
  void Update(const LoudnessHistory& list, int count);
  // The span of the entries begin..end-1, within the count of the last update.
  HistorySpan Span(const LoudnessHistory& list, int begin, int end) const noexcept;
  // The graph changed markers: the summary follows without reading entries again.
  void MarkerSet(int index) noexcept;
  void MarkersCleared() noexcept;
  void Reset() noexcept;

 private:
  std::vector<std::vector<HistorySpan>> mLevels;  // level k: spans of 4^(k+1) entries
  const LoudnessHistory* mList = nullptr;
  uint32_t mGeneration = 0;
  int mCount = 0;
};
