/*
 * Keeps a pyramid of spans, each covering four units of the level below, and answers range queries
 * from the largest whole blocks that fit. Update must run before Span, which clamps to the stored
 * count and reads the blocks built there. Entries past the last complete block are read from the
 * list itself.
 */
#include "dsp/loudness/display/HistorySummary.h"

#include <algorithm>

void HistorySummary::Reset() noexcept {
  for (auto& level : mLevels) level.clear();
  mCount = 0;
}

void HistorySummary::Update(const LoudnessHistory& list, int count) {
  if (&list != mList || list.Generation() != mGeneration || count < mCount) {
    Reset();
    mList = &list;
    mGeneration = list.Generation();
  }
  count = std::min(count, list.Count());
  mCount = count;
  int below = count;  // complete units of the level below
  // Only complete blocks are stored, so none needs rebuilding as the list grows: 21 entries give 5
  // blocks, then 1, and entry 20 waits until its block fills.
  for (size_t k = 0; below >= kFanOut; ++k) {
    if (k == mLevels.size()) mLevels.emplace_back();
    std::vector<HistorySpan>& level = mLevels[k];
    const int blocks = below / kFanOut;
    for (int b = int(level.size()); b < blocks; ++b) {
      HistorySpan span;
      for (int i = b * kFanOut; i < (b + 1) * kFanOut; ++i) {
        if (k == 0)
          span.Add(*list.At(i));
        else
          span.Add(mLevels[k - 1][size_t(i)]);
      }
      level.push_back(span);
    }
    below = blocks;
  }
}

HistorySpan HistorySummary::Span(const LoudnessHistory& list, int begin, int end) const noexcept {
  HistorySpan out;
  int a = std::max(begin, 0), b = std::min(end, mCount);
  const auto add = [&](int level, int i) {
    if (level < 0) {
      if (const HistoryEntry* e = list.At(i)) out.Add(*e);
    } else {
      out.Add(mLevels[size_t(level)][size_t(i)]);
    }
  };
  int level = -1;
  // For begin 3 and end 21, entries 3 and 20 are added singly, then blocks 1 to 4 of level 0: six
  // records for eighteen entries.
  while (a < b) {
    // Reset empties levels but keeps them, so a level can exist without blocks.
    const bool above = size_t(level + 1) < mLevels.size() && !mLevels[size_t(level + 1)].empty();
    if (!above) {
      for (int i = a; i < b; ++i) add(level, i);
      break;
    }
    while (a < b && a % kFanOut != 0) add(level, a++);
    while (a < b && b % kFanOut != 0) add(level, --b);
    a /= kFanOut;
    b /= kFanOut;
    ++level;
  }
  return out;
}

void HistorySummary::MarkerSet(int index) noexcept {
  for (auto& level : mLevels) {
    index /= kFanOut;
    // A block not yet built will take the marker from its entry later.
    if (index >= int(level.size())) return;
    level[size_t(index)].flags |= HistorySpan::kMarker;
  }
}

void HistorySummary::MarkersCleared() noexcept {
  for (auto& level : mLevels)
    for (HistorySpan& span : level) span.flags &= uint8_t(~HistorySpan::kMarker);
}
