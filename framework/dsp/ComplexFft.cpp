/*
 * Runs an in-place split-radix FFT. A forward pass over N values leaves sums in the first half,
 * which become a transform of size N/2, and twiddled differences in the last two quarters, which
 * become two of size N/4; the inverse finishes the smaller transforms first and then combines
 * them. Templates unroll this recursion for each size, down to fixed code for 16 points and fewer,
 * and the entry point picks a function by size, direction and instruction set. Both instruction
 * sets differ only in the passes above 16 points.
 */
#include "framework/dsp/ComplexFft.h"

#include <utility>

#include "framework/dsp/ComplexFftWide.h"
#include "framework/dsp/ComplexVector.h"
#include "framework/core/WideInstructions.h"

namespace {

using cvec::Load;
using cvec::Store;
using cvec::Twiddle;
using cvec::V;

// Decimation in frequency over the quarters of a block: q = N/4 complex values apart.
inline void ForwardButterfly(double* a, int q, Twiddle w) noexcept {
  // Offsets count doubles, two to a complex value: with q = 4, x1 starts at a + 8, which is
  // complex value 4.
  const V x0 = Load(a), x1 = Load(a + 2 * q), x2 = Load(a + 4 * q), x3 = Load(a + 6 * q);
  const V u = x0 - x2;
  const V iv = cvec::MulI(x1 - x3);
  Store(a, x0 + x2);
  Store(a + 2 * q, x1 + x3);
  // x0 + i x1 - x2 - i x3 times w feeds the frequencies 4m + 1; the line below, with i negated and
  // w conjugated, feeds 4m - 1. One twiddle therefore serves both quarters.
  Store(a + 4 * q, cvec::Mul(u + iv, w));
  Store(a + 6 * q, cvec::MulConj(u - iv, w));
}

// The case k = 0, where w is 1 and the multiplications drop out.
inline void ForwardButterfly(double* a, int q) noexcept {
  const V x0 = Load(a), x1 = Load(a + 2 * q), x2 = Load(a + 4 * q), x3 = Load(a + 6 * q);
  const V u = x0 - x2;
  const V iv = cvec::MulI(x1 - x3);
  Store(a, x0 + x2);
  Store(a + 2 * q, x1 + x3);
  Store(a + 4 * q, u + iv);
  Store(a + 6 * q, u - iv);
}

// The exact mirror: decimation in time.
inline void InverseButterfly(double* a, int q, Twiddle w) noexcept {
  const V x0 = Load(a), x1 = Load(a + 2 * q);
  const V t2 = cvec::MulConj(Load(a + 4 * q), w);
  const V t3 = cvec::Mul(Load(a + 6 * q), w);
  // The half transform has scaled its values by N/2 and the quarters theirs by N/4, so s is N/2
  // times the original x0 - x2 and d is -N/2 times x1 - x3. The four stores then give N times each
  // original value, which is why d is subtracted for x1 and added for x3.
  const V s = t2 + t3;
  const V d = cvec::MulI(t2 - t3);
  Store(a, x0 + s);
  Store(a + 4 * q, x0 - s);
  Store(a + 2 * q, x1 - d);
  Store(a + 6 * q, x1 + d);
}

inline void InverseButterfly(double* a, int q) noexcept {
  const V x0 = Load(a), x1 = Load(a + 2 * q);
  const V t2 = Load(a + 4 * q);
  const V t3 = Load(a + 6 * q);
  const V s = t2 + t3;
  const V d = cvec::MulI(t2 - t3);
  Store(a, x0 + s);
  Store(a + 4 * q, x0 - s);
  Store(a + 2 * q, x1 - d);
  Store(a + 6 * q, x1 + d);
}

// Applied twice it gives back its input times 2, so both directions use it.
inline void Transform2(double* a) noexcept {
  const V x0 = Load(a), x1 = Load(a + 2);
  Store(a, x0 + x1);
  Store(a + 2, x0 - x1);
}

// (1 + i) cos(pi/4), the twiddle at an eighth of the circle: the 8-point transform takes it from
// the 16-point table, the long passes from the constant.
inline Twiddle EighthTwiddle(double c) noexcept { return cvec::Prepare(V{c, c}); }

// The quarters are single values here and need no further work. Input 1, 2, 3, 4 gives the sums 4
// and 6 and then 10, -2, -2-2i, -2+2i, which are frequencies 0, 2, 1 and 3.
void FftForward4(double* a) noexcept {
  ForwardButterfly(a, 1);
  Transform2(a);
}

void FftInverse4(double* a) noexcept {
  Transform2(a);
  InverseButterfly(a, 1);
}

void FftForward8(double* a) noexcept {
  ForwardButterfly(a, 2);
  ForwardButterfly(a + 2, 2, EighthTwiddle(FftTwiddleTable(16)[2]));
  // The quarters start at complex values 4 and 6, which are doubles 8 and 12.
  Transform2(a + 8);
  Transform2(a + 12);
  FftForward4(a);
}

void FftInverse8(double* a) noexcept {
  FftInverse4(a);
  Transform2(a + 8);
  Transform2(a + 12);
  InverseButterfly(a, 2);
  InverseButterfly(a + 2, 2, EighthTwiddle(FftTwiddleTable(16)[2]));
}

void FftForward16(double* a) noexcept {
  // Entry k of a table sits at double 2(k - 1), since k = 0 is not stored; t, t + 2 and t + 4 are
  // k = 1, 2 and 3.
  const double* t = FftTwiddleTable(16);
  ForwardButterfly(a, 4);
  ForwardButterfly(a + 2, 4, cvec::Prepare(Load(t)));
  ForwardButterfly(a + 4, 4, cvec::Prepare(Load(t + 2)));
  ForwardButterfly(a + 6, 4, cvec::Prepare(Load(t + 4)));
  FftForward4(a + 16);
  FftForward4(a + 24);
  FftForward8(a);
}

void FftInverse16(double* a) noexcept {
  const double* t = FftTwiddleTable(16);
  FftInverse8(a);
  FftInverse4(a + 16);
  FftInverse4(a + 24);
  InverseButterfly(a, 4);
  InverseButterfly(a + 2, 4, cvec::Prepare(Load(t)));
  InverseButterfly(a + 4, 4, cvec::Prepare(Load(t + 2)));
  InverseButterfly(a + 6, 4, cvec::Prepare(Load(t + 4)));
}

// Combine pass of size N = 8 n with a twiddle for every k = 1 .. 2n - 1.
void FftForwardPass(double* a, int n, const double* table) noexcept {
  const int q = 2 * n;
  ForwardButterfly(a, q);
  // Each k touches four values of its own, so the butterflies of a pass can run in any order.
  for (int k = 1; k < q; ++k) ForwardButterfly(a + 2 * k, q, cvec::Prepare(Load(table + 2 * (k - 1))));
}

void FftInversePass(double* a, int n, const double* table) noexcept {
  const int q = 2 * n;
  InverseButterfly(a, q);
  for (int k = 1; k < q; ++k) InverseButterfly(a + 2 * k, q, cvec::Prepare(Load(table + 2 * (k - 1))));
}

// Combine pass of size N = 8 n from half a table: w(q - k) is w(k) with its parts exchanged.
void FftForwardPassLong(double* a, int n, const double* table) noexcept {
  const int q = 2 * n;
  ForwardButterfly(a, q);
  // The angles of k and q - k add up to a quarter circle, which exchanges cosine and sine. With n
  // = 4 and q = 8 the loop pairs 1 with 7, 2 with 6 and 3 with 5.
  for (int k = 1; k < n; ++k) {
    const V w = Load(table + 2 * (k - 1));
    ForwardButterfly(a + 2 * k, q, cvec::Prepare(w));
    ForwardButterfly(a + 2 * (q - k), q, cvec::Prepare(cvec::Swap(w)));
  }
  // k = n is its own mirror, so it stands outside the loop.
  ForwardButterfly(a + 2 * n, q, EighthTwiddle(kFftCosQuarterPi));
}

void FftInversePassLong(double* a, int n, const double* table) noexcept {
  const int q = 2 * n;
  InverseButterfly(a, q);
  for (int k = 1; k < n; ++k) {
    const V w = Load(table + 2 * (k - 1));
    InverseButterfly(a + 2 * k, q, cvec::Prepare(w));
    InverseButterfly(a + 2 * (q - k), q, cvec::Prepare(cvec::Swap(w)));
  }
  InverseButterfly(a + 2 * n, q, EighthTwiddle(kFftCosQuarterPi));
}

// The passes of one instruction set.
struct Passes {
  using Pass = void (*)(double*, int, const double*) noexcept;
  Pass forward, inverse, forwardLong, inverseLong;
};
constexpr Passes kPlain{FftForwardPass, FftInversePass, FftForwardPassLong, FftInversePassLong};
#if defined(__x86_64__) || defined(__i386__)
constexpr Passes kWide{fftwide::ForwardPass, fftwide::InversePass, fftwide::ForwardPassLong,
                       fftwide::InversePassLong};
#else
constexpr Passes kWide = kPlain;
#endif

// One function per size: the pass of size N, then the quarter transforms at N/2 and 3N/4, then
// the half transform at 0; the inverse runs the mirror order.
template <int N, const Passes& P>
void FftForward(double* a) noexcept {
  // if constexpr keeps the small sizes from instantiating the general pass and its recursion.
  if constexpr (N == 2) {
    Transform2(a);
  } else if constexpr (N == 4) {
    FftForward4(a);
  } else if constexpr (N == 8) {
    FftForward8(a);
  } else if constexpr (N == 16) {
    FftForward16(a);
  } else {
    (N < kFftLongPassFrom ? P.forward : P.forwardLong)(a, N / 8, FftTwiddleTable(N));
    // Offsets in doubles again: for N = 32 the quarters of 8 points start at a + 32 and a + 48,
    // complex values 16 and 24.
    FftForward<N / 4, P>(a + N);
    FftForward<N / 4, P>(a + 3 * N / 2);
    FftForward<N / 2, P>(a);
  }
}

template <int N, const Passes& P>
void FftInverse(double* a) noexcept {
  if constexpr (N == 2) {
    Transform2(a);
  } else if constexpr (N == 4) {
    FftInverse4(a);
  } else if constexpr (N == 8) {
    FftInverse8(a);
  } else if constexpr (N == 16) {
    FftInverse16(a);
  } else {
    // These three must be complete before the pass, which mixes values from each of them.
    FftInverse<N / 2, P>(a);
    FftInverse<N / 4, P>(a + N);
    FftInverse<N / 4, P>(a + 3 * N / 2);
    (N < kFftLongPassFrom ? P.inverse : P.inverseLong)(a, N / 8, FftTwiddleTable(N));
  }
}

using SizeFunction = void (*)(double*) noexcept;
constexpr int kSizeCount = 19;  // 2 .. kFftMaxSize
static_assert((2 << (kSizeCount - 1)) == kFftMaxSize);

// Slot L holds the function for size 2 << L, in step with the index computed by
// FftComplexTransform.
struct Family {
  SizeFunction forward[kSizeCount];
  SizeFunction inverse[kSizeCount];
};

template <const Passes& P, size_t... L>
constexpr Family MakeFamily(std::index_sequence<L...>) {
  return Family{{&FftForward<(2 << L), P>...}, {&FftInverse<(2 << L), P>...}};
}

constexpr Family kPlainFamily = MakeFamily<kPlain>(std::make_index_sequence<kSizeCount>());
constexpr Family kWideFamily = MakeFamily<kWide>(std::make_index_sequence<kSizeCount>());

}  // namespace

void FftComplexTransform(double* data, int size, int inverse) noexcept {
  if (!data || size < 2 || size > kFftMaxSize || (size & (size - 1)) != 0) return;
  // Must precede the transform: from 8 points on the code reads tables, and 8 itself uses the
  // 16-point one. Sizes 2 and 4 read none.
  if (size >= 8) FftInitTables();
  const Family& family = UseWideInstructions() ? kWideFamily : kPlainFamily;
  // The number of trailing zeros is the base-2 logarithm: 1024 has 10, giving slot 9, and 2 << 9
  // is 1024.
  const int index = __builtin_ctz(static_cast<unsigned>(size)) - 1;
  (inverse ? family.inverse : family.forward)[index](data);
}
