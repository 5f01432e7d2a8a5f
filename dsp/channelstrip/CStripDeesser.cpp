/*
 * Drives one band's gain from the level of the detector signal, optionally filtered to the region
 * the band moves. The core turns that level into a gain, the static gain multiplies it, and
 * bandA's coefficients filter the audio before the listen mode picks the output. Init comes before
 * Setup: it stores the rate the designs use and puts the detector and listen sections back to
 * their defaults.
 */
#include "dsp/channelstrip/CStripDeesser.h"

#include <algorithm>
#include <cmath>

#include "dsp/channelstrip/StripMath.h"

namespace {

void ClearSection(CBiquad& s) { s = CBiquad{}; }

double RunPair(CBiquad (&pair)[2], double x) { return pair[1].ProcessSample(pair[0].ProcessSample(x)); }

}  // namespace

void CStripDeesser::Init(double fs) noexcept {
  sampleRate = fs;
  core.Init(fs);
  for (CBiquad (*pair)[2] : {&detectorA, &detectorB, &listenA, &listenB})
    for (CBiquad& s : *pair) ClearSection(s);
  for (CStripEqBand* band : {&bandA, &bandB, &staticA, &staticB}) {
    band->Clear();
    band->sampleRate = fs;
  }
}

void CStripDeesser::Clear() noexcept {
  core.Clear();
  for (CBiquad (*pair)[2] : {&detectorA, &detectorB, &listenA, &listenB})
    for (CBiquad& s : *pair) s.ClearHistory();
  for (CStripEqBand* band : {&bandA, &bandB, &staticA, &staticB}) band->Clear();
  outA = outB = 0;
}

void CStripDeesser::Setup(double thresholdDb, double ratio, double attackMs, double releaseMs, double rangeDb,
                          int32_t t, double frequency, double q, double gain, double outputDb) noexcept {
  outputGain = outputDb <= -144 ? 0.0 : strip::DbToGain(outputDb);
  type = t;
  core.Setup(thresholdDb, ratio, attackMs, releaseMs, rangeDb);
  // The sections pass the region the band changes: low-pass for the low shelf, band-pass for the
  // bell, high-pass for any other type.
  const int32_t design = type == kLowShelf ? CBiquad::kMatchedLowPass
                         : type == kBell   ? CBiquad::kMatchedBandPass
                                           : CBiquad::kMatchedHighPass;
  for (CBiquad (*pair)[2] : {&detectorA, &detectorB, &listenA, &listenB})
    for (CBiquad& s : *pair) s.Design(design, frequency, 0, q, sampleRate);
  // A ratio below 1 mirrors the range: with gain 2 and rangeDb -10, the second curve lies at 12 dB
  // instead of -8.
  const double range = ratio < 1 ? -rangeDb : rangeDb;
  for (CStripEqBand* band : {&bandA, &bandB, &staticA, &staticB}) band->Design(type, frequency, q, gain, range);
  gainDb = gain;
  gainFactor = strip::DbToGain(gain);
  staticA.ComputeCoefficientsDb(0, gain, false);
  staticB.ComputeCoefficientsDb(0, gain, false);
}

double CStripDeesser::Listen(double k, double dry, double processed, CBiquad (&listen)[2], int32_t mode) noexcept {
  if (mode == kDelta) return k * dry - k * processed;
  if (mode == kBand) return RunPair(listen, k * dry);
  return k * processed;
}

void CStripDeesser::Process(double a, double b, double detA, double detB, int32_t listenMode,
                            bool filterDetector) noexcept {
  if (filterDetector) {
    cvec::V d{detA, detB};
    for (int i = 0; i < 2; ++i) d = CBiquad::ProcessPair(detectorA[i], detectorB[i], d);
    detA = d[0];
    detB = d[1];
  }
  // The louder channel drives one gain for both, so the stereo image holds still.
  const double g = core.ComputeGain(std::max(std::abs(detA), std::abs(detB)), false);
  const double factor = gainFactor * g;
  cvec::V processed;
  if (factor == 1) {
    // No reduction and no static gain: the band passes the signal.
    processed = CStripEqBand::PassPair(bandA, bandB, cvec::V{a, b});
  } else {
    // Only bandA is computed, because ProcessPair runs both channels on the first band's active
    // set.
    bandA.ComputeCoefficients(0, factor, false);
    processed = CStripEqBand::ProcessPair(bandA, bandB, cvec::V{a, b});
  }
  outA = Listen(outputGain, a, processed[0], listenA, listenMode);
  outB = Listen(outputGain, b, processed[1], listenB, listenMode);
}

// The mono path steps only the A side, so outB and the B histories keep their last values; a
// factor of 1 is still filtered.
double CStripDeesser::ProcessMono(double a, double detA, int32_t listenMode, bool filterDetector) noexcept {
  if (filterDetector) detA = RunPair(detectorA, detA);
  const double g = core.ComputeGain(std::abs(detA), false);
  const double pa = bandA.ComputeCoefficients(a, gainFactor * g, true);
  outA = Listen(outputGain, a, pa, listenA, listenMode);
  return outA;
}
