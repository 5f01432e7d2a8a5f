#pragma once
// An equaliser's bands in series over a block of a channel pair: the bands that take part (the
// active ones, only the soloed ones while any band is soloed), band 1 first, each on the channel
// its channel mode names. Band by band over the block, which gives exactly what sample by sample
// through the series gives; a band on both channels runs them side by side as the lanes of its
// section pairs, and settled section bands on both channels that follow each other run as one
// series, so that more of their sections are in flight at once.
#include <cstdint>

#include "framework/dsp/CEqBandFilter.h"

// Which bands a pass runs: the pair as left and right (modes 0, 1 and 2), or as mid and side
// (modes 3 and 4).
enum class EqBandPass : int32_t { kLeftRight, kMidSide };

// The product's band settings the chain reads: count entries each. Channel modes: 0 both, 1 the
// first channel, 2 the second, 3 mid (first channel), 4 side (second channel).
struct EqBandRouting {
  int32_t count = 0;
  const int32_t* active = nullptr;
  const int32_t* solo = nullptr;
  const int32_t* channel = nullptr;

  bool AnySolo() const noexcept;
  bool TakesPart(int32_t band, bool anySolo) const noexcept { return active[band] > 0 && (!anySolo || solo[band] > 0); }
  // Whether some band that takes part runs in the pass.
  bool RunsPass(EqBandPass pass) const noexcept;
};

// x0 and x1 (distinct arrays) in place through the bands of the pass: first[b] filters the first
// channel, second[b] the second. A band whose history went non-finite is cleared after the block,
// so that it never outlives it.
void FilterBandChain(const EqBandRouting& bands, EqBandPass pass, CEqBandFilter* first, CEqBandFilter* second,
                     double* x0, double* x1, int32_t frames) noexcept;
