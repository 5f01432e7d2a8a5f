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

void CButterworthFilter::SetupSections(int32_t kind, double f, int32_t n, double fs) noexcept {
  Setup(kind, f, n > 2 * kPairs - 1 ? kPairs : n < 0 ? 0 : n / 2, fs);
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
  orderIndex = 0;
  for (double& out : outputs) out = 0;
}

void CCrossoverBank::ClearHistory() noexcept {
  for (CButterworthFilter& f : filters) f.ClearHistory();
  for (double& out : outputs) out = 0;
}

namespace {

using Lanes = cvec::V;

// The low-pass and the high-pass of one split point on the same signal, in the lanes.
Lanes Split(CButterworthFilter* pair, double x, int32_t n) noexcept {
  return CButterworthFilter::ProcessPair(pair[1], pair[0], Lanes{x, x}, n);
}

}  // namespace

double CrossoverAllpassSum(CButterworthFilter* pair, double x, int32_t n) noexcept {
  const Lanes both = Split(pair, x, n);
  return both[0] + both[1];
}

// Every split point's low-pass and high-pass share their input, so each split runs as one pair.
void CCrossoverBank::ProcessSample(double x, int32_t n, int32_t bandCount) noexcept {
  orderIndex = n;
  for (double& out : outputs) out = 0;
  CButterworthFilter* f = filters;
  auto bandsOf = [&](int first, Lanes split) {
    outputs[first] = split[0];
    outputs[first + 1] = split[1];
  };
  switch (bandCount) {
    case 2:
      bandsOf(0, Split(f + 0, x, n));
      break;
    case 3: {
      const Lanes at1 = Split(f + 0, x, n);
      outputs[0] = CrossoverAllpassSum(f + 8, at1[0], n);
      bandsOf(1, Split(f + 2, at1[1], n));
      break;
    }
    case 4: {
      const Lanes at2 = Split(f + 2, x, n);
      bandsOf(0, Split(f + 0, CrossoverAllpassSum(f + 10, at2[0], n), n));
      bandsOf(2, Split(f + 4, CrossoverAllpassSum(f + 12, at2[1], n), n));
      break;
    }
    case 5: {
      const Lanes at2 = Split(f + 2, x, n);
      const double low = CrossoverAllpassSum(f + 14, CrossoverAllpassSum(f + 10, at2[0], n), n);
      bandsOf(0, Split(f + 0, low, n));
      const Lanes at3 = Split(f + 4, CrossoverAllpassSum(f + 12, at2[1], n), n);
      outputs[2] = CrossoverAllpassSum(f + 16, at3[0], n);
      bandsOf(3, Split(f + 6, at3[1], n));
      break;
    }
    default:
      break;
  }
}
