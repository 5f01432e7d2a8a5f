#pragma once
// High-pass or low-pass Butterworth filter of even order 2 to 16 for one channel, from CBiquad
// sections. Sections 2k and 2k + 1 carry the same design: run in series they square the
// Butterworth response, so that a high-pass and a low-pass at one frequency sum flat (a
// Linkwitz-Riley pair of twice the order).
#include <cstdint>

#include "framework/dsp/CBiquad.h"

struct CButterworthFilter {
  enum Kind : int32_t { kHighPass = CBiquad::kHighPass, kLowPass = CBiquad::kLowPass };
  static constexpr int kPairs = 8;

  CBiquad sections[2 * kPairs];
  int32_t pairs = 0;  // pole pairs of the design, 0 before Setup

  // orderIndex 0..7 for order 2 (orderIndex + 1); outside, every pair keeps Q = sqrt(2)/2.
  void Setup(int32_t kind, double f, int32_t orderIndex, double fs) noexcept;
  // The same design addressed by the last section a filter of it runs, n (ProcessSections): the
  // order index n / 2, so that n = 2 s + 1 designs the filter of order index s; above 15 every
  // pair keeps Q = sqrt(2)/2, and below 0 the design is order index 0's.
  void SetupSections(int32_t kind, double f, int32_t n, double fs) noexcept;
  // Forgets the signal: every section's history zero. The design stays, so a cleared filter
  // plays as a new one set up alike (a restart clears history, never a design).
  void Clear() noexcept;
  // Clears the history of each section that holds a NaN or an infinity (once a block, after its
  // last sample); true when it cleared any.
  bool ClearNonFiniteState() noexcept {
    bool cleared = false;
    for (int i = 0; i < 2 * pairs; ++i) cleared |= sections[i].ClearNonFiniteState();
    return cleared;
  }
  // The Butterworth design of Setup: one section of each pair.
  double ProcessSample(double x) noexcept {
    for (int k = 0; k < pairs; ++k) x = sections[2 * k].ProcessSample(x);
    return x;
  }
  // Both sections of pairs 0 to n (n clamped to 0..7), the squared response of the design of
  // order index n: a Linkwitz-Riley filter of order 4 (n + 1).
  double Process(double x, int32_t n) noexcept {
    for (int i = 0, last = SectionsRun(n); i < last; ++i) x = sections[i].ProcessSample(x);
    return x;
  }
  // Sections 0 to n in order (n + 1 of them, at least one, all sixteen from n = 15 on): with
  // SetupSections' n = 2 s + 1 the Linkwitz-Riley filter that Process(x, s) gives.
  double ProcessSections(double x, int32_t n) noexcept {
    for (int i = 0, last = n < 0 ? 1 : n >= 2 * kPairs - 1 ? 2 * kPairs : n + 1; i < last; ++i)
      x = sections[i].ProcessSample(x);
    return x;
  }
  // (a.Process(x[0], n), b.Process(x[1], n)) in one pass, lane by lane: the same results.
  static cvec::V ProcessPair(CButterworthFilter& a, CButterworthFilter& b, cvec::V x, int32_t n) noexcept {
    for (int i = 0, last = SectionsRun(n); i < last; ++i) x = CBiquad::ProcessPair(a.sections[i], b.sections[i], x);
    return x;
  }
  static int SectionsRun(int32_t n) noexcept { return 2 * (n <= 0 ? 1 : n >= kPairs - 1 ? kPairs : n + 1); }
};

// x through the pair's low-pass (pair[1]) and, apart, its high-pass (pair[0]), both squared to
// order index n: the sum of the two is x through an all-pass of the pair's frequency.
double CrossoverAllpassSum(CButterworthFilter* pair, double x, int32_t n) noexcept;

// Eighteen Butterworth filters in nine high-pass/low-pass pairs (even index the high-pass) at
// f1, f2, f3, f4, f2, f3, f1, f4, f4, and the split of one signal into two to five adjacent
// bands with them. Every band passes one filter of each split point on its path and the
// all-pass pair of every split point on the other side of the tree, so the bands keep one phase
// and add up to the input through an all-pass; each filter sees one continuous signal.
struct CCrossoverBank {
  static constexpr int kFilters = 18;
  static constexpr int kBands = 5;
  CButterworthFilter filters[kFilters];
  int32_t orderIndex = 0;       // of the last ProcessSample
  double outputs[kBands] = {};  // band 0 the lowest

  void Setup(double f1, double f2, double f3, double f4, int32_t orderIndex, double fs) noexcept;
  // Every filter's history and the outputs zero; the designs stay.
  void Clear() noexcept;
  // Splits x into bandCount bands (2 to 5; f1 the split of two and three bands, f2 the first
  // split of four and five) with the filters squared to order index n, into outputs; the outputs
  // of the bands above the count, and all five for any other count, are 0.
  void ProcessSample(double x, int32_t n, int32_t bandCount) noexcept;
  // The same split of a block of two signals, xa through bank a and xb through bank b, into
  // bandsA[k] and bandsB[k] (frames each, band 0 the lowest), each filter over the whole block and
  // the two banks as lanes: what ProcessSample gives sample by sample, within a rounding error
  // where the wide kernels run (CBiquad::ProcessSeriesPair; call it with denormals flushed). Each
  // bank's outputs hold its last sample's bands afterwards.
  static void ProcessBlockPair(CCrossoverBank& a, CCrossoverBank& b, const double* xa, const double* xb, int frames,
                               int32_t n, int32_t bandCount, double* const* bandsA, double* const* bandsB) noexcept;
};
