#include "dsp/channelstrip/CButterworthFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void CButterworthFilter::Setup(int32_t kind, double f, int32_t orderIndex, double fs) noexcept {
  const bool known = orderIndex >= 0 && orderIndex < kPairs;
  const int n = known ? orderIndex + 1 : kPairs;
  pairs = n;
  for (int k = 0; k < kPairs; ++k) {
    double q = std::numbers::sqrt2 / 2;
    if (known && k < n) q = 1 / (2 * std::cos((2 * k + 1) * std::numbers::pi / (4 * n)));
    sections[2 * k].Design(kind, f, 0, q, fs);
    sections[2 * k + 1].Design(kind, f, 0, q, fs);
  }
}

void CButterworthFilter::SetupSections(int32_t kind, double f, int32_t n, double fs) noexcept {
  Setup(kind, f, n > 2 * kPairs - 1 ? kPairs : n < 0 ? 0 : n / 2, fs);
}

void CButterworthFilter::Clear() noexcept {
  for (CBiquad& section : sections) section.ClearHistory();
}

void CCrossoverBank::Setup(double f1, double f2, double f3, double f4, int32_t orderIndex, double fs) noexcept {
  const double at[kFilters / 2] = {f1, f2, f3, f4, f2, f3, f1, f4, f4};
  for (int p = 0; p < kFilters / 2; ++p) {
    filters[2 * p + 1].Setup(CButterworthFilter::kLowPass, at[p], orderIndex, fs);
    filters[2 * p].Setup(CButterworthFilter::kHighPass, at[p], orderIndex, fs);
  }
}

void CCrossoverBank::Clear() noexcept {
  for (CButterworthFilter& f : filters) f.Clear();
  orderIndex = 0;
  for (double& out : outputs) out = 0;
}

namespace {

using Lanes = cvec::V;

// The low-pass and the high-pass of one split point on the same signal, in the lanes.
Lanes Split(CButterworthFilter* pair, double x, int32_t n) noexcept {
  return CButterworthFilter::ProcessPair(pair[1], pair[0], Lanes{x, x}, n);
}

// The bank's filter pairs (high-pass 2p, low-pass 2p + 1) by their place in the tree.
enum TreePair : int {
  kSplit1 = 0, kSplit2 = 1, kSplit3 = 2, kSplit4 = 3,
  kAllpass2 = 4, kAllpass3 = 5, kAllpass1 = 6, kAllpassLow4 = 7, kAllpassThird4 = 8,
};

// The signals of the tree: the input, the five bands and the three inner branches.
enum TreeSignal : int { kInput = 0, kBand0 = 1, kLowBranch = 6, kHighBranch = 7, kTopBranch = 8, kTreeSignals = 9 };

// The split into bandCount bands, written once for a sample and for a block: run.Split(pair, in,
// low, high) sends signal in through the pair's low-pass into low and through its high-pass into
// high; run.Allpass(pair, io) makes io the sum of the two. Signals not written stay silent.
template <class Run>
void SplitTree(Run& run, int32_t bandCount) noexcept {
  const int b = kBand0;
  switch (bandCount) {
    case 2:
      run.Split(kSplit1, kInput, b, b + 1);
      break;
    case 3:
      run.Split(kSplit1, kInput, b, kHighBranch);
      run.Allpass(kAllpass2, b);
      run.Split(kSplit2, kHighBranch, b + 1, b + 2);
      break;
    case 4:
      run.Split(kSplit2, kInput, kLowBranch, kHighBranch);
      run.Allpass(kAllpass3, kLowBranch);
      run.Split(kSplit1, kLowBranch, b, b + 1);
      run.Allpass(kAllpass1, kHighBranch);
      run.Split(kSplit3, kHighBranch, b + 2, b + 3);
      break;
    case 5:
      run.Split(kSplit2, kInput, kLowBranch, kHighBranch);
      run.Allpass(kAllpass3, kLowBranch);
      run.Allpass(kAllpassLow4, kLowBranch);
      run.Split(kSplit1, kLowBranch, b, b + 1);
      run.Allpass(kAllpass1, kHighBranch);
      run.Split(kSplit3, kHighBranch, b + 2, kTopBranch);
      run.Allpass(kAllpassThird4, b + 2);
      run.Split(kSplit4, kTopBranch, b + 3, b + 4);
      break;
    default:
      break;
  }
}

// One sample through the tree; every split point's low-pass and high-pass share their input, so
// each split runs as one pair.
struct SampleRun {
  CButterworthFilter* f;
  int32_t n;
  double signal[kTreeSignals] = {};
  void Split(int pair, int in, int low, int high) noexcept {
    const Lanes both = ::Split(f + 2 * pair, signal[in], n);
    signal[low] = both[0];
    signal[high] = both[1];
  }
  void Allpass(int pair, int io) noexcept { signal[io] = CrossoverAllpassSum(f + 2 * pair, signal[io], n); }
};

// A block of two signals through the trees of two banks, one signal a lane, each filter over the
// whole block (CBiquad::ProcessSeriesPair): the signals of the tree are arrays of the block.
struct BlockPairRun {
  static constexpr int kFrames = 256;
  CCrossoverBank* bank[2];
  int32_t n;
  int frames;
  double* signal[kTreeSignals][2];
  double inner[3][2][kFrames];  // the branches
  double other[2][kFrames];     // an all-pass's high-pass half

