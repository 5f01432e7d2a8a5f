#pragma once
// The vector steps of CBiquadWide's section series for one vector width, included by the file
// compiled for that width (within its target region, after every other header, so that no inline
// function of another header takes the wider instructions) and nowhere else. Before including it
// the file declares, for its vector type V of L doubles: MulAdd(a, b, c) = a * b + c and
// NegMulAdd(a, b, c) = c - a * b, each rounded once, Shifted(fresh, last) = (fresh[0],
// fresh[1], last[0], ..., last[L - 3]), Fresh(a, b), a vector whose first two lanes are *a and
// *b, and StoreLast(v, a, b), which stores v's last two lanes at a and b. Every width computes
// each lane alike, so they agree bit for bit.
#include <utility>

#include "framework/dsp/CBiquad.h"

namespace biquadwide {
namespace {

// Runs from this long have the input two steps ahead (see Group::RunAs). Shorter ones, a gliding
// chain's runs between its design points among them, would spend more on the longer fill and
// drain than the steps save.
constexpr int kLongRun = 128;

// Groups of G vectors: vector j holds sections j, j + G, j + 2G, ... of the group as (left,
// right, left, right, ...), so that each vector takes its input whole from the one before it two
// steps before, and only the first needs a shuffle (the fresh samples below, the outputs of the
// last vector above). More sections in flight hide the recursion's latency; with the input two
// steps ahead, a step waits on one multiply-add of each recursion.
//
// Section s of the group at step t works on sample t - Skew s (Skew 1 or 2), frames + Skew (S - 1)
// steps in all. At either end, where some sections have no sample, a step runs every lane and keeps the new
// history only in the lanes that had one, so that no step falls back to sample steps.
template <typename V, int G>
struct Group {
  static constexpr int L = int(sizeof(V) / sizeof(double));  // lanes
  static constexpr int P = L / 2;                             // sections of a vector
  static constexpr int S = P * G;
  using C = CBiquad::Coefficients;


  V b0[G], b1[G], b2[G], a1[G], a2[G], hx1[G], hx2[G], hy1[G], hy2[G], z1[G], z2[G];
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
      hx1[j] = Of(l, r, j, &CBiquad::x1);
      hx2[j] = Of(l, r, j, &CBiquad::x2);
      hy1[j] = Of(l, r, j, &CBiquad::y1);
      hy2[j] = Of(l, r, j, &CBiquad::y2);
#pragma GCC unroll 8
      for (int lane = 0; lane < L; ++lane) section[j][lane] = double(j + (lane / 2) * G);
      // Read only by steps whose lanes have no sample.
      z1[j] = z2[j] = V{};
    }
  }

  __attribute__((always_inline)) void Store(CBiquad* const* l, CBiquad* const* r) const noexcept {
#pragma GCC unroll 4
    for (int j = 0; j < G; ++j) {
#pragma GCC unroll 8
      for (int lane = 0; lane < L; ++lane) {
        CBiquad& s = *Lane(l, r, j, lane);
        s.x1 = s.lastInput = hx1[j][lane];
        s.x2 = hx2[j][lane];
        s.y1 = s.lastOutput = hy1[j][lane];
        s.y2 = hy2[j][lane];
      }
    }
  }

  // A section's step: CBiquad::ProcessSample's with fused multiply-adds and without its
  // anti-denormal offsets (every caller flushes denormals). The latest output comes in last, one
  // multiply-add before the new one, so that the recursion waits one latency a step; the input,
  // which waits two, arrives two steps ahead (see below).
  __attribute__((always_inline)) V Section(int j, V x, V xa, V xb, V ya, V yb) const noexcept {
    const V older = MulAdd(b1[j], xa, NegMulAdd(a2[j], yb, b2[j] * xb));
    return NegMulAdd(a1[j], ya, MulAdd(b0[j], x, older));
  }

  // Which lanes of a step may have no sample: none (a full step), or those whose sample is before
  // the block and those past its end (a block shorter than the delay; longer ones fill and drain
  // as below).
  enum Ends { kFull, kBoth };

