/*
 * Treats n real samples as n/2 complex values, transforms those in radix-4 stages with a radix-4
 * or radix-2 finish, and converts between the half-length spectrum and the real signal's bins in a
 * split pass. Forward runs reorder, stages, split. Backward undoes the split first, then reorders
 * and runs the same stages with the same twiddles, conjugating before and after them to reverse
 * the direction. On x86 a run-time check sends the stages and the split to the wide versions.
 */
#include "framework/dsp/PackedRealDft.h"

#include <cmath>
#include <numbers>

#include "framework/dsp/ComplexVector.h"
#include "framework/dsp/PackedRealDftWide.h"
#include "framework/core/WideInstructions.h"

namespace {

using cvec::Load;
using cvec::Store;
using cvec::Twiddle;
using cvec::V;

inline void SwapPairs(double* a, int j, int k) noexcept {
  const V x = Load(a + j);
  Store(a + j, Load(a + k));
  Store(a + k, x);
}

// One radix-4 butterfly over the values l doubles apart.
inline void Butterfly(double* p, int l, Twiddle w1, Twiddle w2, Twiddle w3) noexcept {
  const V u0 = Load(p), u1 = Load(p + l), u2 = Load(p + 2 * l), u3 = Load(p + 3 * l);
  // The input is bit-reversed, so in the first stage u0 and u1 are half the length apart in the
  // original order; that makes them the pair to add and subtract.
  const V x0 = u0 + u1, x1 = u0 - u1, x2 = u2 + u3;
  const V ix3 = cvec::MulI(u2 - u3);
  Store(p, x0 + x2);
  Store(p + 2 * l, cvec::Mul(x0 - x2, w2));
  Store(p + l, cvec::Mul(x1 + ix3, w1));
  Store(p + 3 * l, cvec::Mul(x1 - ix3, w3));
}

inline void Butterfly(double* p, int l) noexcept {
  const V u0 = Load(p), u1 = Load(p + l), u2 = Load(p + 2 * l), u3 = Load(p + 3 * l);
  const V x0 = u0 + u1, x1 = u0 - u1, x2 = u2 + u3;
  const V ix3 = cvec::MulI(u2 - u3);
  Store(p, x0 + x2);
  Store(p + 2 * l, x0 - x2);
  Store(p + l, x1 + ix3);
  Store(p + 3 * l, x1 - ix3);
}

// A radix-4 stage of quarter-length l over blocks of 8 l doubles, each two groups of 4 l.
void RadixFourStage(int n, int l, double* a, const double* w) noexcept {
  const int group = 4 * l;
  for (int j = 0; j < l; j += 2) Butterfly(a + j, l);
  for (int block = 0, m = 0; block < n; block += 2 * group, ++m) {
    const double w2r = w[2 * m], w2i = w[2 * m + 1];
    if (block > 0) {
      const double w1r = w[4 * m], w1i = w[4 * m + 1];
      const Twiddle t1 = cvec::Prepare(V{w1r, w1i});
      const Twiddle t2 = cvec::Prepare(V{w2r, w2i});
      // W3 needs no table: with W2 = W1 squared, cos 3x = cos x - 2 sin 2x sin x and sin 3x = 2
      // sin 2x cos x - sin x.
      const Twiddle t3 = cvec::Prepare(V{w1r - 2 * w2i * w1i, 2 * w2i * w1r - w1i});
      for (int j = block; j < block + l; j += 2) Butterfly(a + j, l, t1, t2, t3);
    }
    const double w1r = w[4 * m + 2], w1i = w[4 * m + 3];
    const Twiddle t1 = cvec::Prepare(V{w1r, w1i});
    // The second group's W2 is i times the first group's. In block 0, W1 = (0.7071, 0.7071) and W2
    // = (0, 1), so W3 = (0.7071 - 1.4142, 1.4142 - 0.7071) = (-0.7071, 0.7071), three eighths of a
    // turn.
    const Twiddle t2 = cvec::Prepare(V{-w2i, w2r});
    const Twiddle t3 = cvec::Prepare(V{w1r - 2 * w2r * w1i, 2 * w2r * w1r - w1i});
    for (int j = block + group; j < block + group + l; j += 2) Butterfly(a + j, l, t1, t2, t3);
  }
}

// The stages before the last one, shared by both directions; returns the last quarter-length.
int EarlyStages(int n, double* a, const double* w) noexcept {
  int l = 2;
  if (n > 8) {
    RealDftFirstStage(n, a, w);
    l = 8;
    // Leaves exactly one stage to do: n = 32 stops at l = 8, a quarter of n, for a radix-4 finish;
    // n = 64 goes on to l = 32, half of n, for a radix-2 finish.
    while (4 * l < n) {
      RealDftMiddleStage(n, l, a, w);
      l *= 4;
    }
  }
  return l;
}

template <bool kConjugate>
void LastStage(int n, int l, double* a) noexcept {
#if defined(__x86_64__) || defined(__i386__)
  // With l = 2, for n of 4 or 8, a register of two complex values would reach into the
  // neighbouring quarter, so those sizes stay below.
  if (l >= 8 && UseWideInstructions()) return realdftwide::LastStage(n, l, a, kConjugate);
#endif
  const auto out = [](V v) { return kConjugate ? cvec::Conj(v) : v; };
  if (4 * l == n) {
    for (int j = 0; j < l; j += 2) {
      double* p = a + j;
      const V u0 = Load(p), u1 = Load(p + l), u2 = Load(p + 2 * l), u3 = Load(p + 3 * l);
      const V x0 = u0 + u1, x1 = u0 - u1, x2 = u2 + u3;
      const V ix3 = cvec::MulI(u2 - u3);
      Store(p, out(x0 + x2));
      Store(p + 2 * l, out(x0 - x2));
      Store(p + l, out(x1 + ix3));
      Store(p + 3 * l, out(x1 - ix3));
    }
  } else {
    for (int j = 0; j < l; j += 2) {
      const V x0 = Load(a + j), x1 = Load(a + j + l);
      Store(a + j, out(x0 + x1));
      Store(a + j + l, out(x0 - x1));
    }
  }
}

}  // namespace

