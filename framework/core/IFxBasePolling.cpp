/*
 * Compares a parameter's live value with a copy kept by the caller and reports whether it moved,
 * refreshing that copy.
 */
#include <cmath>
#include <limits>

#include "framework/core/IFxBase.h"

// An index without a parameter reports no change.
bool IFxBase::PollParameterChange(double& cache, int index) noexcept {
  const IParamValue* parameter = ParameterAt(index);
  if (!parameter) return false;
  const double value = parameter->LoadValue();
  if (value == cache) return false;
  cache = value;
  return true;
}

bool IFxBase::PollParameterChangeInt(int& cache, int index) noexcept {
  const IParamValue* parameter = ParameterAt(index);
  if (!parameter) return false;
  const double value = parameter->LoadValue();
  // NaN has no int form, so it reports a change and leaves the cache as it was.
  if (std::isnan(value)) return true;
  // Held to the int range first: a truncation outside it has no defined result.
  constexpr double kLow = std::numeric_limits<int>::min(), kHigh = std::numeric_limits<int>::max();
  const int truncated = static_cast<int>(value < kLow ? kLow : value > kHigh ? kHigh : value);
  if (truncated == cache) return false;
  cache = truncated;
  return true;
}
