/*
 * Builds a cut slope from two strip bands that run in series, so their slopes add: index 2 runs 6
 * and 12 for 18 dB per octave.
 */
#include "dsp/channelstrip/CStripCutFilter.h"

namespace {

struct SlopeParts {
  bool first, second;
  int32_t secondSlope;  // additional second-order sections
};

constexpr SlopeParts kSlopes[] = {
    {true, false, 0},   // 6 dB/oct
    {false, true, 0},   // 12
    {true, true, 0},    // 18
    {false, true, 1},   // 24
    {false, true, 2},   // 36
    {false, true, 3},   // 48
};

}  // namespace

void CStripCutFilter::Setup(int32_t kind, double f, double g, double q, int32_t slopeIndex, double fs,
                            bool correctionOff, bool smoothing) noexcept {
  const bool known = slopeIndex >= 0 && slopeIndex < int32_t(std::size(kSlopes));
  const SlopeParts parts = known ? kSlopes[slopeIndex] : SlopeParts{false, false, 0};
  firstOn = parts.first;
  secondOn = parts.second;
  if (kind != kHighPass && kind != kLowPass) return;
  first.Setup(kind == kHighPass ? 20 : 21, f, g, q, 0, fs, correctionOff, smoothing);
  // Both parts are designed even when switched off; the second runs 1 + secondSlope sections, so
  // index 5 gives 4 x 12 = 48 dB per octave.
  second.Setup(kind == kHighPass ? 1 : 2, f, g, q, parts.secondSlope, fs, correctionOff, smoothing);
}
