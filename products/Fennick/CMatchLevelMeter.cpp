/*
 * Turns stereo samples into one linear level, by a path the mode picks: VU ballistics, a held
 * maximum, or smoothed power with or without K-weighting. Setup derives windows and filters and
 * has to run before Process, which carries the running state from sample to sample until Reset.
 * The free functions turn such levels into decibels and then into read-out text.
 */
#include "products/Fennick/CMatchLevelMeter.h"

#include <algorithm>
#include <cmath>

#include "framework/core/ReadoutText.h"

void CMatchLevelMeter::Setup(double windowSeconds, double rate, int32_t meterMode) noexcept {
  mode = meterMode;
  double t = windowSeconds;
  switch (mode) {
    case kLoudnessMomentary: t = 0.4; break;
    case kLoudnessShortTerm: t = 3.0; break;
    case kVu: t = 0.3; break;
    case kMaxPeak: t = 0.01; break;
    default: break;
  }
  windowLength = static_cast<int32_t>(t * rate);
  // In the power modes the old level falls to a tenth, 10 dB, over 1.3 windows once the input
  // stops: 187200 samples for 3 s at 48 kHz.
  coefficient = std::pow(10.0, -1.0 / (t * 1.3 * rate));
  for (int c = 0; c < 2; ++c) DesignKWeighting(shelf[c], highPass[c], rate);
  vuGain = kVuGain;
  vu.Setup(0.27, 0, rate);
  Reset();
}

double CMatchLevelMeter::Process(double left, double right) noexcept {
  // Taken before the K-weighting overwrites left and right, so peak holds the unweighted sample
  // peak in every mode.
  const double al = std::fabs(left), ar = std::fabs(right);
  double result;
  if (mode == kVu) {
    vu.Process(left, right);
    level = vu.Level();
    result = level * vuGain;
  } else if (mode == kMaxPeak) {
    // Nothing lets this level fall again except Reset.
    level = std::max(level, std::max(al, ar));
    result = level;
  } else {
    if (IsLoudnessMode()) {
      left = highPass[0].ProcessSample(shelf[0].ProcessSample(left));
      right = highPass[1].ProcessSample(shelf[1].ProcessSample(right));
    }
    double p = left * left + right * right;
    if (mode == kRmsAveraged) p *= 0.5;
    power = p;
    // One-pole smoothing of power, not amplitude; the root is taken only for the result, so level
    // stays squared in these modes.
    level = (level - p) * coefficient + p;
    result = std::sqrt(level);
  }
  peak = std::max(peak, std::max(al, ar));
  // Stops at windowLength, so it cannot overflow however long the meter runs.
  if (filled < windowLength) ++filled;
  return result;
}

void CMatchLevelMeter::Reset() noexcept {
  power = level = peak = 0;
  filled = 0;
  for (int c = 0; c < 2; ++c) {
    shelf[c].ClearHistory();
    highPass[c].ClearHistory();
  }
  vu.Clear();
}

double MatchLevelDb(double x) noexcept {
  const double a = std::fabs(x);
  // The factor is 20 / ln 10, so 0.5 gives about -6.02. The limit is about 10^(-144/20), so the
  // curve meets the floor without a jump, and the logarithm never sees zero.
  return a > 6.309e-8 ? std::log(a) * 8.685889638065037 : kNoLevelDb;
}

double RoundedTenthDb(double db) noexcept { return std::floor(10 * db + 0.5) / 10; }

void FormatReadoutDb(char* text, size_t size, double roundedDb, bool minusInfinity) noexcept {
  if (size == 0) return;
  // Has to come before the "-inf" test: a negative infinity shows dashes, not "-inf".
  if (!std::isfinite(roundedDb)) return CopyReadoutText(text, size, kNoReadoutText);
  if (minusInfinity && roundedDb <= kNoLevelDb) return CopyReadoutText(text, size, "-inf");
  // The block writes these once a second: no formatting of the C library on a real-time thread.
  WriteTenths(text, size, roundedDb, TenthsSign::kMinusOnly);
}

void FormatNoReadout(char* text, size_t size) noexcept {
  if (size > 0) CopyReadoutText(text, size, kNoReadoutText);
}
