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

// A band whose history went non-finite makes each later output of its chain non-finite (NaN
// times any coefficient is NaN), so the chain's last sample tells whether its bands need a look.
void ClearNonFiniteChain(const EqBandRouting& bands, CEqBandFilter* first, CEqBandFilter* second, const double* x0,
                         const double* x1, int32_t frames) noexcept {
  if (!std::isfinite(x0[frames - 1]))
    for (int32_t b = 0; b < bands.count; ++b) first[b].ClearNonFiniteState();
  if (!std::isfinite(x1[frames - 1]))
    for (int32_t b = 0; b < bands.count; ++b) second[b].ClearNonFiniteState();
}

// Settled section bands on both channels, one after the other, gathered into one series: more
// sections are in flight at once than band by band, with the same results within rounding.
struct PendingSeries {
  static constexpr int kCapacity = 8 * CEqBandFilter::kMaxSeries;
  CBiquad* first[kCapacity];
  CBiquad* second[kCapacity];
  int count = 0;

  // Whether the pair joined the series (false: it runs otherwise, and the series must run first);
  // with gliding, as the sections of its design in force, also while it glides.
  bool Join(CEqBandFilter& a, CEqBandFilter& b, double* x0, double* x1, int32_t frames, bool gliding = false) noexcept {
    if (count + CEqBandFilter::kMaxSeries > kCapacity) Flush(x0, x1, frames);
    const int n = gliding ? a.SectionSeries(first + count) : a.BlockSeries(first + count);
    if (n < 0 || (gliding ? b.SectionSeries(second + count) : b.BlockSeries(second + count)) != n) return false;
    count += n;
    return true;
  }
  void Flush(double* x0, double* x1, int32_t frames) noexcept {
    if (count > 0) CBiquad::ProcessSeriesPair(first, second, count, x0, x1, frames);
    count = 0;
  }
};

// When every band of the pass runs on both channels as sections and each gliding one's channels
// glide alike, the gliding bands share their design points: at a sample where one is due, each
// that moved designs too, and between such samples every band runs as one series. Bands changed
// together glide alike and are due together; other glides bring designs sooner than their own
// steps ask. False, nothing run, for a pass that does not qualify or has no gliding band.
bool GlideTogether(const EqBandRouting& bands, EqBandPass pass, CEqBandFilter* first, CEqBandFilter* second,
                   double* x0, double* x1, int32_t frames) noexcept {
  constexpr int kMostBands = 16;
  int32_t order[kMostBands], gliding[kMostBands], glidingAt[kMostBands];  // glidingAt: its place in order
  int count = 0, glides = 0;
  const bool anySolo = bands.AnySolo();
  CBiquad* a[CEqBandFilter::kMaxSeries];
  CBiquad* b[CEqBandFilter::kMaxSeries];
  for (int32_t band = 0; band < bands.count; ++band) {
    if (!bands.TakesPart(band, anySolo) || !InPass(bands.channel[band], pass)) continue;
    CEqBandFilter &l = first[band], &r = second[band];
    const bool glide = l.IsGliding() || r.IsGliding();
    if (count == kMostBands || bands.channel[band] != 0 || l.SectionSeries(a) < 0 ||
        l.SectionSeries(a) != r.SectionSeries(b) || (glide && !l.GlidesAlike(r)))
      return false;
    if (glide) glidingAt[glides] = count, gliding[glides++] = band;
    order[count++] = band;
  }
  if (glides == 0) return false;
  // The chain's sections in order, gathered once: a glide changes their designs, not which they
  // are. Split where a pending series would flush, so that each run is the same series.
  CBiquad* left[kMostBands * CEqBandFilter::kMaxSeries];
  CBiquad* right[kMostBands * CEqBandFilter::kMaxSeries];
  int32_t segmentStart[kMostBands + 1], segments = 0, total = 0, bandStart[kMostBands], bandSections[kMostBands];
  segmentStart[0] = 0;
  for (int k = 0; k < count; ++k) {
    if (total - segmentStart[segments] + CEqBandFilter::kMaxSeries > PendingSeries::kCapacity)
      segmentStart[++segments] = total;
    bandStart[k] = total;
    bandSections[k] = first[order[k]].SectionSeries(left + total);
    second[order[k]].SectionSeries(right + total);
    total += bandSections[k];
  }
  segmentStart[++segments] = total;
  int32_t from = 0;
  auto run = [&](int32_t to) {
    if (to <= from) return;
    for (int s = 0; s < segments; ++s)
      if (const int32_t n = segmentStart[s + 1] - segmentStart[s]; n > 0)
        CBiquad::ProcessSeriesPair(left + segmentStart[s], right + segmentStart[s], n, x0 + from, x1 + from, to - from);
    from = to;
  };
  CEqBandFilter::GlideSteps steps[kMostBands];
  for (int k = 0; k < glides; ++k) steps[k] = first[gliding[k]].TakeGlide();
  bool due[kMostBands];
  for (int32_t i = 0, exact = 0; i < frames; ++i, --exact) {
    if (exact <= 0) {
      i += CEqBandFilter::SkipGlides(steps, glides, frames - i);
      if (i >= frames) break;
      exact = CEqBandFilter::kGlideChunk;
    }
    bool any = false;
    for (int k = 0; k < glides; ++k) any |= due[k] = CEqBandFilter::StepGlide(steps[k]);
    if (!any) continue;
    run(i);
    for (int k = 0; k < glides; ++k) {
      CEqBandFilter& l = first[gliding[k]];
      l.GiveBackGlide(steps[k]);
      l.DesignSharedPoint(due[k]);
      steps[k].at = l.glide;
      for (int32_t j = bandStart[glidingAt[k]], end = j + bandSections[glidingAt[k]]; j < end; ++j)
        right[j]->CopyFrom(*left[j]);
    }
    exact = 0;  // the stretch after a design may be clear
  }
  run(frames);
  for (int k = 0; k < glides; ++k) {
    first[gliding[k]].GiveBackGlide(steps[k]);
    second[gliding[k]].TakeDesignOf(first[gliding[k]]);
  }
  return true;
}

}  // namespace

void FilterBandChain(const EqBandRouting& bands, EqBandPass pass, CEqBandFilter* first, CEqBandFilter* second,
                     double* x0, double* x1, int32_t frames) noexcept {
  if (frames <= 0) return;
  if (GlideTogether(bands, pass, first, second, x0, x1, frames)) {
    ClearNonFiniteChain(bands, first, second, x0, x1, frames);
    return;
  }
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
  ClearNonFiniteChain(bands, first, second, x0, x1, frames);
}
