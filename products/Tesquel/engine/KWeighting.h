#pragma once
// The BS.1770 pre-filter of up to six channels: per channel the high shelf and the high pass of
// CPrewarpedBiquad's K-weighting design, in either order, two channels side by side in one vector
// register. A run of frames gives the frame powers: the sum of each channel's weighted sample
// squared times its loudness weight.
#include "dsp/loudness/WeightingBiquad.h"
#include "framework/dsp/CPrewarpedBiquad.h"

class KWeighting {
public:
  static constexpr int kChannels = 6;
  enum Order : int { kShelfFirst = 0, kHighPassFirst = 1 };

  void Design(double sampleRate) noexcept;
  // The sections' stored inputs and outputs back to zero.
  void Clear() noexcept;
  // Weights frames [start, start + length) of x[channels[i]] (i below n) and adds weight[i] times
  // the square of each weighted sample to power[t].
  void AddPower(const double* const* x, int start, int length, const int* channels, const double* weight, int n,
                Order order, double* power) noexcept;

  const CPrewarpedBiquad& Shelf() const noexcept { return mShelf; }
  const CPrewarpedBiquad& HighPass() const noexcept { return mHighPass; }
  // Channel k's history: 0 the shelf, 1 the high pass.
  const SectionState<double>& History(int k, int section) const noexcept { return mState[k][section]; }

private:
  template <Order kOrder, bool kPair>
  void PairPower(const double* xa, const double* xb, int length, int a, int b, double wa, double wb,
                 double* power) noexcept;

  CPrewarpedBiquad mShelf, mHighPass;  // the designs; the histories are the channels' own
  SectionState<double> mState[kChannels][2] = {};
};
