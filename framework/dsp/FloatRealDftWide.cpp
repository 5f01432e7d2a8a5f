#include "framework/dsp/FloatRealDftPasses.h"

#if defined(__AVX2__) && defined(__FMA__)
#include <immintrin.h>

#include <algorithm>
#include <limits>

namespace floatdftwide {
namespace {

using V = __m256;

inline V Load(const float* p) noexcept { return _mm256_loadu_ps(p); }
inline void Store(float* p, V v) noexcept { _mm256_storeu_ps(p, v); }
inline V Reverse(V v) noexcept { return _mm256_permutevar8x32_ps(v, _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0)); }
inline V Negate(V v) noexcept { return _mm256_xor_ps(v, _mm256_set1_ps(-0.0f)); }

// The outputs of eight butterflies of stride s < 8 into the 16 floats at `to`: for each butterfly
// p its s sums, then its s products.
template <int S>
inline void StoreRuns(float* to, V sums, V products) noexcept {
  V first, second;
  if constexpr (S == 1) {
    first = _mm256_unpacklo_ps(sums, products);
    second = _mm256_unpackhi_ps(sums, products);
  } else if constexpr (S == 2) {
    first = _mm256_castpd_ps(_mm256_unpacklo_pd(_mm256_castps_pd(sums), _mm256_castps_pd(products)));
    second = _mm256_castpd_ps(_mm256_unpackhi_pd(_mm256_castps_pd(sums), _mm256_castps_pd(products)));
  } else {
    first = sums;
    second = products;
  }
  Store(to, _mm256_permute2f128_ps(first, second, 0x20));
  Store(to + 8, _mm256_permute2f128_ps(first, second, 0x31));
}

// The roots of eight butterflies of stride S from the roots at their own indices: each run of S
// shares the root of its first.
template <int S>
inline V SpreadRoots(V roots) noexcept {
  if constexpr (S == 1) return roots;
  else if constexpr (S == 2) return _mm256_moveldup_ps(roots);
  else return _mm256_permute_ps(roots, 0);
}

template <int S>
void ShortStage(const Tables& t, bool inverse, const float* from, float* to) noexcept {
  const int m = t.m, half = m / 2;
  for (int i = 0; i < half; i += 8) {
    const V ar = Load(from + i), ai = Load(from + m + i);
    const V br = Load(from + i + half), bi = Load(from + m + i + half);
    const V dr = _mm256_sub_ps(ar, br), di = _mm256_sub_ps(ai, bi);
    const V wr = SpreadRoots<S>(Load(t.rootRe + i));
    V wi = SpreadRoots<S>(Load(t.rootIm + i));
    if (inverse) wi = Negate(wi);
    StoreRuns<S>(to + 2 * i, _mm256_add_ps(ar, br), _mm256_fmsub_ps(dr, wr, _mm256_mul_ps(di, wi)));
    StoreRuns<S>(to + m + 2 * i, _mm256_add_ps(ai, bi), _mm256_fmadd_ps(dr, wi, _mm256_mul_ps(di, wr)));
  }
}

struct Complex {
  V re, im;
};

// Where a stage puts its outputs, eight complex points from index on. Into split arrays, as
// every stage but an inverse's last writes them:
struct SplitPoints {
  float* to;
  int m;
  void Put(int index, Complex z) const noexcept {
    Store(to + index, z.re);
    Store(to + m + index, z.im);
  }
};

// The sixteen samples of eight points of the real signal they interleave into (x_2j = re_j,
// x_2j+1 = im_j), in two vectors.
inline void Interleaved(Complex z, V& first, V& second) noexcept {
  const V low = _mm256_unpacklo_ps(z.re, z.im), high = _mm256_unpackhi_ps(z.re, z.im);
  first = _mm256_permute2f128_ps(low, high, 0x20);
  second = _mm256_permute2f128_ps(low, high, 0x31);
}

// Straight into that signal, for an inverse's last stage: a pass over it saved.
struct SignalPoints {
  float* x;
  void Put(int index, Complex z) const noexcept {
    V first, second;
    Interleaved(z, first, second);
    Store(x + 2 * index, first);
    Store(x + 2 * index + 8, second);
  }
};

// The same signal overlapped and added as a convolver takes it: the samples below h summed in
// double with the tail's into out, those from h on the new tail. A butterfly reads a tail sample
// at an earlier output than the one that overwrites it, so the order holds.
struct OverlapAddPoints {
  float* tail;
  double* out;
  int h;
  void Put(int index, Complex z) const noexcept {
    V samples[2];
    Interleaved(z, samples[0], samples[1]);
    const int at = 2 * index;
    if (at >= h) {
      Store(tail + at - h, samples[0]);
      Store(tail + at - h + 8, samples[1]);
      return;
    }
    for (int half = 0; half < 2; ++half)
      for (int quarter = 0; quarter < 2; ++quarter) {
        const int k = at + 8 * half + 4 * quarter;
        const __m128 part = quarter ? _mm256_extractf128_ps(samples[half], 1) : _mm256_castps256_ps128(samples[half]);
        _mm256_storeu_pd(out + k, _mm256_add_pd(_mm256_cvtps_pd(part), _mm256_cvtps_pd(_mm_loadu_ps(tail + k))));
      }
  }
};

template <typename Points>
void LongStage(const Tables& t, int s, bool inverse, const float* from, Points to) noexcept {
  const int m = t.m, half = m / 2;
  for (int base = 0; base < half; base += s) {
    const V wr = _mm256_set1_ps(t.rootRe[base]);
    const V wi = _mm256_set1_ps(inverse ? -t.rootIm[base] : t.rootIm[base]);
    const int out = 2 * base;
    for (int q = 0; q < s; q += 8) {
      const int i = base + q;
      const V ar = Load(from + i), ai = Load(from + m + i);
      const V br = Load(from + i + half), bi = Load(from + m + i + half);
      const V dr = _mm256_sub_ps(ar, br), di = _mm256_sub_ps(ai, bi);
      to.Put(out + q, {_mm256_add_ps(ar, br), _mm256_add_ps(ai, bi)});
      to.Put(out + s + q, {_mm256_fmsub_ps(dr, wr, _mm256_mul_ps(di, wi)), _mm256_fmadd_ps(dr, wi, _mm256_mul_ps(di, wr))});
    }
  }
}

inline Complex Turn(Complex z, V wr, V wi) noexcept {
  return {_mm256_fmsub_ps(z.re, wr, _mm256_mul_ps(z.im, wi)), _mm256_fmadd_ps(z.re, wi, _mm256_mul_ps(z.im, wr))};
}

// 1/sqrt(2), the parts of the eighth roots of unity.
constexpr float kHalfRoot = 0.70710678118654752f;

// z turned by -i (forward) or +i (inverse).
template <bool Inverse>
inline Complex Quarter(Complex z) noexcept {
  if constexpr (Inverse)
    return {Negate(z.im), z.re};
  else
    return {z.im, Negate(z.re)};
}

// z turned by e^(-i pi / 4) (forward) or e^(+i pi / 4) (inverse).
template <bool Inverse>
inline Complex Eighth(Complex z) noexcept {
  const V c = _mm256_set1_ps(kHalfRoot);
  if constexpr (Inverse)
    return {_mm256_mul_ps(c, _mm256_sub_ps(z.re, z.im)), _mm256_mul_ps(c, _mm256_add_ps(z.re, z.im))};
  else
    return {_mm256_mul_ps(c, _mm256_add_ps(z.re, z.im)), _mm256_mul_ps(c, _mm256_sub_ps(z.im, z.re))};
}

// z turned by e^(-3 i pi / 4) (forward) or e^(+3 i pi / 4) (inverse).
template <bool Inverse>
inline Complex ThreeEighths(Complex z) noexcept {
  const V c = _mm256_set1_ps(kHalfRoot);
  const V sum = _mm256_add_ps(z.re, z.im);
  if constexpr (Inverse)
    return {Negate(_mm256_mul_ps(c, sum)), _mm256_mul_ps(c, _mm256_sub_ps(z.re, z.im))};
  else
    return {_mm256_mul_ps(c, _mm256_sub_ps(z.im, z.re)), Negate(_mm256_mul_ps(c, sum))};
}

inline Complex Add(Complex a, Complex b) noexcept { return {_mm256_add_ps(a.re, b.re), _mm256_add_ps(a.im, b.im)}; }
inline Complex Sub(Complex a, Complex b) noexcept { return {_mm256_sub_ps(a.re, b.re), _mm256_sub_ps(a.im, b.im)}; }

// The eight-point DFT of a[0..7], lane by lane, in place: two four-point DFTs of the sums and
// the turned differences of the halves. With UpperZero a[4..7] are taken as zero and not read.
// Inlined by force: out of line its sixteen vectors would pass through memory.
template <bool Inverse, bool UpperZero = false>
[[gnu::always_inline]] inline void EightPoint(Complex* a) noexcept {
  Complex even[4], odd[4];
  if constexpr (UpperZero) {
#pragma GCC unroll 8
    for (int k = 0; k < 4; ++k) even[k] = a[k];
    odd[0] = a[0];
    odd[1] = Eighth<Inverse>(a[1]);
    odd[2] = Quarter<Inverse>(a[2]);
    odd[3] = ThreeEighths<Inverse>(a[3]);
  } else {
#pragma GCC unroll 8
    for (int k = 0; k < 4; ++k) even[k] = Add(a[k], a[k + 4]);
    odd[0] = Sub(a[0], a[4]);
    odd[1] = Eighth<Inverse>(Sub(a[1], a[5]));
    odd[2] = Quarter<Inverse>(Sub(a[2], a[6]));
    odd[3] = ThreeEighths<Inverse>(Sub(a[3], a[7]));
  }
#pragma GCC unroll 8
  for (int parity = 0; parity < 2; ++parity) {
    const Complex* x = parity ? odd : even;
    const Complex t0 = Add(x[0], x[2]), t1 = Sub(x[0], x[2]);
    const Complex t2 = Add(x[1], x[3]), t3 = Quarter<Inverse>(Sub(x[1], x[3]));
    a[parity] = Add(t0, t2);
    a[parity + 2] = Add(t1, t3);
    a[parity + 4] = Sub(t0, t2);
    a[parity + 6] = Sub(t1, t3);
  }
}

// Rows r[0..7] of an 8 x 8 block into its columns.
inline void Transpose(V* r) noexcept {
  V t[8], u[8];
#pragma GCC unroll 8
  for (int k = 0; k < 8; k += 2) {
    t[k] = _mm256_unpacklo_ps(r[k], r[k + 1]);
    t[k + 1] = _mm256_unpackhi_ps(r[k], r[k + 1]);
  }
#pragma GCC unroll 8
  for (int k = 0; k < 8; k += 4) {
    u[k] = _mm256_shuffle_ps(t[k], t[k + 2], 0x44);
    u[k + 1] = _mm256_shuffle_ps(t[k], t[k + 2], 0xEE);
    u[k + 2] = _mm256_shuffle_ps(t[k + 1], t[k + 3], 0x44);
    u[k + 3] = _mm256_shuffle_ps(t[k + 1], t[k + 3], 0xEE);
  }
#pragma GCC unroll 8
  for (int k = 0; k < 4; ++k) {
    r[k] = _mm256_permute2f128_ps(u[k], u[k + 4], 0x20);
    r[k + 4] = _mm256_permute2f128_ps(u[k], u[k + 4], 0x31);
  }
}

// The first radix-8 stage (stride 1): butterfly i reads points i + k m/8 and writes 8 i + j, its
// output j turned by the root j i. Eight butterflies a vector, their outputs transposed into
// runs. From the real signal the points come straight from it (z_j = x_2j + i x_2j+1), which
// saves the pass that would split it; from a zero-padded one the upper half of the points is
// zero, neither read nor added.
template <bool Inverse, FirstInput Input>
void FirstStage8(const Tables& t, const float* from, float* to) noexcept {
  constexpr bool kInterleaved = Input != FirstInput::kSplit;
  constexpr bool kUpperZero = Input == FirstInput::kPaddedSignal;
  const int m = t.m, eighth = m / 8;
  const float* roots = t.firstRoots;
  for (int i = 0; i < eighth; i += 8, roots += 14 * 8) {
    Complex a[8];
#pragma GCC unroll 8
    for (int k = 0; k < (kUpperZero ? 4 : 8); ++k) {
      const int p = i + k * eighth;
      if constexpr (kInterleaved) {
        const V v0 = Load(from + 2 * p), v1 = Load(from + 2 * p + 8);
        const V even = _mm256_shuffle_ps(v0, v1, 0x88), odd = _mm256_shuffle_ps(v0, v1, 0xDD);
        a[k] = {_mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(even), 0xD8)),
                _mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(odd), 0xD8))};
      } else {
        a[k] = {Load(from + p), Load(from + m + p)};
      }
    }
    EightPoint<Inverse, kUpperZero>(a);
    V re[8], im[8];
    re[0] = a[0].re;
    im[0] = a[0].im;