  // One step on the histories (latest x1, y1, before them x2, y2) and on each vector's last two
  // outputs whether its lanes had samples or not (z1, z2). In a partial step (E not kFull) the
  // sections without a sample keep their history.
  template <int Skew, Ends E>
  __attribute__((always_inline)) void Step(int t, double* x0, double* x1, int frames) noexcept {
    V fresh{};
    constexpr bool Partial = E != kFull;
    if (!Partial || t < frames) fresh = Fresh(x0 + t, x1 + t);
    // Each vector takes the output of the one before it Skew steps back: that output's lanes had
    // a sample exactly where this vector's have one now.
    V in[G];
    in[0] = Shifted(fresh, Skew == 1 ? z1[G - 1] : z2[G - 1]);
#pragma GCC unroll 8
    for (int j = 1; j < G; ++j) in[j] = Skew == 1 ? z1[j - 1] : z2[j - 1];
#pragma GCC unroll 8
    for (int j = 0; j < G; ++j) {
      const V y = Section(j, in[j], hx1[j], hx2[j], hy1[j], hy2[j]);
      if constexpr (Partial) {
        const V sample = double(t) - double(Skew) * section[j];
        const auto live = (sample >= 0.0) & (sample < double(frames));
        hx2[j] = live ? hx1[j] : hx2[j];
        hx1[j] = live ? in[j] : hx1[j];
        hy2[j] = live ? hy1[j] : hy2[j];
        hy1[j] = live ? y : hy1[j];
      } else {
        hx2[j] = hx1[j];
        hx1[j] = in[j];
        hy2[j] = hy1[j];
        hy1[j] = y;
      }
      z2[j] = z1[j];
      z1[j] = y;
    }
    constexpr int delay = Skew * (S - 1);
    if (!Partial || t >= delay) StoreLast(z1[G - 1], x0 + t - delay, x1 + t - delay);
  }

  // Once every section has two samples of its input behind it, that input's history is the
  // output history of the section before it: vector j's latest inputs are vector j - 1's
  // outputs of two, three and four steps back. The steps then keep one history, in a ring of M
  // vectors at fixed places relative to the step's phase (t mod M), where each output takes the
  // place of the input it no longer needs; so the M steps of a turn copy no vector, and every
  // instruction but the one shuffle and the fresh samples' loads is a multiply-add.
  //   inputs of vector 0 at t - k (k = 0, 1, 2): ring[phase - k]
  //   outputs of vector j at t - k (k = 1 ... 4): ring[phase - 2 - k - 4j]
  static constexpr int M = 4 * G + 1;
  static constexpr int At(int phase, int k) { return ((phase + k) % M + 2 * M) % M; }

  template <int Phase, int J>
  __attribute__((always_inline)) void RingSection(V (&ring)[M]) const noexcept {
    V& xb = ring[At(Phase, -2 - 4 * J)];
    xb = Section(J, ring[At(Phase, -4 * J)], ring[At(Phase, -1 - 4 * J)], xb, ring[At(Phase, -3 - 4 * J)],
                 ring[At(Phase, -4 - 4 * J)]);
  }

  template <int Phase, int... J>
  __attribute__((always_inline)) void RingStep(V (&ring)[M], int t, double* x0, double* x1,
                                               std::integer_sequence<int, J...>) const noexcept {
    ring[At(Phase, 0)] = Shifted(Fresh(x0 + t, x1 + t), ring[At(Phase, -4 * G)]);
    (RingSection<Phase, J>(ring), ...);
    StoreLast(ring[At(Phase, 2 - 4 * G)], x0 + t - 2 * (S - 1), x1 + t - 2 * (S - 1));
  }

  template <int... Phase>
  __attribute__((always_inline)) void RingTurn(V (&ring)[M], int t, double* x0, double* x1,
                                               std::integer_sequence<int, Phase...>) const noexcept {
    (RingStep<Phase>(ring, t + Phase, x0, x1, std::make_integer_sequence<int, G>{}), ...);
  }

