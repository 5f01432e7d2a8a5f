/*
 * Turns a value's place in its range into an opaque colour by mixing the two neighbouring stops
 * channel by channel.
 */
#include "framework/graphics/scope/LevelColour.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kStops[9][3] = {{231, 33, 75},   {241, 111, 50}, {253, 199, 50}, {126, 188, 111}, {20, 146, 104},
                              {19, 124, 168}, {48, 57, 142},  {135, 45, 138}, {231, 33, 75}};

}  // namespace

IArgbColour LevelColour(double minimum, double maximum, double value) noexcept {
  // Value 25 of 0 to 100 gives 1.75: a quarter of stop 1 and three quarters of stop 2. The maximum
  // gives 7, where the table's last row is read with no weight.
  double a = maximum > minimum ? 7 * (std::clamp(value, minimum, maximum) - minimum) / (maximum - minimum) : 0.0;
  if (!(a >= 0)) a = 0;  // not a number
  const int k = std::min(static_cast<int>(std::floor(a)), 7);
  const double w = a - k;
  int c[3];
  for (int i = 0; i < 3; ++i) c[i] = static_cast<int>(kStops[k][i] * (1 - w) + kStops[k + 1][i] * w);
  return IArgbColour(255, c[0], c[1], c[2]);
}
