/*
 * Adds band responses in decibels, which amounts to multiplying the gains of the filters, once a
 * first pass has settled whether any band is soloed.
 */
#include "framework/dsp/EqBandResponses.h"

double SumBandResponsesDb(const EqBandSet& bands, double sampleRate, double frequency, int32_t channel,
                          int32_t band) noexcept {
  const double rate = 2.0 * sampleRate;
  if (band != -1) {
    if (band < 0 || band >= bands.count || !bands.filters[band]) return 0.0;
    return bands.filters[band]->ResponseDb(frequency, rate);
  }
  bool anySolo = false;
  // Inactive bands and those of another channel count too, so their solo also shuts out the
  // unsoloed ones.
  for (int32_t i = 0; i < bands.count; ++i) anySolo = anySolo || bands.solo[i] != 0;
  double sum = 0.0;
  for (int32_t i = 0; i < bands.count; ++i) {
    if (bands.active[i] <= 0 || (anySolo && bands.solo[i] <= 0)) continue;
    if (bands.channel[i] != 0 && bands.channel[i] != channel) continue;
    if (bands.filters[i]) sum += bands.filters[i]->ResponseDb(frequency, rate);
  }
  return sum;
}
