#pragma once
// The per-channel peak side of the engine's meters: a true-peak filter, a peak-hold tracker for
// the bar (held values falling 20 dB in 0.5 s and in 1 s) and an over indicator (lit while the
// held value is above full scale, held 1 s, then fading in 0.3 s) for each of six channels.
// Work comes in runs of at most kRun frames of channels apart.
#include "dsp/loudness/PeakHoldTracker.h"
#include "dsp/loudness/TruePeakFilter.h"
#include "framework/dsp/CPeakHoldDetector.h"

// The six samples of one frame as six channels of one frame each, for the steps that take runs.
struct FramePointers {
  explicit FramePointers(const double* frame) noexcept
      : x{frame, frame + 1, frame + 2, frame + 3, frame + 4, frame + 5} {}
  const double* x[6];
};

class ChannelPeakMeters {
public:
  static constexpr int kChannels = 6;
  static constexpr int kRun = 64;

  void Setup(double sampleRate) noexcept;
  // The filters' histories and values, the trackers and the indicators as a new measurement
  // starts.
  void Reset() noexcept;

  // Runs frames [start, start + length) of x[channels[i]] through those channels' true-peak
  // filters, two at a time; current[i][t] takes channel channels[i]'s value after frame start + t.
  void TruePeakRun(const double* const* x, int start, int length, const int* channels, int n,
                   double (*current)[kRun]) noexcept;
  // The trackers and over indicators of channels[i] take the length non-negative values v[i].
  void Hold(const int* channels, int n, const double (*v)[kRun], int length) noexcept;

  // The largest maximum of the six true-peak filters, 0 when none has run.
  double MaxTruePeak() const noexcept;

  const PeakHoldTracker& Tracker(int k) const noexcept { return mTracker[k]; }
  const CPeakHoldDetector& Over(int k) const noexcept { return mOver[k]; }
  const TruePeakFilter& TruePeak(int k) const noexcept { return mTruePeak[k]; }

private:
  // The trackers of channels[rows[i]] take v[rows[i]]; held[rows[i]][t] is their first held value
  // after v[rows[i]][t], largest[rows[i]] the largest of those; kPairs pairs of rows side by side.
  template <int kPairs>
  void Track(const int* channels, const int* rows, const double (*v)[kRun], int length, double (*held)[kRun],
             double* largest) noexcept;
  // Channel k's over indicator on the run's first held values.
  void Over(int k, const double* held, double largest, int length) noexcept;

  TruePeakFilter mTruePeak[kChannels];
  PeakHoldTracker mTracker[kChannels];
  CPeakHoldDetector mOver[kChannels];
};
