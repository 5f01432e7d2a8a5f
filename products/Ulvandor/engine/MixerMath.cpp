#include "products/Ulvandor/engine/MixerMath.h"

#include <algorithm>
#include <numbers>

namespace ulvandor {

void ApplyPanLaw(double panPercent, double& left, double& right) noexcept {
  const double x = std::clamp(panPercent, -100.0, 100.0) / 100.0;
  if (x == 0) return;
  constexpr double kMinus3Db = 0.70794578438413791;  // 10^(-3 / 20)
  constexpr double b = std::numbers::sqrt2;
  const double q = std::cos(x * std::numbers::pi / 4);
  const double theta = (x + 1) * std::numbers::pi / 4;
  // The constant-power law's gains, lifted towards the ends so that the centre stays at unity
  // and a hard pan gives the near side +3 dB.
  const double e = ((1 / q - 1) * ((b * 0.5 / kMinus3Db - 1) / (b - 1)) + 1) * (b * kMinus3Db);
  left *= std::cos(theta) * e / kMinus3Db;
  right *= std::sin(theta) * e / kMinus3Db;
}

int SelectPriorityChannel(const double* levelsDb, int count, double thresholdDb) noexcept {
  if (count <= 0) return -1;
  // Each round pairs neighbours; the first of a pair wins only when strictly louder.
  int winners[kChannels];
  int n = std::min(count, kChannels);
  for (int i = 0; i < n; ++i) winners[i] = i;
  while (n > 1) {
    int next = 0;
    for (int i = 0; i < n; i += 2) {
      if (i + 1 == n) {
        winners[next++] = winners[i];
        break;
      }
      const int a = winners[i], b = winners[i + 1];
      winners[next++] = levelsDb[a] > levelsDb[b] ? a : b;
    }
    n = next;
  }
  return thresholdDb > levelsDb[winners[0]] ? -1 : winners[0];
}

double NormalizeToRange(double x, double lo, double hi) noexcept {
  if (x < lo) return 0.0;
  return (std::min(x, hi) - lo) / (hi - lo);
}

}  // namespace ulvandor
