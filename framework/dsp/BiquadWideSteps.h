#pragma once
// The vector steps of CBiquadWide's section series for one vector width, included by the file
// compiled for that width (within its target region, after every other header, so that no inline
// function of another header takes the wider instructions) and nowhere else. Before including it
// the file declares, for its vector type V of L doubles: MulAdd(a, b, c) = a * b + c and
// NegMulAdd(a, b, c) = c - a * b, each rounded once, and Shifted(fresh, last) = (fresh[0],
// fresh[1], last[0], ..., last[L - 3]). Every width computes each lane alike, so they agree bit
// for bit.
#include "framework/dsp/CBiquad.h"

namespace biquadwide {
namespace {

// Groups of G vectors: vector j holds sections j, j + G, j + 2G, ... of the group as (left,
// right, left, right, ...), so that each vector takes its input whole from the one before it at
// the step before, and only the first needs a shuffle (the fresh samples below, the outputs of the
// last vector above). More sections in flight hide the recursion's latency.
//
// Section s of the group at step t works on sample t - s, frames + S - 1 steps in all. At either
// end, where some sections have no sample, a step runs every lane and keeps the new history only
// in the lanes that had one, so that no step falls back to sample steps.
template <typename V, int G>
struct Group {
  static constexpr int L = int(sizeof(V) / sizeof(double));  // lanes
  static constexpr int P = L / 2;                             // sections of a vector
  static constexpr int S = P * G;
  using C = CBiquad::Coefficients;

  V b0[G], b1[G], b2[G], a1[G], a2[G], px1[G], px2[G], py1[G], py2[G];
  V section[G];  // each lane's section index within the group

  __attribute__((always_inline)) static CBiquad* Lane(CBiquad* const* l, CBiquad* const* r, int j, int lane) noexcept {
    // Not (odd ? r : l)[k]: the undefined-behaviour sanitizer's build gets that choice wrong.
    const int k = j + (lane / 2) * G;
    return lane % 2 ? r[k] : l[k];
  }
  __attribute__((always_inline)) static V Of(CBiquad* const* l, CBiquad* const* r, int j, double CBiquad::*field) noexcept {
    V v;
    // Unrolled, as are the loops below: as loops the gathers and scatters cost a short run of a
    // gliding chain more than its steps.
#pragma GCC unroll 8
    for (int lane = 0; lane < L; ++lane) v[lane] = Lane(l, r, j, lane)->*field;
    return v;
  }
  __attribute__((always_inline)) static V Of(CBiquad* const* l, CBiquad* const* r, int j, double C::*field) noexcept {
    V v;
#pragma GCC unroll 8
    for (int lane = 0; lane < L; ++lane) v[lane] = Lane(l, r, j, lane)->norm.*field;
    return v;
  }

  __attribute__((always_inline)) void Load(CBiquad* const* l, CBiquad* const* r) noexcept {
#pragma GCC unroll 4
    for (int j = 0; j < G; ++j) {
      b0[j] = Of(l, r, j, &C::b0);
      b1[j] = Of(l, r, j, &C::b1);
      b2[j] = Of(l, r, j, &C::b2);
      a1[j] = Of(l, r, j, &C::a1);
      a2[j] = Of(l, r, j, &C::a2);
      px1[j] = Of(l, r, j, &CBiquad::x1);
      px2[j] = Of(l, r, j, &CBiquad::x2);
      py1[j] = Of(l, r, j, &CBiquad::y1);
      py2[j] = Of(l, r, j, &CBiquad::y2);
#pragma GCC unroll 8
      for (int lane = 0; lane < L; ++lane) section[j][lane] = double(j + (lane / 2) * G);
    }
  }

  __attribute__((always_inline)) void Store(CBiquad* const* l, CBiquad* const* r) const noexcept {
#pragma GCC unroll 4
    for (int j = 0; j < G; ++j) {
#pragma GCC unroll 8
      for (int lane = 0; lane < L; ++lane) {
        CBiquad& s = *Lane(l, r, j, lane);
        s.x1 = s.lastInput = px1[j][lane];
        s.x2 = px2[j][lane];
        s.y1 = s.lastOutput = py1[j][lane];
        s.y2 = py2[j][lane];
      }
    }
  }