#pragma GCC unroll 8
    for (int j = 1; j < 8; ++j) {
      const V wr = Load(roots + 16 * (j - 1));
      const V wi = Inverse ? Negate(Load(roots + 16 * (j - 1) + 8)) : Load(roots + 16 * (j - 1) + 8);
      const Complex y = Turn(a[j], wr, wi);
      re[j] = y.re;
      im[j] = y.im;
    }
    Transpose(re);
    Transpose(im);
#pragma GCC unroll 8
    for (int l = 0; l < 8; ++l) {
      Store(to + 8 * (i + l), re[l]);
      Store(to + m + 8 * (i + l), im[l]);
    }
  }
}

// A radix-8 stage of stride s >= 8 (8 s <= m): butterflies of one root run whole vectors.
template <bool Inverse, typename Points>
void LongStage8(const Tables& t, int s, const float* from, Points to) noexcept {
  const int m = t.m, eighth = m / 8;
  for (int base = 0; base < eighth; base += s) {
    // Broadcast at each use, from memory: fourteen vectors held would crowd out the butterfly's.
    float wr[7], wi[7];
    for (int j = 0; j < 7; ++j) {
      wr[j] = t.rootRe[(j + 1) * base];
      wi[j] = Inverse ? -t.rootIm[(j + 1) * base] : t.rootIm[(j + 1) * base];
    }
    const int out = 8 * base;
    for (int q = 0; q < s; q += 8) {
      const float* re = from + base + q;
      Complex a[8];
#pragma GCC unroll 8
      for (int k = 0; k < 8; ++k) a[k] = {Load(re + k * eighth), Load(re + m + k * eighth)};
      EightPoint<Inverse>(a);
      to.Put(out + q, a[0]);
#pragma GCC unroll 8
      for (int j = 1; j < 8; ++j)
        to.Put(out + j * s + q, base ? Turn(a[j], _mm256_broadcast_ss(wr + j - 1), _mm256_broadcast_ss(wi + j - 1)) : a[j]);
    }
  }
}

