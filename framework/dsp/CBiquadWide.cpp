#include "framework/dsp/CBiquadWide.h"

// Only the vector steps take the wider instructions. Built from a file compiled for them, the
// inline functions of the headers (the sample step among them) could leave copies with those
// instructions for the linker to choose over the plain ones that every other file calls.
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define WIDE_STEPS __attribute__((target("avx2,fma")))
#define WIDE_STEP_INLINE __attribute__((target("avx2,fma"), always_inline)) inline
#else
#define WIDE_STEPS
#define WIDE_STEP_INLINE __attribute__((always_inline)) inline
#endif

namespace biquadwide {
namespace {

typedef double V4 __attribute__((vector_size(32)));

// a * b + c and c - a * b, each rounded once (elsewhere the series never comes here).
#if defined(__x86_64__) || defined(__i386__)
WIDE_STEP_INLINE V4 MulAdd(V4 a, V4 b, V4 c) noexcept { return _mm256_fmadd_pd(a, b, c); }
WIDE_STEP_INLINE V4 NegMulAdd(V4 a, V4 b, V4 c) noexcept { return _mm256_fnmadd_pd(a, b, c); }
#else
WIDE_STEP_INLINE V4 MulAdd(V4 a, V4 b, V4 c) noexcept { return a * b + c; }
WIDE_STEP_INLINE V4 NegMulAdd(V4 a, V4 b, V4 c) noexcept { return c - a * b; }
#endif

// Groups of up to kMaxVectors vectors: vector j holds sections j and j + G of the group as
// (left, right, left, right), so that each vector takes its input whole from the one before it
// at the step before, and only the first needs a shuffle (the fresh samples below, the output of
// section G - 1 above). More sections in flight hide the recursion's latency; with six the
// whole history stays in the vector registers, where eight spill it to memory at every step.
constexpr int kMaxVectors = 3;

// Section s of the group at step t works on sample t - s, frames + S - 1 steps in all. At either
// end, where some sections have no sample, a step runs every lane and keeps the new history only
// in the lanes that had one, so that no step falls back to sample steps.
template <int G>
struct Group {
  static constexpr int S = 2 * G;
  using C = CBiquad::Coefficients;

  V4 b0[G], b1[G], b2[G], a1[G], a2[G], px1[G], px2[G], py1[G], py2[G];
  V4 section[G];  // each lane's section index within the group

  WIDE_STEP_INLINE static V4 Of(CBiquad* const* l, CBiquad* const* r, int j, double CBiquad::*field) noexcept {
    return V4{l[j]->*field, r[j]->*field, l[j + G]->*field, r[j + G]->*field};
  }
  WIDE_STEP_INLINE static V4 Of(CBiquad* const* l, CBiquad* const* r, int j, double C::*field) noexcept {
    return V4{l[j]->norm.*field, r[j]->norm.*field, l[j + G]->norm.*field, r[j + G]->norm.*field};
  }

  WIDE_STEP_INLINE void Load(CBiquad* const* l, CBiquad* const* r) noexcept {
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
      section[j] = V4{double(j), double(j), double(j + G), double(j + G)};
    }
  }

  WIDE_STEP_INLINE void Store(CBiquad* const* l, CBiquad* const* r) const noexcept {
    for (int j = 0; j < G; ++j) {
      CBiquad* const sections[4] = {l[j], r[j], l[j + G], r[j + G]};
      for (int lane = 0; lane < 4; ++lane) {
        CBiquad& s = *sections[lane];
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
  WIDE_STEP_INLINE void Step(int t, double* x0, double* x1, int frames, V4 (&hx1)[G], V4 (&hx2)[G], V4 (&hy1)[G],
                             V4 (&hy2)[G]) noexcept {
    static_assert(!(Partial && Swap));
    const V4 fresh = !Partial || t < frames ? V4{x0[t], x1[t], 0.0, 0.0} : V4{};
    // Each vector takes the previous step's output of the one before it.
    V4 in[G], out{};
    in[0] = __builtin_shufflevector(fresh, hy1[G - 1], 0, 1, 4, 5);
    // Unrolled, so that the group's state stays in registers.
#pragma GCC unroll 8
    for (int j = 1; j < G; ++j) in[j] = hy1[j - 1];
#pragma GCC unroll 8
    for (int j = 0; j < G; ++j) {
      // CBiquad::ProcessSample's step with fused multiply-adds and without its anti-denormal
      // offsets (every caller flushes denormals). The two older values first; what the step
      // waits on, the latest output and the fresh input, one multiply-add and one add after.
      const V4 x = in[j];
      const V4 older = MulAdd(b2[j], hx2[j], NegMulAdd(a2[j], hy2[j], b1[j] * hx1[j]));
      const V4 y = b0[j] * x + NegMulAdd(a1[j], hy1[j], older);
      if constexpr (Swap) {
        hx2[j] = x;
        hy2[j] = y;
      } else if constexpr (Partial) {
        const V4 sample = double(t) - section[j];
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
      x0[t - (S - 1)] = out[2];
      x1[t - (S - 1)] = out[3];
    }
  }

  WIDE_STEPS void Run(double* x0, double* x1, int frames) noexcept {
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

template <int G>
WIDE_STEPS void RunGroup(CBiquad* const* left, CBiquad* const* right, double* x0, double* x1, int frames) noexcept {
  Group<G> group;
  group.Load(left, right);
  group.Run(x0, x1, frames);
  group.Store(left, right);
}

}  // namespace

void ProcessSeriesPair(CBiquad* const* left, CBiquad* const* right, int count, double* x0, double* x1,
                       int frames) noexcept {
  for (int k = 0; count - k >= 2;) {
    // Groups of three vectors, or four where four remain: three and one would leave a vector
    // alone, whose recursion the step then waits on.
    const int remaining = (count - k) / 2;
    const int vectors = remaining == 4 ? 4 : remaining < kMaxVectors ? remaining : kMaxVectors;
    switch (vectors) {
      case 1: RunGroup<1>(left + k, right + k, x0, x1, frames); break;
      case 2: RunGroup<2>(left + k, right + k, x0, x1, frames); break;
      case 4: RunGroup<4>(left + k, right + k, x0, x1, frames); break;
      default: RunGroup<kMaxVectors>(left + k, right + k, x0, x1, frames); break;
    }
    k += 2 * vectors;
  }
}

}  // namespace biquadwide
