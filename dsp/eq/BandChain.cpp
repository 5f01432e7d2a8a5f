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

void FilterBandChain(const EqBandRouting& bands, EqBandPass pass, CEqBandFilter* first, CEqBandFilter* second,
                     double* x0, double* x1, int32_t frames) noexcept {
  if (frames <= 0) return;
  const bool anySolo = bands.AnySolo();
  const bool midSide = pass == EqBandPass::kMidSide;
  for (int32_t b = 0; b < bands.count; ++b) {
    if (!bands.TakesPart(b, anySolo)) continue;
    switch (bands.channel[b]) {
      case 0:
        if (!midSide) CEqBandFilter::ProcessBlockPair(first[b], second[b], x0, x1, frames);
        break;
      case 1:
        if (!midSide) first[b].ProcessBlock(x0, frames);
        break;
      case 2:
        if (!midSide) second[b].ProcessBlock(x1, frames);
        break;
      case 3:
        if (midSide) first[b].ProcessBlock(x0, frames);
        break;
      case 4:
        if (midSide) second[b].ProcessBlock(x1, frames);
        break;
      default:
        break;
    }
  }
  // A band whose history went non-finite makes each later output of its chain non-finite (NaN
  // times any coefficient is NaN), so the chain's last sample tells whether its bands need a look.
  if (!std::isfinite(x0[frames - 1]))
    for (int32_t b = 0; b < bands.count; ++b) first[b].ClearNonFiniteState();
  if (!std::isfinite(x1[frames - 1]))
    for (int32_t b = 0; b < bands.count; ++b) second[b].ClearNonFiniteState();
}
