/*
 * Runs the FFT's combine passes with two butterflies per step, using AVX2 and FMA, and compiles to
 * nothing where the build does not enable both. Each pass walks k in pairs and differs from the
 * others only in where a pair's twiddles come from: directly from the table, or for the upper half
 * of a long pass from its mirror. The arithmetic matches the one-at-a-time butterflies in
 * ComplexFft.cpp, so both must keep the same data order and signs.
 */
#include "framework/dsp/ComplexFftWide.h"

#include "framework/dsp/FftTables.h"

#if defined(__AVX2__) && defined(__FMA__)
#include <immintrin.h>

namespace fftwide {
namespace {

// Two complex values [z0, z1] per register.
struct Twiddles {
  __m256d re;  // (wr0, wr0, wr1, wr1)
  __m256d im;  // (wi0, wi0, wi1, wi1)
};

inline Twiddles Prepare(__m256d w) noexcept { return {_mm256_movedup_pd(w), _mm256_permute_pd(w, 0xF)}; }
inline __m256d SwapParts(__m256d z) noexcept { return _mm256_permute_pd(z, 0x5); }
inline __m256d Mul(__m256d z, Twiddles w) noexcept {
  // fmaddsub subtracts in the even lanes and adds in the odd ones: (zr wr - zi wi, zi wr + zr wi).
  return _mm256_fmaddsub_pd(z, w.re, _mm256_mul_pd(SwapParts(z), w.im));
}
inline __m256d MulConj(__m256d z, Twiddles w) noexcept {
  // The opposite signs give the product with the conjugate: (zr wr + zi wi, zi wr - zr wi).
  return _mm256_fmsubadd_pd(z, w.re, _mm256_mul_pd(SwapParts(z), w.im));
}
inline __m256d MulI(__m256d z) noexcept {
  // set_pd lists the highest lane first, so the -0.0 masks fall on the real lanes: (zr, zi)
  // becomes (-zi, zr).
  return _mm256_xor_pd(SwapParts(z), _mm256_set_pd(0.0, -0.0, 0.0, -0.0));
}

inline void Forward(double* a, int q, Twiddles w) noexcept {
  const __m256d x0 = _mm256_loadu_pd(a), x1 = _mm256_loadu_pd(a + 2 * q);
  const __m256d x2 = _mm256_loadu_pd(a + 4 * q), x3 = _mm256_loadu_pd(a + 6 * q);
  const __m256d u = _mm256_sub_pd(x0, x2);
  const __m256d iv = MulI(_mm256_sub_pd(x1, x3));
  _mm256_storeu_pd(a, _mm256_add_pd(x0, x2));
  _mm256_storeu_pd(a + 2 * q, _mm256_add_pd(x1, x3));
  _mm256_storeu_pd(a + 4 * q, Mul(_mm256_add_pd(u, iv), w));
  _mm256_storeu_pd(a + 6 * q, MulConj(_mm256_sub_pd(u, iv), w));
}

inline void Inverse(double* a, int q, Twiddles w) noexcept {
  const __m256d x0 = _mm256_loadu_pd(a), x1 = _mm256_loadu_pd(a + 2 * q);
  const __m256d t2 = MulConj(_mm256_loadu_pd(a + 4 * q), w);
  const __m256d t3 = Mul(_mm256_loadu_pd(a + 6 * q), w);
  const __m256d s = _mm256_add_pd(t2, t3);
  const __m256d d = MulI(_mm256_sub_pd(t2, t3));
  _mm256_storeu_pd(a, _mm256_add_pd(x0, s));
  _mm256_storeu_pd(a + 4 * q, _mm256_sub_pd(x0, s));
  _mm256_storeu_pd(a + 2 * q, _mm256_sub_pd(x1, d));
  _mm256_storeu_pd(a + 6 * q, _mm256_add_pd(x1, d));
}

// Twiddles of the pair (k, k + 1) from a table that holds k = 1 .. entries, cosine first.
inline __m256d FirstPair(const double* table) noexcept { return _mm256_set_pd(table[1], table[0], 0.0, 1.0); }
inline __m256d Pair(const double* table, int k) noexcept { return _mm256_loadu_pd(table + 2 * (k - 1)); }
// Pair (k, k + 1) of the second half of a long pass: w(j) = swap(t(q - j)).
inline __m256d MirroredPair(const double* table, int q, int k) noexcept {
  // Loads entries q - k - 1 and q - k, and 0x1B reverses the four lanes, which exchanges both the
  // entries and their parts. With q = 16 and k = 10 it reads t(5) and t(6) and yields w(10) and
  // w(11).
  return _mm256_permute4x64_pd(_mm256_loadu_pd(table + 2 * (q - k - 2)), 0x1B);
}
// Pair (n, n + 1) of a long pass: the eighth (c, c), then swap(t(n - 1)).
inline __m256d MiddlePair(const double* table, int n) noexcept {
  const double* t = table + 2 * (n - 2);
  return _mm256_set_pd(t[0], t[1], kFftCosQuarterPi, kFftCosQuarterPi);
}

}  // namespace

void ForwardPass(double* a, int n, const double* table) noexcept {
  const int q = 2 * n;
  Forward(a, q, Prepare(FirstPair(table)));
  // q is even, so the last pair is (q - 2, q - 1) and no single butterfly is left over.
  for (int k = 2; k < q; k += 2) Forward(a + 2 * k, q, Prepare(Pair(table, k)));
}

void InversePass(double* a, int n, const double* table) noexcept {
  const int q = 2 * n;
  Inverse(a, q, Prepare(FirstPair(table)));
  for (int k = 2; k < q; k += 2) Inverse(a + 2 * k, q, Prepare(Pair(table, k)));
}

void ForwardPassLong(double* a, int n, const double* table) noexcept {
  const int q = 2 * n;
  Forward(a, q, Prepare(FirstPair(table)));
  // n must be even for the pairs to end exactly at n. With n = 4 the pass runs (0, 1), (2, 3), the
  // middle pair (4, 5) and the mirrored (6, 7), and reads no entry beyond t(n - 1).
  for (int k = 2; k < n; k += 2) Forward(a + 2 * k, q, Prepare(Pair(table, k)));
  Forward(a + 2 * n, q, Prepare(MiddlePair(table, n)));
  for (int k = n + 2; k < q; k += 2) Forward(a + 2 * k, q, Prepare(MirroredPair(table, q, k)));
}

void InversePassLong(double* a, int n, const double* table) noexcept {
  const int q = 2 * n;
  Inverse(a, q, Prepare(FirstPair(table)));
  for (int k = 2; k < n; k += 2) Inverse(a + 2 * k, q, Prepare(Pair(table, k)));
  // Kept apart because w(n) is its own mirror and comes from the constant, not from the table.
  Inverse(a + 2 * n, q, Prepare(MiddlePair(table, n)));
  for (int k = n + 2; k < q; k += 2) Inverse(a + 2 * k, q, Prepare(MirroredPair(table, q, k)));
}

}  // namespace fftwide
#endif