template <typename Points>
void RadixFourStage(const Tables& t, int s, bool inverse, const float* from, Points to) noexcept {
  const int m = t.m, quarter = m / 4;
  const float sign = inverse ? -1.0f : 1.0f;
  const V turn = _mm256_set1_ps(sign);
  for (int base = 0; base < quarter; base += s) {
    V wr[3], wi[3];
    for (int j = 0; j < 3; ++j) {
      wr[j] = _mm256_set1_ps(t.rootRe[(j + 1) * base]);
      wi[j] = _mm256_set1_ps(sign * t.rootIm[(j + 1) * base]);
    }
    const int out = 4 * base;
    for (int q = 0; q < s; q += 8) {
      const float* re = from + base + q;
      const float* im = re + m;
      const V a0r = Load(re), a1r = Load(re + quarter), a2r = Load(re + 2 * quarter), a3r = Load(re + 3 * quarter);
      const V a0i = Load(im), a1i = Load(im + quarter), a2i = Load(im + 2 * quarter), a3i = Load(im + 3 * quarter);
      const V t0r = _mm256_add_ps(a0r, a2r), t0i = _mm256_add_ps(a0i, a2i);
      const V t1r = _mm256_sub_ps(a0r, a2r), t1i = _mm256_sub_ps(a0i, a2i);
      const V t2r = _mm256_add_ps(a1r, a3r), t2i = _mm256_add_ps(a1i, a3i);
      // (a1 - a3) turned by -i forward, +i inverse.
      const V t3r = _mm256_mul_ps(turn, _mm256_sub_ps(a1i, a3i));
      const V t3i = _mm256_mul_ps(turn, _mm256_sub_ps(a3r, a1r));
      to.Put(out + q, {_mm256_add_ps(t0r, t2r), _mm256_add_ps(t0i, t2i)});
      const Complex y1 = Turn({_mm256_add_ps(t1r, t3r), _mm256_add_ps(t1i, t3i)}, wr[0], wi[0]);
      const Complex y2 = Turn({_mm256_sub_ps(t0r, t2r), _mm256_sub_ps(t0i, t2i)}, wr[1], wi[1]);
      const Complex y3 = Turn({_mm256_sub_ps(t1r, t3r), _mm256_sub_ps(t1i, t3i)}, wr[2], wi[2]);
      to.Put(out + s + q, y1);
      to.Put(out + 2 * s + q, y2);
      to.Put(out + 3 * s + q, y3);
    }
  }
}

