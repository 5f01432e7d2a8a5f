#include "dsp/eq/BandChain.h"

#include <cmath>

bool EqBandRouting::AnySolo() const noexcept {
  for (int32_t b = 0; b < count; ++b)
    if (solo[b] > 0) return true;
  return false;
}

namespace {

bool InPass(int32_t channel, EqBandPass pass) noexcept {
  return pass == EqBandPass::kMidSide ? channel == 3 || channel == 4 : channel >= 0 && channel <= 2;
}

}  // namespace

bool EqBandRouting::RunsPass(EqBandPass pass) const noexcept {
  const bool anySolo = AnySolo();
  for (int32_t b = 0; b < count; ++b)
    if (TakesPart(b, anySolo) && InPass(channel[b], pass)) return true;
  return false;
}

namespace {

// Settled section bands on both channels, one after the other, gathered into one series: more
// sections are in flight at once than band by band, with the same results within rounding.
struct PendingSeries {
  static constexpr int kCapacity = 8 * CEqBandFilter::kMaxSeries;
  CBiquad* first[kCapacity];
  CBiquad* second[kCapacity];
  int count = 0;

  // Whether the pair joined the series (false: it runs otherwise, and the series must run first).
  bool Join(CEqBandFilter& a, CEqBandFilter& b, double* x0, double* x1, int32_t frames) noexcept {
    if (count + CEqBandFilter::kMaxSeries > kCapacity) Flush(x0, x1, frames);
    const int n = a.BlockSeries(first + count);
    if (n < 0 || b.BlockSeries(second + count) != n) return false;
    count += n;
    return true;
  }
  void Flush(double* x0, double* x1, int32_t frames) noexcept {
    if (count > 0) CBiquad::ProcessSeriesPair(first, second, count, x0, x1, frames);
    count = 0;
  }
};

}  // namespace

void FilterBandChain(const EqBandRouting& bands, EqBandPass pass, CEqBandFilter* first, CEqBandFilter* second,
                     double* x0, double* x1, int32_t frames) noexcept {
  if (frames <= 0) return;
  const bool anySolo = bands.AnySolo();
  PendingSeries pending;
  for (int32_t b = 0; b < bands.count; ++b) {
    if (!bands.TakesPart(b, anySolo) || !InPass(bands.channel[b], pass)) continue;
    if (bands.channel[b] == 0 && pending.Join(first[b], second[b], x0, x1, frames)) continue;
    pending.Flush(x0, x1, frames);
    switch (bands.channel[b]) {
      case 0: CEqBandFilter::ProcessBlockPair(first[b], second[b], x0, x1, frames); break;
      case 1: first[b].ProcessBlock(x0, frames); break;
      case 2: second[b].ProcessBlock(x1, frames); break;
      case 3: first[b].ProcessBlock(x0, frames); break;
      case 4: second[b].ProcessBlock(x1, frames); break;
      default: break;
    }
  }
  pending.Flush(x0, x1, frames);
  // A band whose history went non-finite makes each later output of its chain non-finite (NaN
  // times any coefficient is NaN), so the chain's last sample tells whether its bands need a look.
  if (!std::isfinite(x0[frames - 1]))
    for (int32_t b = 0; b < bands.count; ++b) first[b].ClearNonFiniteState();
  if (!std::isfinite(x1[frames - 1]))
    for (int32_t b = 0; b < bands.count; ++b) second[b].ClearNonFiniteState();
}