  void Series(int filter, double* a, double* b) noexcept {
    CBiquad* series[2][2 * CButterworthFilter::kPairs];
    const int count = CButterworthFilter::SectionsRun(n);
    for (int lane = 0; lane < 2; ++lane)
      for (int k = 0; k < count; ++k) series[lane][k] = &bank[lane]->filters[filter].sections[k];
    CBiquad::ProcessSeriesPair(series[0], series[1], count, a, b, frames);
  }
  void Split(int pair, int in, int low, int high) noexcept {
    for (int lane = 0; lane < 2; ++lane) {
      std::copy_n(signal[in][lane], frames, signal[low][lane]);
      std::copy_n(signal[in][lane], frames, signal[high][lane]);
    }
    Series(2 * pair + 1, signal[low][0], signal[low][1]);
    Series(2 * pair, signal[high][0], signal[high][1]);
  }
  void Allpass(int pair, int io) noexcept {
    for (int lane = 0; lane < 2; ++lane) std::copy_n(signal[io][lane], frames, other[lane]);
    Series(2 * pair + 1, signal[io][0], signal[io][1]);
    Series(2 * pair, other[0], other[1]);
    for (int lane = 0; lane < 2; ++lane)
      for (int i = 0; i < frames; ++i) signal[io][lane][i] += other[lane][i];
  }
};

}  // namespace

double CrossoverAllpassSum(CButterworthFilter* pair, double x, int32_t n) noexcept {
  const Lanes both = Split(pair, x, n);
  return both[0] + both[1];
}

void CCrossoverBank::ProcessSample(double x, int32_t n, int32_t bandCount) noexcept {
  orderIndex = n;
  SampleRun run{filters, n};
  run.signal[kInput] = x;
  SplitTree(run, bandCount);
  std::copy_n(run.signal + kBand0, kBands, outputs);
}

void CCrossoverBank::ProcessBlockPair(CCrossoverBank& a, CCrossoverBank& b, const double* xa, const double* xb,
                                      int frames, int32_t n, int32_t bandCount, double* const* bandsA,
                                      double* const* bandsB) noexcept {
  BlockPairRun run;  // on the stack: the branches of one stretch of the block
  run.bank[0] = &a;
  run.bank[1] = &b;
  run.n = n;
  const int split = bandCount >= 2 && bandCount <= kBands ? bandCount : 0;
  for (int start = 0; start < frames; start += BlockPairRun::kFrames) {
    run.frames = std::min(BlockPairRun::kFrames, frames - start);
    run.signal[kInput][0] = const_cast<double*>(xa + start);
    run.signal[kInput][1] = const_cast<double*>(xb + start);
    for (int k = 0; k < kBands; ++k) {
      run.signal[kBand0 + k][0] = bandsA[k] + start;
      run.signal[kBand0 + k][1] = bandsB[k] + start;
      // Bands past the count stay silent, and all of them for a count the tree has no split of.
      if (k >= split) {
        std::fill_n(bandsA[k] + start, run.frames, 0.0);
        std::fill_n(bandsB[k] + start, run.frames, 0.0);
      }
    }
    for (int branch = 0; branch < 3; ++branch)
      for (int lane = 0; lane < 2; ++lane) run.signal[kLowBranch + branch][lane] = run.inner[branch][lane];
    SplitTree(run, bandCount);
  }
  for (CCrossoverBank* bank : {&a, &b}) {
    bank->orderIndex = n;
    double* const* bands = bank == &a ? bandsA : bandsB;
    for (int k = 0; k < kBands; ++k) bank->outputs[k] = frames > 0 ? bands[k][frames - 1] : 0.0;
  }
}