void RealDftMakeTwiddles(int nw, int* ip, double* w) noexcept {
  ip[0] = nw;
  // The split table lies right behind the nw twiddles, so a new nw moves it; a size of 1 makes
  // PackedRealDft rebuild it for any n above 4.
  ip[1] = 1;
  if (nw <= 2) return;
  const int h = nw / 2;
  const double d = (std::numbers::pi / 4) / h;
  w[0] = 1.0;
  w[1] = 0.0;
  w[h] = std::cos(d * h);
  w[h + 1] = w[h];
  if (h <= 2) return;
  for (int j = 2; j < h; j += 2) {
    const double c = std::cos(d * j);
    const double s = std::sin(d * j);
    w[j] = c;
    w[j + 1] = s;
    // The mirrored entry holds the angle pi/2 - d j, so no angle above pi/4 is evaluated.
    w[nw - j] = s;
    w[nw - j + 1] = c;
  }
  // Bit-reversed order lets the stages read the table forward block by block, and makes the start
  // of a large table serve shorter lengths too.
  RealDftBitReverse(nw, ip + 2, w);
}

void RealDftMakeSplitTable(int nc, int* ip, double* t) noexcept {
  ip[1] = nc;
  if (nc <= 1) return;
  const int h = nc / 2;
  const double d = (std::numbers::pi / 4) / h;
  t[0] = std::cos(d * h);
  t[h] = 0.5 * t[0];
  for (int j = 1; j < h; ++j) {
    t[j] = 0.5 * std::cos(d * j);
    t[nc - j] = 0.5 * std::sin(d * j);
  }
}

void RealDftBitReverse(int n, int* ip, double* a) noexcept {
  ip[0] = 0;
  int l = n;
  int m = 1;
  while (8 * m < l) {
    l /= 2;
    for (int j = 0; j < m; ++j) ip[m + j] = ip[j] + l;
    m *= 2;
  }
  const int m2 = 2 * m;
  // Here there are 4 m^2 points, otherwise 2 m^2. For n = 16 the other branch runs with m = 2 and
  // offsets 0 and 8: it swaps doubles 8 and 2, then 12 and 6, which are points 4 with 1 and 6 with
  // 3.
  if (8 * m == l) {
    for (int k = 0; k < m; ++k) {
      for (int j = 0; j < k; ++j) {
        int j1 = 2 * j + ip[k];
        int k1 = 2 * k + ip[j];
        SwapPairs(a, j1, k1);
        j1 += m2;
        k1 += 2 * m2;
        SwapPairs(a, j1, k1);
        j1 += m2;
        k1 -= m2;
        SwapPairs(a, j1, k1);
        j1 += m2;
        k1 += 2 * m2;
        SwapPairs(a, j1, k1);
      }
      const int j1 = 2 * k + m2 + ip[k];
      SwapPairs(a, j1, j1 + m2);
    }
  } else {
    for (int k = 1; k < m; ++k)
      for (int j = 0; j < k; ++j) {
        const int j1 = 2 * j + ip[k];
        const int k1 = 2 * k + ip[j];
        SwapPairs(a, j1, k1);
        SwapPairs(a, j1 + m2, k1 + m2);
      }
  }
}

