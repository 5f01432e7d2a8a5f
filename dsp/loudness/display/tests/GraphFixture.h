#pragma once
// The history graph in an editor on the headless window system, with a synthetic history: one
// entry per 100 ms from 00:00:00.0, short-term -20, momentary -30, integrated -23, range -25 to
// -15 dB, PLR 12 and PSR 8, unless a test changes them.
#include <vector>

#include "dsp/loudness/display/IGraphControl.h"
#include "framework/graphics/tests/ControlFixture.h"

inline HistoryEntry SyntheticEntry(int i) {
  HistoryEntry e;
  e.integrated = -23.0;
  e.values[HistoryEntry::kProgramIntegrated] = -30.0;
  e.values[HistoryEntry::kShortTerm] = -20.0;
  e.values[HistoryEntry::kMomentary] = -30.0;
  e.values[HistoryEntry::kRange] = 10.0;
  e.values[HistoryEntry::kRangeLow] = -25.0;
  e.values[HistoryEntry::kRangeHigh] = -15.0;
  e.values[HistoryEntry::kPlr] = 12.0;
  e.values[HistoryEntry::kPsr] = 8.0;
  e.values[HistoryEntry::kMaxSamplePeak] = -1.0;
  e.values[HistoryEntry::kMaxTruePeak] = -0.5;
  e.values[HistoryEntry::kSamplePeak] = -6.0;
  e.values[HistoryEntry::kTruePeak] = -5.5;
  e.integers[HistoryEntry::kHours] = i / 36000;
  e.integers[HistoryEntry::kMinutes] = i / 600 % 60;
  e.integers[HistoryEntry::kSeconds] = i / 10 % 60;
  e.integers[HistoryEntry::kTenths] = i % 10;
  return e;
}

// The graph at (40, 10)-(290, 190): plot (40, 10)-(288, 179), time strip (40, 181)-(288, 190).
class GraphFixture : public ControlFixture {
 public:
  void SetUp() override {
    ControlFixture::SetUp();
    ASSERT_TRUE(history.Setup(100000));
    ASSERT_TRUE(stored.Setup(100000));
    graph = Add(new IGraphControl(plug, IBounds(40, 10, 290, 190), 1.0));
    graph->history = &history;
    plug->onChange = [this](int index) {
      if (index == IGraphControl::kNotificationIndex) events.push_back(graph->eventCode);
    };
  }
  void Fill(int count) {
    for (int i = 0; i < count; ++i) history.Add(SyntheticEntry(i));
  }
  // Pixel x of entry i with the newest at n - 1 over a span of span tenths.
  static int XOf(int i, int n, int span) { return 288 - int(double(n - 1 - i) / span * 248); }
  // Pixel y of a displayed level on the default 6..-60 dB scale.
  static int YOf(double level) { return 179 - int(169 * ((level + 60.0) / 66.0)); }

  LoudnessHistory history, stored;
  IGraphControl* graph = nullptr;
  std::vector<int> events;
};
