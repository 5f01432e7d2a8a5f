/*
 * Manages the two arrays of a band curve. Allocating and loading the default replace them, while
 * copying only fills arrays that already have the right size.
 */
#include "products/Lurasol/match/SpectrumCurve.h"

#include <algorithm>
#include <new>

#include "products/Lurasol/match/BuiltInReferences.h"

bool SpectrumCurve::Allocate(int n) noexcept {
  if (n <= 0) return true;
  // Both arrays are obtained before either old one is let go, so a failure of the second still
  // leaves the curve whole.
  std::unique_ptr<double[]> v(new (std::nothrow) double[size_t(n)]());
  std::unique_ptr<double[]> f(new (std::nothrow) double[size_t(n)]());
  if (!v || !f) return false;
  values = std::move(v);
  frequencies = std::move(f);
  count = n;
  return true;
}

bool SpectrumCurve::LoadBuiltInDefault() noexcept {
  const SEPCREFDATA2::Row& row = BuiltInReference(0).rows[kMatchRow];
  if (!Allocate(row.count)) return false;
  std::copy_n(row.values, row.count, values.get());
  std::copy_n(row.frequencies, row.count, frequencies.get());
  return true;
}

// Allocates nothing; a different count is refused before anything is written.
bool SpectrumCurve::CopyFrom(const SpectrumCurve& other) noexcept {
  if (other.count != count) return false;
  std::copy_n(other.values.get(), count, values.get());
  std::copy_n(other.frequencies.get(), count, frequencies.get());
  return true;
}

// Compares exactly, without tolerance.
bool SpectrumCurve::Matches(const SpectrumCurve& other) const noexcept {
  return count == other.count && std::equal(values.get(), values.get() + count, other.values.get()) &&
         std::equal(frequencies.get(), frequencies.get() + count, other.frequencies.get());
}