  // The whole turns of the ring from step t (t >= 2S, every lane with a sample) before `to`.
  __attribute__((always_inline)) int RunRing(int t, int to, double* x0, double* x1) noexcept {
    if (to - t < M) return t;
    V ring[M];
    ring[At(0, -1)] = hx1[0];
    ring[At(0, -2)] = hx2[0];
#pragma GCC unroll 8
    for (int j = 0; j < G; ++j) {
      ring[At(0, -3 - 4 * j)] = hy1[j];
      ring[At(0, -4 - 4 * j)] = hy2[j];
      if (j + 1 < G) {
        ring[At(0, -5 - 4 * j)] = hx1[j + 1];
        ring[At(0, -6 - 4 * j)] = hx2[j + 1];
      }
    }
    for (; t + M <= to; t += M) RingTurn(ring, t, x0, x1, std::make_integer_sequence<int, M>{});
    hx1[0] = ring[At(0, -1)];
    hx2[0] = ring[At(0, -2)];
#pragma GCC unroll 8
    for (int j = 0; j < G; ++j) {
      z1[j] = hy1[j] = ring[At(0, -3 - 4 * j)];
      z2[j] = hy2[j] = ring[At(0, -4 - 4 * j)];
      if (j + 1 < G) {
        hx1[j + 1] = ring[At(0, -5 - 4 * j)];
        hx2[j + 1] = ring[At(0, -6 - 4 * j)];
      }
    }
    return t;
  }

  // The fill and the drain of a block at least as long as the delay, step D of either (t = D in
  // the fill, frames + D in the drain) compiled on its own: which sections have a sample is then
  // known when compiling. Every lane steps as in a full step; a section's history is taken back
  // from the block's start at its first sample (fill) and set aside after its last (drain), so
  // that choosing a history costs a lane four blends a block, not four a step. A vector none of
  // whose sections has a sample is not stepped: its outputs would reach only sections that have
  // none either.
  template <bool Fill, int Skew, int D>
  static constexpr bool HasSample(int section) noexcept {
    return Fill ? D >= Skew * section : D < Skew * section;
  }
  template <bool Fill, int Skew, int D>
  static constexpr bool Turns(int section) noexcept {  // first sample (fill), last one (drain)
    return Fill ? D == Skew * section : D == Skew * section - 1;
  }
  static constexpr int SectionOf(int j, int lane) noexcept { return j + (lane / 2) * G; }
  template <int J, typename F>
  static constexpr bool AnyLane(F f) noexcept {
    for (int lane = 0; lane < L; ++lane)
      if (f(SectionOf(J, lane))) return true;
    return false;
  }
  using Mask = decltype(V{} < V{});
  template <int J, typename F>
  __attribute__((always_inline)) static Mask Lanes(F f) noexcept {
    Mask m{};
#pragma GCC unroll 8
    for (int lane = 0; lane < L; ++lane) m[lane] = f(SectionOf(J, lane)) ? -1 : 0;
    return m;
  }

  // The histories set aside: x1, x2, y1, y2 of each vector.
  using Kept = V[4][G];
  __attribute__((always_inline)) void Keep(Kept& kept) const noexcept {
#pragma GCC unroll 8
    for (int j = 0; j < G; ++j) {
      kept[0][j] = hx1[j];
      kept[1][j] = hx2[j];
      kept[2][j] = hy1[j];
      kept[3][j] = hy2[j];
    }
  }
  __attribute__((always_inline)) void KeepWhere(Mask m, int j, Kept& kept) const noexcept {
    kept[0][j] = m ? hx1[j] : kept[0][j];
    kept[1][j] = m ? hx2[j] : kept[1][j];
    kept[2][j] = m ? hy1[j] : kept[2][j];
    kept[3][j] = m ? hy2[j] : kept[3][j];
  }
  __attribute__((always_inline)) void TakeBackWhere(Mask m, int j, const Kept& kept) noexcept {
    hx1[j] = m ? kept[0][j] : hx1[j];
    hx2[j] = m ? kept[1][j] : hx2[j];
    hy1[j] = m ? kept[2][j] : hy1[j];
    hy2[j] = m ? kept[3][j] : hy2[j];
  }

  template <bool Fill, int Skew, int D, int J>
  __attribute__((always_inline)) void EdgeSection(V in, Kept& kept) noexcept {
    constexpr auto has = [](int s) { return HasSample<Fill, Skew, D>(s); };
    constexpr auto turns = [](int s) { return Turns<Fill, Skew, D>(s); };
    if constexpr (AnyLane<J>(has)) {
      if constexpr (Fill && AnyLane<J>(turns)) TakeBackWhere(Lanes<J>(turns), J, kept);
      const V y = Section(J, in, hx1[J], hx2[J], hy1[J], hy2[J]);
      hx2[J] = hx1[J];
      hx1[J] = in;
      hy2[J] = hy1[J];
      hy1[J] = y;
      z2[J] = z1[J];
      z1[J] = y;
      if constexpr (!Fill && AnyLane<J>(turns)) KeepWhere(Lanes<J>(turns), J, kept);
    } else {
      // The output of two steps back still moves up, for the next vector's step after this one.
      z2[J] = z1[J];
    }
  }