// The last stage of an inverse (s = m / radix) into wherever its points go.
template <typename Points>
void FinalStage(const Tables& t, int s, int radix, const float* from, Points to) noexcept {
  if (radix == 8) return LongStage8<true>(t, s, from, to);
  if (radix == 4) return RadixFourStage(t, s, true, from, to);
  LongStage(t, s, true, from, to);
}

}  // namespace

void Stage4(const Tables& t, int s, bool inverse, const float* from, float* to) noexcept {
  RadixFourStage(t, s, inverse, from, SplitPoints{to, t.m});
}

void Deinterleave(const Tables& t, const float* x, float* z, int samples) noexcept {
  const int points = samples / 2;
  std::fill(z + points, z + t.m, 0.0f);
  std::fill(z + t.m + points, z + 2 * t.m, 0.0f);
  for (int j = 0; j < points; j += 8) {
    const V v0 = Load(x + 2 * j), v1 = Load(x + 2 * j + 8);
    const V even = _mm256_shuffle_ps(v0, v1, 0x88), odd = _mm256_shuffle_ps(v0, v1, 0xDD);
    Store(z + j, _mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(even), 0xD8)));
    Store(z + t.m + j, _mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(odd), 0xD8)));
  }
}

void Interleave(const Tables& t, const float* z, float* x) noexcept {
  for (int j = 0; j < t.m; j += 8) {
    const V re = Load(z + j), im = Load(z + t.m + j);
    const V low = _mm256_unpacklo_ps(re, im), high = _mm256_unpackhi_ps(re, im);
    Store(x + 2 * j, _mm256_permute2f128_ps(low, high, 0x20));
    Store(x + 2 * j + 8, _mm256_permute2f128_ps(low, high, 0x31));
  }
}

