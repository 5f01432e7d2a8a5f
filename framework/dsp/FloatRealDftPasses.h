#pragma once
// The passes of CFloatRealDft, in a plain form and (x86 builds) an AVX2/FMA form of eight lanes
// built from a file of its own with those instructions enabled and called only when the
// processor has them. Complex arrays are split: m real parts, then m imaginary parts.
#include "framework/dsp/FloatRealDft.h"

namespace floatdft {

using Tables = CFloatRealDft::Tables;

// What the first stage of a forward transform reads: split complex points, the real signal, or
// a real signal whose upper half is zero and is not read.
enum class FirstInput { kSplit, kSignal, kPaddedSignal };

// The real signal x into the complex z_j = x_2j + i x_2j+1: its first `samples` samples, the
// rest taken as zero and not read.
void Deinterleave(const Tables& t, const float* x, float* z, int samples) noexcept;
void Interleave(const Tables& t, const float* z, float* x) noexcept;
// One radix-2 self-sorting stage of stride s from `from` into `to`; inverse conjugates the roots.
void Stage(const Tables& t, int s, bool inverse, const float* from, float* to) noexcept;
// One radix-4 stage of stride s (4 s <= m), the work of two radix-2 ones in one pass.
void Stage4(const Tables& t, int s, bool inverse, const float* from, float* to) noexcept;
// The m-point spectrum Z of z into the packed real spectrum, and back (times 2).
void SplitForward(const Tables& t, const float* z, float* spectrum) noexcept;
void SplitInverse(const Tables& t, const float* spectrum, float* z) noexcept;
// The same over the bins [from, to) only.
void SplitForward(const Tables& t, const float* z, float* spectrum, int from, int to) noexcept;
void SplitInverse(const Tables& t, const float* spectrum, float* z, int from, int to) noexcept;
void MultiplyAdd(float* destination, const float* a, const float* b, int n, bool accumulate) noexcept;
bool FromDoubles(const double* in, float* out, int n) noexcept;
void ToDoubles(const float* x, const double* add, double* out, int n) noexcept;
void SumToDoubles(const float* x, const float* add, double* out, int n) noexcept;

}  // namespace floatdft

namespace floatdftwide {

using Tables = CFloatRealDft::Tables;

using floatdft::FirstInput;

// As the plain passes, for m >= 16 (and Deinterleave's samples a multiple of 16).
void Deinterleave(const Tables& t, const float* x, float* z, int samples) noexcept;
void Interleave(const Tables& t, const float* z, float* x) noexcept;
void Stage(const Tables& t, int s, bool inverse, const float* from, float* to) noexcept;
// For s >= 8.
void Stage4(const Tables& t, int s, bool inverse, const float* from, float* to) noexcept;
// Radix 8, for m >= 64: the stage of stride 1 (an inverse one from split points only); and the
// stages of stride s >= 8 with 8 s <= m.
void FirstStage8(const Tables& t, bool inverse, FirstInput input, const float* from, float* to) noexcept;
void Stage8(const Tables& t, int s, bool inverse, const float* from, float* to) noexcept;
// The last stage of a radix-8 plan's inverse (s = m / radix, radix 8, 4 or 2), writing the real
// signal x itself: the work of that stage and Interleave in one pass.
void LastInverseStage(const Tables& t, int s, int radix, const float* from, float* x) noexcept;
// The same stage as CFloatRealDft::InverseOverlapAdd takes its signal: the first n/2 samples
// added to the tail into out (doubles), the rest the new tail.
void LastOverlapAddStage(const Tables& t, int s, int radix, const float* from, float* tail, double* out) noexcept;
void SplitForward(const Tables& t, const float* z, float* spectrum) noexcept;
void SplitInverse(const Tables& t, const float* spectrum, float* z) noexcept;
// SplitInverse of the spectrum Multiply would give of a and b, that product not stored: the same
// bits with one pass fewer over n floats. head (n floats) takes the few bins the plain head reads.
void SplitInverseOfProduct(const Tables& t, const float* a, const float* b, float* head, float* z) noexcept;
// For n >= 16.
void MultiplyAdd(float* destination, const float* a, const float* b, int n, bool accumulate) noexcept;
// Any n; the last n % 8 samples by the plain form.
bool FromDoubles(const double* in, float* out, int n) noexcept;
void ToDoubles(const float* x, const double* add, double* out, int n) noexcept;
void SumToDoubles(const float* x, const float* add, double* out, int n) noexcept;

}  // namespace floatdftwide