  // One step on the histories latest (x1, y1) and before it (x2, y2). Partial: some sections
  // have no sample at this step, and keep their history. Swap: the step's values go into x2 and
  // y2, so that the caller's next step takes the two the other way round (no moves between steps).
  template <bool Partial, bool Swap>
  __attribute__((always_inline)) void Step(int t, double* x0, double* x1, int frames, V (&hx1)[G], V (&hx2)[G],
                                           V (&hy1)[G], V (&hy2)[G]) noexcept {
    static_assert(!(Partial && Swap));
    V fresh{};
    if (!Partial || t < frames) {
      fresh[0] = x0[t];
      fresh[1] = x1[t];
    }
    // Each vector takes the previous step's output of the one before it.
    V in[G], out{};
    in[0] = Shifted(fresh, hy1[G - 1]);
    // Unrolled, so that the group's state stays in registers.
#pragma GCC unroll 8
    for (int j = 1; j < G; ++j) in[j] = hy1[j - 1];
#pragma GCC unroll 8
    for (int j = 0; j < G; ++j) {
      // CBiquad::ProcessSample's step with fused multiply-adds and without its anti-denormal
      // offsets (every caller flushes denormals). The two older values first, the previous
      // input last of them: it is the section before's output of the step before, so the
      // youngest; what the step waits on, the latest output and the fresh input, one multiply-add
      // and one add after. (With the previous input first, its chain through the vectors of a
      // group set the pace of the steps.)
      const V x = in[j];
      const V older = MulAdd(b1[j], hx1[j], NegMulAdd(a2[j], hy2[j], b2[j] * hx2[j]));
      const V y = b0[j] * x + NegMulAdd(a1[j], hy1[j], older);
      if constexpr (Swap) {
        hx2[j] = x;
        hy2[j] = y;
      } else if constexpr (Partial) {
        const V sample = double(t) - section[j];
        const auto live = (sample >= 0.0) & (sample < double(frames));
        hx2[j] = live ? hx1[j] : hx2[j];
        hx1[j] = live ? x : hx1[j];
        hy2[j] = live ? hy1[j] : hy2[j];
        hy1[j] = live ? y : hy1[j];
      } else {
        hx2[j] = hx1[j];
        hx1[j] = x;
        hy2[j] = hy1[j];
        hy1[j] = y;
      }
      if (j == G - 1) out = y;
    }
    if (!Partial || t >= S - 1) {
      x0[t - (S - 1)] = out[L - 2];
      x1[t - (S - 1)] = out[L - 1];
    }
  }

  __attribute__((always_inline)) void Run(double* x0, double* x1, int frames) noexcept {
    const int steps = frames + S - 1;
    const int fullFrom = S - 1, fullTo = frames > fullFrom ? frames : fullFrom;
    int t = 0;
    for (; t < fullFrom; ++t) Step<true, false>(t, x0, x1, frames, px1, px2, py1, py2);
    for (; t + 1 < fullTo; t += 2) {
      Step<false, true>(t, x0, x1, frames, px1, px2, py1, py2);
      Step<false, true>(t + 1, x0, x1, frames, px2, px1, py2, py1);
    }
    for (; t < fullTo; ++t) Step<false, false>(t, x0, x1, frames, px1, px2, py1, py2);
    for (; t < steps; ++t) Step<true, false>(t, x0, x1, frames, px1, px2, py1, py2);
  }
};

// The group of G vectors over the block, from the sections' state and back into it.
template <typename V, int G>
__attribute__((always_inline)) inline void RunGroupOf(CBiquad* const* left, CBiquad* const* right, double* x0,
                                                      double* x1, int frames) noexcept {
  Group<V, G> group;
  group.Load(left, right);
  group.Run(x0, x1, frames);
  group.Store(left, right);
}

}  // namespace
}  // namespace biquadwide