void FirstStage8(const Tables& t, bool inverse, FirstInput input, const float* from, float* to) noexcept {
  // The inverse runs from the split pass's output only.
  if (inverse) return FirstStage8<true, FirstInput::kSplit>(t, from, to);
  switch (input) {
    case FirstInput::kSplit:
      return FirstStage8<false, FirstInput::kSplit>(t, from, to);
    case FirstInput::kSignal:
      return FirstStage8<false, FirstInput::kSignal>(t, from, to);
    case FirstInput::kPaddedSignal:
      return FirstStage8<false, FirstInput::kPaddedSignal>(t, from, to);
  }
}

void Stage8(const Tables& t, int s, bool inverse, const float* from, float* to) noexcept {
  const SplitPoints points{to, t.m};
  inverse ? LongStage8<true>(t, s, from, points) : LongStage8<false>(t, s, from, points);
}

void LastInverseStage(const Tables& t, int s, int radix, const float* from, float* x) noexcept {
  FinalStage(t, s, radix, from, SignalPoints{x});
}

void LastOverlapAddStage(const Tables& t, int s, int radix, const float* from, float* tail, double* out) noexcept {
  FinalStage(t, s, radix, from, OverlapAddPoints{tail, out, t.m});
}

void Stage(const Tables& t, int s, bool inverse, const float* from, float* to) noexcept {
  if (s == 1) return ShortStage<1>(t, inverse, from, to);
  if (s == 2) return ShortStage<2>(t, inverse, from, to);
  if (s == 4) return ShortStage<4>(t, inverse, from, to);
  LongStage(t, s, inverse, from, SplitPoints{to, t.m});
}

