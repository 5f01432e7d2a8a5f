/*
 * Runs the stages and split passes of PackedRealDft.cpp with two complex values per 256-bit
 * register, on the same data layout and tables. A stage normally takes neighbouring butterflies of
 * one group together; where a quarter is a single value wide, it pairs the two groups of a block
 * instead. Loads and stores are unaligned, so the arrays need no special alignment. Nothing is
 * compiled unless AVX2 and FMA are enabled for this unit.
 */
#include "framework/dsp/PackedRealDftWide.h"

#if defined(__AVX2__) && defined(__FMA__)
#include <immintrin.h>

namespace realdftwide {
namespace {

// Two complex values per register, [lane 0, lane 1].
struct Twiddles {
  __m256d re;
  __m256d im;
};

inline Twiddles Prepare(__m256d w) noexcept { return {_mm256_movedup_pd(w), _mm256_permute_pd(w, 0xF)}; }
inline __m256d SwapParts(__m256d z) noexcept { return _mm256_permute_pd(z, 0x5); }
inline __m256d Mul(__m256d z, Twiddles w) noexcept {
  // fmaddsub subtracts in the even places and adds in the odd ones, giving (zr wr - zi wi, zi wr +
  // zr wi) in each lane. Prepare duplicates the parts of w beforehand, so a twiddle used in a loop
  // is shuffled once.
  return _mm256_fmaddsub_pd(z, w.re, _mm256_mul_pd(SwapParts(z), w.im));
}
// i (re, im) is (-im, re). _mm256_set_pd lists the highest element first, so these -0.0 entries
// flip the even places, and those in Conj the odd ones.
inline __m256d MulI(__m256d z) noexcept { return _mm256_xor_pd(SwapParts(z), _mm256_set_pd(0.0, -0.0, 0.0, -0.0)); }
inline __m256d Conj(__m256d z) noexcept { return _mm256_xor_pd(z, _mm256_set_pd(-0.0, 0.0, -0.0, 0.0)); }
inline __m256d SwapLanes(__m256d z) noexcept { return _mm256_permute2f128_pd(z, z, 1); }
inline __m256d Broadcast(double re, double im) noexcept { return _mm256_set_pd(im, re, im, re); }
inline __m256d Pair(double re0, double im0, double re1, double im1) noexcept { return _mm256_set_pd(im1, re1, im0, re0); }

// The four values of a butterfly and where they go.
struct Quad {
  __m256d u0, u1, u2, u3;
};

// Results come back in the order in which the stores place them, l doubles apart. A null w stands
// for twiddles of 1 and saves the multiplications.
inline Quad Combine(Quad u, const Twiddles* w) noexcept {
  const __m256d x0 = _mm256_add_pd(u.u0, u.u1), x1 = _mm256_sub_pd(u.u0, u.u1);
  const __m256d x2 = _mm256_add_pd(u.u2, u.u3);
  const __m256d ix3 = MulI(_mm256_sub_pd(u.u2, u.u3));
  const __m256d y0 = _mm256_add_pd(x0, x2), y2 = _mm256_sub_pd(x0, x2);
  const __m256d y1 = _mm256_add_pd(x1, ix3), y3 = _mm256_sub_pd(x1, ix3);
  if (!w) return {y0, y1, y2, y3};
  return {y0, Mul(y1, w[0]), Mul(y2, w[1]), Mul(y3, w[2])};
}

// Butterflies at p and p + 2 (contiguous), or at p and q (one from each group of a block).
inline Quad LoadContiguous(const double* p, int l) noexcept {
  return {_mm256_loadu_pd(p), _mm256_loadu_pd(p + l), _mm256_loadu_pd(p + 2 * l), _mm256_loadu_pd(p + 3 * l)};
}
inline void StoreContiguous(double* p, int l, Quad y) noexcept {
  _mm256_storeu_pd(p, y.u0);
  _mm256_storeu_pd(p + l, y.u1);
  _mm256_storeu_pd(p + 2 * l, y.u2);
  _mm256_storeu_pd(p + 3 * l, y.u3);
}
inline __m256d Load2(const double* p, const double* q) noexcept {
  return _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(p)), _mm_loadu_pd(q), 1);
}
inline void Store2(double* p, double* q, __m256d v) noexcept {
  _mm_storeu_pd(p, _mm256_castpd256_pd128(v));
  _mm_storeu_pd(q, _mm256_extractf128_pd(v, 1));
}

