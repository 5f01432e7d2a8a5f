/*
 * Advances true-peak filters, falling peak bars and over indicators for six channels, in runs of
 * at most kRun frames. Setup comes first, as it gives the filters, trackers and indicators their
 * sample rate. TruePeakRun turns samples into true-peak values; Hold takes non-negative values,
 * steps the trackers through Track and passes the held values on to Over. Each channel's state
 * lives in the member arrays between runs, so a channel's runs must come in time order.
 */
#include "products/Tesquel/engine/ChannelPeakMeters.h"

#include <algorithm>

void ChannelPeakMeters::Setup(double sampleRate) noexcept {
  for (int k = 0; k < kChannels; ++k) {
    mTruePeak[k].Init(sampleRate);
    BallisticsFollower::SetTimes(mTracker[k], 0.5, 1.0, PeakHoldTracker::kTrackMaximum, sampleRate);
    mOver[k] = {};
    mOver[k].Setup(0.0, 1.0, 0.3, sampleRate, 10.0);
  }
  // A new sample rate therefore always starts a new measurement.
  Reset();
}

void ChannelPeakMeters::Reset() noexcept {
  for (int k = 0; k < kChannels; ++k) {
    mTruePeak[k].Clear();
    mTracker[k].Reset();
    mOver[k].Clear();
  }
}

void ChannelPeakMeters::TruePeakRun(const double* const* x, int start, int length, const int* channels, int n,
                                    double (*current)[kRun]) noexcept {
  for (int i = 0; i + 1 < n; i += 2) {
    const int a = channels[i], b = channels[i + 1];
    TruePeakFilter::ProcessPairRun(mTruePeak[a], x[a] + start, current[i], mTruePeak[b], x[b] + start, current[i + 1],
                                   length);
  }
  // The channel left over from an odd count runs alone: with three, the first two go as a pair and
  // the third here.
  if (n % 2) mTruePeak[channels[n - 1]].ProcessRun(x[channels[n - 1]] + start, current[n - 1], length);
}

namespace {
// Two doubles side by side; comparisons and the choice by ?: work on each lane separately.
typedef double Lanes __attribute__((vector_size(16)));
}

// Copies the trackers' state into local vectors, steps it over the run and stores it back. The
// rows are used in twos, one for each lane.
template <int kPairs>
void ChannelPeakMeters::Track(const int* channels, const int* rows, const double (*v)[kRun], int length,
                              double (*held)[kRun], double* largest) noexcept {
  // Pairs of trackers in the lanes of vector registers, all pairs in one pass so that their
  // recursions overlap.
  Lanes extreme[kPairs], hold[kPairs], hold2[kPairs], decay[kPairs], decay2[kPairs], top[kPairs];
  for (int p = 0; p < kPairs; ++p) {
    const PeakHoldTracker& a = mTracker[channels[rows[2 * p]]];
    const PeakHoldTracker& b = mTracker[channels[rows[2 * p + 1]]];
    extreme[p] = Lanes{a.extreme, b.extreme}, hold[p] = Lanes{a.held, b.held}, hold2[p] = Lanes{a.held2, b.held2};
    decay[p] = Lanes{a.decay, b.decay}, decay2[p] = Lanes{a.decay2, b.decay2};
    top[p] = Lanes{0.0, 0.0};
  }
  const double *va[kPairs], *vb[kPairs];
  double *ha[kPairs], *hb[kPairs];
  for (int p = 0; p < kPairs; ++p) {
    va[p] = v[rows[2 * p]], vb[p] = v[rows[2 * p + 1]];
    ha[p] = held[rows[2 * p]], hb[p] = held[rows[2 * p + 1]];
  }
  for (int t = 0; t < length; ++t) {
#pragma GCC unroll 3
    for (int p = 0; p < kPairs; ++p) {
      PeakHoldTracker::StepMaximum<true>(Lanes{va[p][t], vb[p][t]}, extreme[p], hold[p], hold2[p], decay[p],
                                         decay2[p]);
      ha[p][t] = hold[p][0];
      hb[p][t] = hold[p][1];
      // Starting from 0 is enough, since the held values are not negative.
      top[p] = hold[p] > top[p] ? hold[p] : top[p];
    }
  }
  for (int p = 0; p < kPairs; ++p)
    for (int lane = 0; lane < 2; ++lane) {
      // For a doubled last channel, the second lane stores the same result again.
      PeakHoldTracker& r = mTracker[channels[rows[2 * p + lane]]];
      r.extreme = extreme[p][lane], r.held = hold[p][lane], r.held2 = hold2[p][lane];
      largest[rows[2 * p + lane]] = top[p][lane];
    }
}

void ChannelPeakMeters::Over(int k, const double* held, double largest, int length) noexcept {
  CPeakHoldDetector& over = mOver[k];
  // Dark, neither holding nor fading, and fed nothing but 0: the run would change nothing.
  if (!(largest > 1.0) && over.envelope == 0.0 && over.state != CPeakHoldDetector::kHolding) return;
  // A copy the compiler can keep in registers over the run.
  CPeakHoldDetector d = over;
  // Setting a tiny envelope to exactly 0 is also what lets the early return above apply to later
  // runs.
  for (int t = 0; t < length; ++t) {
    // Full scale itself is no over: a held value of 1.0 feeds 0, and 1.01 feeds 1.
    d.Process(held[t] > 1.0 ? 1.0 : 0.0);
    // The fading indicator stops at 0 rather than sinking into subnormal numbers.
    if (d.envelope < PeakHoldTracker::kFloor) d.envelope = 0.0;
  }
  over = d;
}

void ChannelPeakMeters::Hold(const int* channels, int n, const double (*v)[kRun], int length) noexcept {
  // With an odd count the last channel fills both lanes of its pair (the same input, the same
  // result).
  const int rows[kChannels] = {0, 1 < n ? 1 : 0, 2, 3 < n ? 3 : 2, 4, 5 < n ? 5 : 4};
  double held[kChannels][kRun], largest[kChannels];
  // Three channels make two pairs with rows 0, 1, 2 and 2. A count of 0 or above 6 returns before
  // held is read, as Track has not filled it.
  switch ((n + 1) / 2) {
    case 1: Track<1>(channels, rows, v, length, held, largest); break;
    case 2: Track<2>(channels, rows, v, length, held, largest); break;
    case 3: Track<3>(channels, rows, v, length, held, largest); break;
    default: return;
  }
  // Goes by channel and not by lane, so a doubled channel steps its indicator only once.
  for (int i = 0; i < n; ++i) Over(channels[i], held[i], largest[i], length);
}

double ChannelPeakMeters::MaxTruePeak() const noexcept {
  double m = 0.0;
  for (const TruePeakFilter& f : mTruePeak) m = std::max(m, f.Maximum());
  return m;
}