// Bin k pairs with bin m - k: the partners of eight bins are eight bins read backwards.
void SplitForward(const Tables& t, const float* z, float* spectrum) noexcept {
  const int m = t.m;
  floatdft::SplitForward(t, z, spectrum, 0, 8);
  const V half = _mm256_set1_ps(0.5f);
  for (int k = 8; k < m; k += 8) {
    const int c = m - k - 7;
    const V zr = Load(z + k), zi = Load(z + m + k);
    const V cr = Reverse(Load(z + c)), ci = Reverse(Load(z + m + c));
    const V er = _mm256_add_ps(zr, cr), ei = _mm256_sub_ps(zi, ci);
    const V dr = _mm256_sub_ps(zr, cr), di = _mm256_add_ps(zi, ci);
    const V wr = Load(t.splitRe + k), wi = Load(t.splitIm + k);
    Store(spectrum + k, _mm256_mul_ps(half, _mm256_fmadd_ps(wr, di, _mm256_fmadd_ps(wi, dr, er))));
    Store(spectrum + m + k, _mm256_mul_ps(half, _mm256_fmadd_ps(wi, di, _mm256_fnmadd_ps(wr, dr, ei))));
  }
}

namespace {

// The bins a split inverse reads: those of a spectrum, or those of the product Multiply would give
// of two spectra, each lane by the same operations, so that the product need not be stored.
struct SpectrumBins {
  const float* s;
  int m;
  V Re(int k) const noexcept { return Load(s + k); }
  V Im(int k) const noexcept { return Load(s + m + k); }
};

struct ProductBins {
  const float *a, *b;
  int m;
  V Re(int k) const noexcept {
    return _mm256_fmsub_ps(Load(a + k), Load(b + k), _mm256_mul_ps(Load(a + m + k), Load(b + m + k)));
  }
  V Im(int k) const noexcept {
    return _mm256_fmadd_ps(Load(a + k), Load(b + m + k), _mm256_mul_ps(Load(a + m + k), Load(b + k)));
  }
};

template <typename Bins>
void SplitInverseBins(const Tables& t, const Bins& bins, float* z) noexcept {
  const int m = t.m;
  for (int k = 8; k < m; k += 8) {
    const int c = m - k - 7;
    const V sr = bins.Re(k), si = bins.Im(k);
    const V cr = Reverse(bins.Re(c)), ci = Reverse(bins.Im(c));
    const V er = _mm256_add_ps(sr, cr), ei = _mm256_sub_ps(si, ci);
    const V dr = _mm256_sub_ps(sr, cr), di = _mm256_add_ps(si, ci);
    const V wr = Load(t.splitRe + k), wi = Load(t.splitIm + k);
    Store(z + k, _mm256_fmadd_ps(dr, wi, _mm256_fnmadd_ps(di, wr, er)));
    Store(z + m + k, _mm256_fmadd_ps(di, wi, _mm256_fmadd_ps(dr, wr, ei)));
  }
}

}  // namespace

void SplitInverse(const Tables& t, const float* spectrum, float* z) noexcept {
  floatdft::SplitInverse(t, spectrum, z, 0, 8);
  SplitInverseBins(t, SpectrumBins{spectrum, t.m}, z);
}

