#pragma once
// Whether a response holds an impulse at a place: the latency tests of the host sides and of the
// products find an impulse by its largest sample, and a delay of whole samples leaves it there as
// one sample, at least twice either neighbour. A delay that falls between two samples splits the
// impulse over both, and its largest sample may lie on either side.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

namespace hosting::testing {

template <class Sample>
::testing::AssertionResult ImpulseAt(const std::vector<Sample>& x, size_t at) {
  if (at >= x.size()) return ::testing::AssertionFailure() << "no sample " << at << " of " << x.size();
  const double peak = std::fabs(double(x[at]));
  for (size_t i = 0; i < x.size(); ++i)
    if (std::fabs(double(x[i])) > peak)
      return ::testing::AssertionFailure() << "the largest sample is " << i << " (" << x[i] << "), not " << at << " ("
                                           << x[at] << ")";
  for (size_t i : {at - 1, at + 1})
    if (i < x.size() && 2 * std::fabs(double(x[i])) > peak)
      return ::testing::AssertionFailure() << "sample " << i << " (" << x[i] << ") is more than half of sample " << at
                                           << " (" << x[at] << "): the impulse lies between them";
  return ::testing::AssertionSuccess();
}

}  // namespace hosting::testing
