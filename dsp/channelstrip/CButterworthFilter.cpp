#include "dsp/channelstrip/CButterworthFilter.h"

#include <cmath>
#include <numbers>

void CButterworthFilter::Setup(int32_t kind, double f, int32_t orderIndex, double fs) noexcept {
  const bool known = orderIndex >= 0 && orderIndex < kPairs;
  const int n = known ? orderIndex + 1 : kPairs;
  pairs = n;
  for (int k = 0; k < kPairs; ++k) {
    double q = std::numbers::sqrt2 / 2;
    if (known && k < n) q = 1 / (2 * std::cos((2 * k + 1) * std::numbers::pi / (4 * n)));
    sections[2 * k].Design(kind, f, 0, q, fs);
    sections[2 * k + 1].Design(kind, f, 0, q, fs);
  }
}

void CButterworthFilter::Clear() noexcept {
  *this = CButterworthFilter{};
}

void CCrossoverBank::Setup(double f1, double f2, double f3, double f4, int32_t orderIndex, double fs) noexcept {
  const double at[kFilters / 2] = {f1, f2, f3, f4, f2, f3, f1, f4, f4};
  for (int p = 0; p < kFilters / 2; ++p) {
    filters[2 * p + 1].Setup(CButterworthFilter::kLowPass, at[p], orderIndex, fs);
    filters[2 * p].Setup(CButterworthFilter::kHighPass, at[p], orderIndex, fs);
  }
}

void CCrossoverBank::Clear() noexcept {
  for (CButterworthFilter& f : filters) f.Clear();
}
