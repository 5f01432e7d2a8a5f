/*
 * Multiplies interleaved complex spectra one value at a time. Each step loads its operands before
 * it stores, so destination may be the same array as a or b, but not one shifted against them.
 */
#include "framework/dsp/ComplexMultiply.h"

#include "framework/dsp/ComplexVector.h"

namespace {

bool Valid(int n) noexcept { return n >= 2 && n % 2 == 0; }

}  // namespace

void ComplexMultiply(double* destination, const double* a, const double* b, int n) noexcept {
  if (!Valid(n)) return;
  for (int i = 0; i < 2 * n; i += 2) cvec::Store(destination + i, cvec::Mul(cvec::Load(a + i), cvec::Load(b + i)));
}

void ComplexMultiplyAdd(double* destination, const double* a, const double* b, int n) noexcept {
  if (!Valid(n)) return;
  for (int i = 0; i < 2 * n; i += 2)
    cvec::Store(destination + i, cvec::Load(destination + i) + cvec::Mul(cvec::Load(a + i), cvec::Load(b + i)));
}