// Twiddles W1, W2, W3 of group A (first) and group B (second) of block m.
struct BlockTwiddles {
  double a[6];
  double b[6];
};
// One W2 is read per block and turned by i for group B, and W3 is derived from W1 and W2, so six
// stored doubles yield twelve.
inline BlockTwiddles TwiddlesOf(const double* w, int m) noexcept {
  const double w2r = w[2 * m], w2i = w[2 * m + 1];
  const double a1r = w[4 * m], a1i = w[4 * m + 1];
  const double b1r = w[4 * m + 2], b1i = w[4 * m + 3];
  return {{a1r, a1i, w2r, w2i, a1r - 2 * w2i * a1i, 2 * w2i * a1r - a1i},
          {b1r, b1i, -w2i, w2r, b1r - 2 * w2r * b1i, 2 * w2r * b1r - b1i}};
}

}  // namespace

void RadixFourStage(int n, int l, double* a, const double* w) noexcept {
  const int group = 4 * l;
  if (l == 2) {
    // One butterfly per group: pair the two groups of each block.
    for (int block = 0, m = 0; block < n; block += 2 * group, ++m) {
      // Group A's twiddles go to lane 0 and group B's to lane 1. In block 0 the table starts with
      // (1, 0), so lane 0 is multiplied by 1 and needs no separate case.
      const BlockTwiddles t = TwiddlesOf(w, m);
      const Twiddles tw[3] = {Prepare(Pair(t.a[0], t.a[1], t.b[0], t.b[1])), Prepare(Pair(t.a[2], t.a[3], t.b[2], t.b[3])),
                              Prepare(Pair(t.a[4], t.a[5], t.b[4], t.b[5]))};
      double* p = a + block;
      double* q = p + group;
      const Quad u{Load2(p, q), Load2(p + l, q + l), Load2(p + 2 * l, q + 2 * l), Load2(p + 3 * l, q + 3 * l)};
      const Quad y = Combine(u, tw);
      Store2(p, q, y.u0);
      Store2(p + l, q + l, y.u1);
      Store2(p + 2 * l, q + 2 * l, y.u2);
      Store2(p + 3 * l, q + 3 * l, y.u3);
    }
    return;
  }
  // From here on l has to be a multiple of the 4 doubles taken per step; the transform passes 8,
  // 32 and so on. This loop is the first group of block 0, whose twiddles are 1.
  for (int j = 0; j < l; j += 4) StoreContiguous(a + j, l, Combine(LoadContiguous(a + j, l), nullptr));
  for (int block = 0, m = 0; block < n; block += 2 * group, ++m) {
    const BlockTwiddles t = TwiddlesOf(w, m);
    if (block > 0) {
      const Twiddles tw[3] = {Prepare(Broadcast(t.a[0], t.a[1])), Prepare(Broadcast(t.a[2], t.a[3])),
                              Prepare(Broadcast(t.a[4], t.a[5]))};
      for (int j = block; j < block + l; j += 4) StoreContiguous(a + j, l, Combine(LoadContiguous(a + j, l), tw));
    }
    const Twiddles tw[3] = {Prepare(Broadcast(t.b[0], t.b[1])), Prepare(Broadcast(t.b[2], t.b[3])),
                            Prepare(Broadcast(t.b[4], t.b[5]))};
    for (int j = block + group; j < block + group + l; j += 4)
      StoreContiguous(a + j, l, Combine(LoadContiguous(a + j, l), tw));
  }
}

