#include "products/Fennick/CMatchLevelMeter.h"

#include <algorithm>
#include <cmath>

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
  coefficient = std::pow(10.0, -1.0 / (t * 1.3 * rate));
  for (int c = 0; c < 2; ++c) DesignKWeighting(shelf[c], highPass[c], rate);
  vuGain = kVuGain;
  vu.Setup(0.27, 0, rate);
  Reset();
}

double CMatchLevelMeter::Process(double left, double right) noexcept {
  const double al = std::fabs(left), ar = std::fabs(right);
  double result;
  if (mode == kVu) {
    vu.Process(left, right);
    level = vu.Level();
    result = level * vuGain;
  } else if (mode == kMaxPeak) {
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
    level = (level - p) * coefficient + p;
    result = std::sqrt(level);
  }
  peak = std::max(peak, std::max(al, ar));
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
  return a > 6.309e-8 ? std::log(a) * 8.685889638065037 : kNoLevelDb;
}

double RoundedTenthDb(double db) noexcept { return std::floor(10 * db + 0.5) / 10; }

namespace {

// Writes what fits of the text and its terminating zero.
void CopyText(char* text, size_t size, const char* from) noexcept {
  size_t i = 0;
  for (; i + 1 < size && from[i]; ++i) text[i] = from[i];
  text[i] = 0;
}

}  // namespace

void FormatReadoutDb(char* text, size_t size, double roundedDb, bool minusInfinity) noexcept {
  if (size == 0) return;
  if (!std::isfinite(roundedDb)) return CopyText(text, size, kNoReadoutText);
  if (minusInfinity && roundedDb <= kNoLevelDb) return CopyText(text, size, "-inf");
  // In tenths, written digit by digit: the block writes these once a second, and no formatting
  // of the C library is made for a real-time thread. A zero has no sign.
  const long long tenths = std::llround(std::clamp(roundedDb, -1e9, 1e9) * 10);
  unsigned long long a = static_cast<unsigned long long>(tenths < 0 ? -tenths : tenths);
  char reversed[24];
  int n = 0;
  reversed[n++] = char('0' + a % 10);
  reversed[n++] = '.';
  a /= 10;
  do {
    reversed[n++] = char('0' + a % 10);
    a /= 10;
  } while (a > 0);
  if (tenths < 0) reversed[n++] = '-';
  char forward[24];
  for (int i = 0; i < n; ++i) forward[i] = reversed[n - 1 - i];
  forward[n] = 0;
  CopyText(text, size, forward);
}

void FormatNoReadout(char* text, size_t size) noexcept {
  if (size > 0) CopyText(text, size, kNoReadoutText);
}