void SplitInverseOfProduct(const Tables& t, const float* a, const float* b, float* head, float* z) noexcept {
  const int m = t.m;
  // The first eight bins and their partners go through the plain pass from head, which holds
  // them as Multiply stores them.
  for (int k : {0, m - 8}) {
    const ProductBins bins{a, b, m};
    Store(head + k, bins.Re(k));
    Store(head + m + k, bins.Im(k));
  }
  head[0] = 0.0f + a[0] * b[0];
  head[m] = 0.0f + a[m] * b[m];
  floatdft::SplitInverse(t, head, z, 0, 8);
  SplitInverseBins(t, ProductBins{a, b, m}, z);
}

void MultiplyAdd(float* destination, const float* a, const float* b, int n, bool accumulate) noexcept {
  const int m = n / 2;
  // Bin 0 carries the two real end bins; the vector loop treats it as complex and is put right.
  const float first = (accumulate ? destination[0] : 0.0f) + a[0] * b[0];
  const float last = (accumulate ? destination[m] : 0.0f) + a[m] * b[m];
  for (int k = 0; k < m; k += 8) {
    const V ar = Load(a + k), ai = Load(a + m + k);
    const V br = Load(b + k), bi = Load(b + m + k);
    V re = _mm256_fmsub_ps(ar, br, _mm256_mul_ps(ai, bi));
    V im = _mm256_fmadd_ps(ar, bi, _mm256_mul_ps(ai, br));
    if (accumulate) {
      re = _mm256_add_ps(Load(destination + k), re);
      im = _mm256_add_ps(Load(destination + m + k), im);
    }
    Store(destination + k, re);
    Store(destination + m + k, im);
  }
  destination[0] = first;
  destination[m] = last;
}

bool FromDoubles(const double* in, float* out, int n) noexcept {
  const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffff));
  const __m256d least = _mm256_set1_pd(0x1p-54), most = _mm256_set1_pd(std::numeric_limits<double>::max());
  const __m256d audibleFrom = _mm256_set1_pd(1e-12);
  __m256d audible = _mm256_setzero_pd();
  const int whole = n & ~7;
  for (int k = 0; k < whole; k += 8) {
    __m128 halves[2];
    for (int h = 0; h < 2; ++h) {
      const __m256d v = _mm256_loadu_pd(in + k + 4 * h);
      const __m256d size = _mm256_and_pd(v, magnitude);
      // Ordered comparisons: a NaN fails both.
      const __m256d kept = _mm256_and_pd(_mm256_cmp_pd(size, least, _CMP_GE_OQ), _mm256_cmp_pd(size, most, _CMP_LE_OQ));
      audible = _mm256_or_pd(audible, _mm256_and_pd(kept, _mm256_cmp_pd(size, audibleFrom, _CMP_GT_OQ)));
      halves[h] = _mm256_cvtpd_ps(_mm256_and_pd(v, kept));
    }
    Store(out + k, _mm256_set_m128(halves[1], halves[0]));
  }
  const bool rest = floatdft::FromDoubles(in + whole, out + whole, n - whole);
  return _mm256_movemask_pd(audible) != 0 || rest;
}

namespace {

inline __m256d LoadDoubles(const double* p) noexcept { return _mm256_loadu_pd(p); }
inline __m256d LoadDoubles(const float* p) noexcept { return _mm256_cvtps_pd(_mm_loadu_ps(p)); }

template <typename Add>
void ToDoublesAdding(const float* x, const Add* add, double* out, int n) noexcept {
  const int whole = n & ~3;
  for (int k = 0; k < whole; k += 4) {
    const __m256d v = LoadDoubles(x + k);
    _mm256_storeu_pd(out + k, add ? _mm256_add_pd(v, LoadDoubles(add + k)) : v);
  }
  for (int k = whole; k < n; ++k) out[k] = add ? double(x[k]) + double(add[k]) : double(x[k]);
}

}  // namespace

void ToDoubles(const float* x, const double* add, double* out, int n) noexcept { ToDoublesAdding(x, add, out, n); }
void SumToDoubles(const float* x, const float* add, double* out, int n) noexcept { ToDoublesAdding(x, add, out, n); }

}  // namespace floatdftwide

#endif