void LastStage(int n, int l, double* a, bool conjugate) noexcept {
  const auto out = [conjugate](__m256d v) { return conjugate ? Conj(v) : v; };
  // A quarter-length of n/4 ends in a radix-4 stage, one of n/2 in a radix-2 stage. Both loops
  // step by 4, which is why the caller keeps l = 2 away.
  if (4 * l == n) {
    for (int j = 0; j < l; j += 4) {
      const Quad y = Combine(LoadContiguous(a + j, l), nullptr);
      StoreContiguous(a + j, l, Quad{out(y.u0), out(y.u1), out(y.u2), out(y.u3)});
    }
  } else {
    for (int j = 0; j < l; j += 4) {
      const __m256d x0 = _mm256_loadu_pd(a + j), x1 = _mm256_loadu_pd(a + j + l);
      _mm256_storeu_pd(a + j, out(_mm256_add_pd(x0, x1)));
      _mm256_storeu_pd(a + j + l, out(_mm256_sub_pd(x0, x1)));
    }
  }
}

// Both split passes walk j up from 2 and k = n - j down, two of each at a time; the odd one
// left at the middle is done alone (its lane 1 is neither read back nor stored).
template <bool kBackward>
void Split(int n, double* a, int nc, const double* t) noexcept {
  const int m = n / 2;
  const int ks = 2 * nc / m;
  const double sign = kBackward ? -1.0 : 1.0;
  int j = 2;
  // For n = 16, m is 8: j = 2 takes 2 and 4 with 14 and 12, then 6 is left for the scalar loop
  // with k = 10. From n = 8 on the n/4 - 1 pairs are odd in number, so exactly one is left.
  for (; j + 2 < m; j += 4) {
    const int k = n - j;
    const int kk0 = (j / 2) * ks, kk1 = kk0 + ks;
    const Twiddles wk = Prepare(Pair(0.5 - t[nc - kk0], sign * t[kk0], 0.5 - t[nc - kk1], sign * t[kk1]));
    const __m256d aj = _mm256_loadu_pd(a + j);
    // Loaded upwards from k - 2, the lanes hold the partners of j + 2 and j in that order;
    // swapping puts each opposite its own, and the results are swapped back before the store.
    const __m256d ak = SwapLanes(_mm256_loadu_pd(a + k - 2));
    const __m256d y = Mul(_mm256_sub_pd(aj, Conj(ak)), wk);
    if (kBackward) {
      _mm256_storeu_pd(a + j, Conj(_mm256_sub_pd(aj, y)));
      _mm256_storeu_pd(a + k - 2, SwapLanes(_mm256_add_pd(Conj(ak), y)));
    } else {
      _mm256_storeu_pd(a + j, _mm256_sub_pd(aj, y));
      _mm256_storeu_pd(a + k - 2, SwapLanes(_mm256_add_pd(ak, Conj(y))));
    }
  }
  for (; j < m; j += 2) {
    const int k = n - j;
    const int kk = (j / 2) * ks;
    const double wkr = 0.5 - t[nc - kk], wki = sign * t[kk];
    // This is aj - conj(ak), hence the sum of the imaginary parts.
    const double xr = a[j] - a[k], xi = a[j + 1] + a[k + 1];
    const double yr = wkr * xr - wki * xi, yi = wkr * xi + wki * xr;
    if (kBackward) {
      a[j] -= yr;
      // The imaginary part of conj(aj - y); the backward pass leaves its values conjugated for the
      // stages that follow.
      a[j + 1] = yi - a[j + 1];
      a[k] += yr;
      a[k + 1] = yi - a[k + 1];
    } else {
      a[j] -= yr;
      a[j + 1] -= yi;
      a[k] += yr;
      a[k + 1] -= yi;
    }
  }
}

void SplitForward(int n, double* a, int nc, const double* t) noexcept { Split<false>(n, a, nc, t); }

void SplitBackward(int n, double* a, int nc, const double* t) noexcept {
  // Split reaches neither the first nor the middle value, so negating their imaginary parts here
  // and after it completes the conjugation of the array.
  a[1] = -a[1];
  Split<true>(n, a, nc, t);
  a[n / 2 + 1] = -a[n / 2 + 1];
}

}  // namespace realdftwide
#endif
