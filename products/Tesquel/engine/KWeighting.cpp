/*
 * Runs the two K-weighting filters over the selected channels and adds their weighted squares to a
 * power per frame. AddPower takes the channels two at a time and picks the PairPower instance for
 * the filter order and for a full or half pair. The filter histories live in mState per channel,
 * so successive runs join without a break until Clear or Design zeroes them.
 */
#include "products/Tesquel/engine/KWeighting.h"

#include "dsp/loudness/PrewarpedStep.h"

namespace {
typedef double Lanes __attribute__((vector_size(16)));

// Lane 0 carries channel a and lane 1 channel b; Unpack relies on the same order.
SectionState<Lanes> Pack(const SectionState<double>& a, const SectionState<double>& b) noexcept {
  return {Lanes{a.x1, b.x1}, Lanes{a.x2, b.x2}, Lanes{a.y1, b.y1}, Lanes{a.y2, b.y2}};
}
void Unpack(const SectionState<Lanes>& s, int lane, SectionState<double>& out) noexcept {
  out = {s.x1[lane], s.x2[lane], s.y1[lane], s.y2[lane]};
}
}  // namespace

void KWeighting::Design(double sampleRate) noexcept {
  DesignKWeighting(mShelf, mHighPass, sampleRate);
  Clear();
}

void KWeighting::Clear() noexcept {
  for (auto& channel : mState) channel[0] = channel[1] = {};
}

template <KWeighting::Order kOrder, bool kPair>
void KWeighting::PairPower(const double* xa, const double* xb, int length, int a, int b, double wa, double wb,
                           double* power) noexcept {
  // With one channel left, the second lane runs on zeros and is dropped.
  SectionState<double> spare[2] = {};
  // For a half pair b is -1, so mState must not be indexed with it; the spare history takes its
  // place.
  SectionState<double>* sa = mState[a];
  SectionState<double>* sb = kPair ? mState[b] : spare;
  SectionState<Lanes> shelf = Pack(sa[0], sb[0]), highPass = Pack(sa[1], sb[1]);
  for (int t = 0; t < length; ++t) {
    const Lanes x = {xa[t], kPair ? xb[t] : 0.0};
    const Lanes y = kOrder == kShelfFirst ? PrewarpedStep(mHighPass, highPass, PrewarpedStep(mShelf, shelf, x))
                                          : PrewarpedStep(mShelf, shelf, PrewarpedStep(mHighPass, highPass, x));
    // Adds to what is there, so the caller zeroes power before the first pair. In a half pair wb
    // is 0 and the second term vanishes.
    power[t] += wa * (y[0] * y[0]) + wb * (y[1] * y[1]);
  }
  // Without this write-back the next run would start from stale histories.
  Unpack(shelf, 0, sa[0]);
  Unpack(highPass, 0, sa[1]);
  Unpack(shelf, 1, sb[0]);
  Unpack(highPass, 1, sb[1]);
}

void KWeighting::AddPower(const double* const* x, int start, int length, const int* channels, const double* weight,
                          int n, Order order, double* power) noexcept {
  // Five channels {0, 1, 2, 4, 5} run as (0, 1), (2, 4) and then 5 alone.
  for (int i = 0; i < n; i += 2) {
    const int a = channels[i], b = i + 1 < n ? channels[i + 1] : -1;
    const double* xb = b >= 0 ? x[b] + start : nullptr;
    const double wb = b >= 0 ? weight[i + 1] : 0.0;
    if (order == kShelfFirst)
      xb ? PairPower<kShelfFirst, true>(x[a] + start, xb, length, a, b, weight[i], wb, power)
         : PairPower<kShelfFirst, false>(x[a] + start, xb, length, a, b, weight[i], wb, power);
    else
      xb ? PairPower<kHighPassFirst, true>(x[a] + start, xb, length, a, b, weight[i], wb, power)
         : PairPower<kHighPassFirst, false>(x[a] + start, xb, length, a, b, weight[i], wb, power);
  }
}