  template <bool Fill, int Skew, int D, int... J>
  __attribute__((always_inline)) void EdgeStep(int t, double* x0, double* x1, Kept& kept,
                                               std::integer_sequence<int, J...>) noexcept {
    V in[G];
    in[0] = Shifted(Fill ? Fresh(x0 + t, x1 + t) : V{}, Skew == 1 ? z1[G - 1] : z2[G - 1]);
#pragma GCC unroll 8
    for (int j = 1; j < G; ++j) in[j] = Skew == 1 ? z1[j - 1] : z2[j - 1];
    (EdgeSection<Fill, Skew, D, J>(in[J], kept), ...);
    constexpr int delay = Skew * (S - 1);
    if constexpr (!Fill) StoreLast(z1[G - 1], x0 + t - delay, x1 + t - delay);
  }

  template <bool Fill, int Skew, int... D>
  __attribute__((always_inline)) void EdgeSteps(int t, double* x0, double* x1, Kept& kept,
                                                std::integer_sequence<int, D...>) noexcept {
    (EdgeStep<Fill, Skew, D>(t + D, x0, x1, kept, std::make_integer_sequence<int, G>{}), ...);
  }

  template <int Skew>
  __attribute__((always_inline)) void Fill(double* x0, double* x1) noexcept {
    constexpr int delay = Skew * (S - 1);
    Kept kept;
    Keep(kept);
    EdgeSteps<true, Skew>(0, x0, x1, kept, std::make_integer_sequence<int, delay>{});
    // The last section's first sample comes at the first full step.
    TakeBackWhere(Lanes<G - 1>([](int s) { return s == S - 1; }), G - 1, kept);
  }

  template <int Skew>
  __attribute__((always_inline)) void Drain(double* x0, double* x1, int frames) noexcept {
    constexpr int delay = Skew * (S - 1);
    Kept kept;
    // The first section has no sample in the drain: its history is the one it has now.
    Keep(kept);
    EdgeSteps<false, Skew>(frames, x0, x1, kept, std::make_integer_sequence<int, delay>{});
#pragma GCC unroll 8
    for (int j = 0; j < G; ++j) {
      hx1[j] = kept[0][j];
      hx2[j] = kept[1][j];
      hy1[j] = kept[2][j];
      hy2[j] = kept[3][j];
    }
  }

  // Skew 2 with the ring where the block is long enough for its longer fill and drain to pay;
  // skew 1 otherwise (the same values: each section's steps are the same either way).
  template <int Skew>
  __attribute__((always_inline)) void RunAs(double* x0, double* x1, int frames) noexcept {
    constexpr int delay = Skew * (S - 1);
    const int steps = frames + delay;
    const int fullTo = frames > delay ? frames : delay;
    int t = 0;
    // A block at least as long as the delay has no step with lanes before it and lanes past it.
    const bool apart = frames >= delay;
    if (apart) {
      Fill<Skew>(x0, x1);
      t = delay;
    } else {
      for (; t < delay; ++t) Step<Skew, kBoth>(t, x0, x1, frames);
    }
    if constexpr (Skew == 2) {
      for (; t < fullTo && t < 2 * S; ++t) Step<Skew, kFull>(t, x0, x1, frames);
      t = RunRing(t, fullTo, x0, x1);
    }
    for (; t < fullTo; ++t) Step<Skew, kFull>(t, x0, x1, frames);
    if (apart)
      Drain<Skew>(x0, x1, frames);
    else
      for (; t < steps; ++t) Step<Skew, kBoth>(t, x0, x1, frames);
  }

  __attribute__((always_inline)) void Run(double* x0, double* x1, int frames) noexcept {
    if (frames >= kLongRun)
      RunAs<2>(x0, x1, frames);
    else
      RunAs<1>(x0, x1, frames);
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
