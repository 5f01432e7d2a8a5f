// The compressor's static curve and its times, measured through the plug-in: settled sine levels
// against the textbook feed-forward law, and the envelope after level steps against one-pole
// time constants.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "products/Corvith/tests/CorvithTesting.h"

namespace {

using namespace corvith;
using namespace product_signals;

class CorvithCurve : public CorvithTest {};

constexpr double kRate = 48000;

// The output level of the textbook compressor with a quadratic knee of width w dB around the
// threshold t (Giannoulis, Massberg and Reiss, JAES 2012), in dB; an infinite ratio is a limiter.
double TextbookDb(double x, double t, double w, double ratio) {
  const double slope = std::isinf(ratio) ? 0.0 : 1 / ratio;
  if (2 * (x - t) < -w) return x;
  if (2 * std::abs(x - t) <= w && w > 0) return x + (slope - 1) * (x - t + w / 2) * (x - t + w / 2) / (2 * w);
  return t + (x - t) * slope;
}

// Levels from -60 to +12 dB in steps of 3 dB, each a 1 kHz sine held 15 ms (rising, so that each
// settles at once with no attack), and the output level over the last 10 ms of each.
std::vector<double> SettledOutputDb(Corvith& plugin, const std::vector<double>& levelsDb) {
  constexpr size_t kStep = 720, kMeasured = 480;
  std::vector<double> in(kStep * levelsDb.size());
  for (size_t s = 0; s < levelsDb.size(); ++s) {
    const double amplitude = std::pow(10, levelsDb[s] / 20);
    for (size_t i = 0; i < kStep; ++i)
      in[s * kStep + i] = amplitude * std::sin(2 * std::numbers::pi * 1000 * double(i) / kRate);
  }
  const Channels out = RunBlocks(plugin, {in, in}, 2, 512);
  std::vector<double> db;
  for (size_t s = 0; s < levelsDb.size(); ++s) {
    const std::vector<double> step(out[0].begin() + long(s * kStep + kStep - kMeasured),
                                   out[0].begin() + long((s + 1) * kStep));
    db.push_back(20 * std::log10(Amplitude(step, 0, 1000)));
  }
  return db;
}

// "Clean", "Modern", peak detection, threshold -30 dB. Outside the knee (and everywhere with a
// hard knee) the curve is the textbook one. Inside, the core bends it in the linear domain
// (the gain's exponent grows as the level's distance into the knee, raised to the power 1 / 1.5
// .. 1 / 4), which follows the quadratic law within 0.24 dB for a 6 dB knee and 0.83 dB for a
// 24 dB one; there it is checked to rise steadily too.
// "Knee" is the distance from the threshold to either edge: the width is twice it. The ratio
// 50, the limit, limits.
TEST_F(CorvithCurve, StaticCurveFollowsTheTextbookLaw) {
  const double threshold = -30;
  std::vector<double> levels;
  for (double x = -60; x <= 12; x += 3) levels.push_back(x);
  for (double ratio : {1.0, 2.0, 4.0, 50.0}) {
    for (double knee : {0.0, 6.0, 24.0}) {
      SCOPED_TRACE(testing::Message() << "ratio " << ratio << ", knee " << knee);
      CorvithPtr plugin = MakeAt(kRate, 512);
      SetPlain(*plugin, kThreshold_db, threshold);
      SetPlain(*plugin, kRatio, ratio);
      SetPlain(*plugin, kKnee_db, knee);
      SetPlain(*plugin, kAttack_ms, 0);
      SetPlain(*plugin, kRelease_ms, 100);
      const std::vector<double> out = SettledOutputDb(*plugin, levels);
      const double law = ratio == 50 ? INFINITY : ratio;
      for (size_t i = 0; i < levels.size(); ++i) {
        const double x = levels[i];
        const double expected = TextbookDb(x, threshold, 2 * knee, law);
        if (std::abs(x - threshold) >= knee) {
          EXPECT_NEAR(out[i], expected, 0.1) << x << " dB";
          continue;
        }
        EXPECT_NEAR(out[i], expected, knee > 6 ? 0.85 : 0.25) << x << " dB";
        if (i > 0) {
          EXPECT_GT(out[i], out[i - 1]) << x << " dB";
        }
      }
    }
  }
}

// The envelope after a step of a constant level, read back through the limiter (ratio 50, hard
// knee: the gain is the threshold over the envelope) or, in "Clean", as the gain itself: a
// one-pole smoother reaches 1 - 1/e of the step after its time constant. "Classic" smooths the
// detector with attack, hold and release; "Clean" smooths the gain with attack.
TEST_F(CorvithCurve, AttackHoldAndReleaseTimesFromLevelSteps) {
  const struct {
    const char* name;
    int compType;
    double from, to;  // DC levels, both above the threshold of -20 dB
    double attackMs, releaseMs, holdMs;
    double expectedMs;  // from the step to 1 - 1/e of the way
  } cases[] = {
      {"Classic attack", 0, 0.2, 0.8, 5, 200, 0, 5},
      {"Classic release", 0, 0.8, 0.2, 5, 100, 0, 100},
      {"Classic hold and release", 0, 0.8, 0.2, 5, 100, 20, 120},
      {"Clean attack", 1, 0.2, 0.8, 5, 200, 0, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CorvithPtr plugin = MakeAt(kRate, 512);
    SetPlain(*plugin, kCL_type, c.compType);
    SetPlain(*plugin, kThreshold_db, -20);
    SetPlain(*plugin, kRatio, 50);
    SetPlain(*plugin, kAttack_ms, c.attackMs);
    SetPlain(*plugin, kRelease_ms, c.releaseMs);
    SetPlain(*plugin, kHold_ms, c.holdMs);
    const size_t before = 9600, after = 28800;
    std::vector<double> in(before + after, c.from);
    std::fill(in.begin() + long(before), in.end(), c.to);
    const Channels out = RunBlocks(*plugin, {in, in}, 2, 256);
    // What is smoothed, sample by sample: the envelope the limiter's gain reveals, or the gain.
    auto smoothed = [&](size_t n) {
      const double gain = out[0][n] / in[n];
      return c.compType == 0 ? 0.1 / gain : gain;
    };
    const double start = c.compType == 0 ? c.from : 0.1 / c.from, end = c.compType == 0 ? c.to : 0.1 / c.to;
    EXPECT_NEAR(smoothed(before - 1), start, 1e-9);
    const double mark = start + (1 - std::exp(-1.0)) * (end - start);
    size_t n = before;
    while (n < in.size() && (smoothed(n) - mark) * (end - start) < 0) ++n;
    EXPECT_NEAR(double(n - before) / kRate * 1000, c.expectedMs, 2 * 1000 / kRate);
    // Six time constants on, the smoother has arrived.
    EXPECT_NEAR(smoothed(in.size() - 1), end, 0.005 * std::abs(end - start));
  }
}

}  // namespace