void RealDftFirstStage(int n, double* a, const double* w) noexcept { RealDftMiddleStage(n, 2, a, w); }

void RealDftMiddleStage(int n, int l, double* a, const double* w) noexcept {
#if defined(__x86_64__) || defined(__i386__)
  if (UseWideInstructions()) return realdftwide::RadixFourStage(n, l, a, w);
#endif
  RadixFourStage(n, l, a, w);
}

void RealDftComplexForward(int n, double* a, const double* w) noexcept {
  LastStage<false>(n, EarlyStages(n, a, w), a);
}

void RealDftComplexBackward(int n, double* a, const double* w) noexcept {
  LastStage<true>(n, EarlyStages(n, a, w), a);
}

void RealDftSplitForward(int n, double* a, int nc, const double* t) noexcept {
#if defined(__x86_64__) || defined(__i386__)
  if (UseWideInstructions()) return realdftwide::SplitForward(n, a, nc, t);
#endif
  const int m = n / 2;
  const int ks = 2 * nc / m;
  for (int j = 2, kk = ks; j < m; j += 2, kk += ks) {
    const int k = n - j;
    // For n = 16, nc = 4 and j = 2 this is (0.5 - 0.1913, 0.4619) = (0.3087, 0.4619). At j = m it
    // would be 0, so the loop can stop before the middle value.
    const V wk{0.5 - t[nc - kk], t[kk]};
    const V aj = Load(a + j), ak = Load(a + k);
    const V y = cvec::Mul(aj - cvec::Conj(ak), wk);
    Store(a + j, aj - y);
    Store(a + k, ak + cvec::Conj(y));
  }
}

void RealDftSplitBackward(int n, double* a, int nc, const double* t) noexcept {
#if defined(__x86_64__) || defined(__i386__)
  if (UseWideInstructions()) return realdftwide::SplitBackward(n, a, nc, t);
#endif
  const int m = n / 2;
  const int ks = 2 * nc / m;
  // The loop passes over the first and the middle value, so their imaginary parts are negated
  // separately; the whole array then reaches the stages conjugated.
  a[1] = -a[1];
  for (int j = 2, kk = ks; j < m; j += 2, kk += ks) {
    const int k = n - j;
    const V wk{0.5 - t[nc - kk], -t[kk]};
    const V aj = Load(a + j), ak = Load(a + k);
    const V y = cvec::Mul(aj - cvec::Conj(ak), wk);
    Store(a + j, cvec::Conj(aj - y));
    Store(a + k, cvec::Conj(ak) + y);
  }
  a[m + 1] = -a[m + 1];
}

void PackedRealDft(int n, int sign, double* a, int* ip, double* w) noexcept {
  if (!a || !ip || !w || n < 2 || (n & (n - 1)) != 0) return;
  // The twiddles come first because their size places the split table. A shorter n reuses larger
  // tables as they are.
  if (n > 4 * ip[0]) RealDftMakeTwiddles(n / 4, ip, w);
  const int nw = ip[0];
  if (n > 4 * ip[1]) RealDftMakeSplitTable(n / 4, ip, w + nw);
  const int nc = ip[1];
  if (sign >= 0) {
    if (n > 4) {
      RealDftBitReverse(n, ip + 2, a);
      RealDftComplexForward(n, a, w);
      RealDftSplitForward(n, a, nc, w + nw);
    } else if (n == 4) {
      RealDftComplexForward(4, a, w);
    }
    const double x0 = a[0], x1 = a[1];
    a[0] = x0 + x1;
    a[1] = x0 - x1;
  } else {
    // Undoes the closing sum and difference of the forward direction: (10, 4) becomes (7, 3), and
    // 7 + 3 and 7 - 3 give them back.
    a[1] = 0.5 * (a[0] - a[1]);
    a[0] -= a[1];
    if (n > 4) {
      RealDftSplitBackward(n, a, nc, w + nw);
      RealDftBitReverse(n, ip + 2, a);
      RealDftComplexBackward(n, a, w);
    } else if (n == 4) {
      // A two-point transform is its own inverse and needs no reordering or twiddles, so both
      // directions share this call.
      RealDftComplexForward(4, a, w);
    }
  }
}
