#pragma once
// One complex double held as a two-lane vector (real, imaginary), for the transforms' inner loops.
// The compiler maps it to one SSE2 register where there is one and to scalar code elsewhere.
// The functions are static so that a file built for another instruction set keeps its own copies.
#include <cstring>

namespace cvec {

typedef double V __attribute__((vector_size(16)));

static inline V Load(const double* p) noexcept {
  V v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
static inline void Store(double* p, V v) noexcept { std::memcpy(p, &v, sizeof v); }
static inline V Swap(V v) noexcept { return __builtin_shufflevector(v, v, 1, 0); }
static inline V Real(V v) noexcept { return __builtin_shufflevector(v, v, 0, 0); }
static inline V Imag(V v) noexcept { return __builtin_shufflevector(v, v, 1, 1); }
// i v
static inline V MulI(V v) noexcept { return Swap(v) * V{-1.0, 1.0}; }
// conj(v)
static inline V Conj(V v) noexcept { return v * V{1.0, -1.0}; }

// The parts of a twiddle w prepared for several products: re = (wr, wr), im = (-wi, wi).
struct Twiddle {
  V re;
  V im;
};
static inline Twiddle Prepare(V w) noexcept { return {Real(w), Imag(w) * V{-1.0, 1.0}}; }
// a w
static inline V Mul(V a, Twiddle w) noexcept { return a * w.re + Swap(a) * w.im; }
// a conj(w)
static inline V MulConj(V a, Twiddle w) noexcept { return a * w.re - Swap(a) * w.im; }
// a b for two plain complex values
static inline V Mul(V a, V b) noexcept { return Mul(a, Prepare(b)); }

}  // namespace cvec
