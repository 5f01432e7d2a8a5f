#pragma once
// The mixer's small pure functions: the pan law, the priority choice, the range mapping and the
// level conversions.
#include <cmath>

namespace ulvandor {

inline constexpr int kChannels = 16;
inline constexpr double kSilenceDb = -144.0;

// 10^(dB / 20); -144 dB and below are silence.
inline double DbToLinear(double db) noexcept { return db <= kSilenceDb ? 0.0 : std::exp(db * 0.11512925464970228); }
inline double LinearToDb(double x) noexcept { return std::log(x) * 8.685889638065037; }

// Scales one stereo sample for pan (percent, -100 left .. 100 right, clamped): unity on both
// sides at the centre, the near side rising to +3 dB and the far one falling to silence at the
// ends.
void ApplyPanLaw(double panPercent, double& left, double& right) noexcept;

// The index of the loudest of count levels (dB) by a knock-out over neighbouring pairs, the
// higher index winning a tie, or -1 when that level is below threshold (dB).
int SelectPriorityChannel(const double* levelsDb, int count, double thresholdDb) noexcept;

// (clamp(x, lo, hi) - lo) / (hi - lo), and 0 below lo.
double NormalizeToRange(double x, double lo, double hi) noexcept;

}  // namespace ulvandor
